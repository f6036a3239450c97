#!/bin/sh
# Builds the Debian package out of tree and checks it with lintian:
#   build/deb/zera_<version>_<arch>.deb
# The source is copied to build/deb/zera-<version>/ (the files git knows of,
# with new ones not ignored) and built there with dpkg-buildpackage, so that
# nothing is written outside build/. Install the package with
#   sudo apt install ./build/deb/zera_*.deb
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
version=$(sed -n '1s/^zera (\([^)]*\)).*/\1/p' debian/changelog)
out=build/deb
tree="$out/zera-$version"
rm -rf "$out"
mkdir -p "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # A file deleted in the work tree but not yet in git is left out.
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$tree"
else
  tar --exclude=./build -cf - . | tar -xf - -C "$tree"
fi
(cd "$tree" && dpkg-buildpackage -us -uc -b)
echo "built $(ls "$out"/zera_*.deb)"
lintian --fail-on error --info "$out"/zera_*.changes
echo "lintian: no errors"
