#!/bin/sh
# Installs the Debian packages the build, the tests, the sample run and the
# Debian package's build (scripts/deb.sh) need, when any of them is missing.
# Safe to run again: it does nothing then.
set -eu

packages="
  build-essential cmake pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux locales
  libcairo2-dev libharfbuzz-dev libfreetype-dev libfontconfig-dev libchafa-dev
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-motoya-l-maruberi
  poppler-utils paps
  cups-daemon cups-client cups-filters ghostscript
  groff-base man-db
  dpkg-dev debhelper lintian
"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing" >&2
sudo=""
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "need root (or sudo) to install:$missing" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
