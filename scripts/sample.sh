#!/bin/sh
# Builds the programs and prints the bundled sample text (Shift JIS) as a
# LIPS job: build/sample/memo.lips.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target zeraf zera
mkdir -p build/sample
"$build/zeraf" -K -k -H "%f|%p/%P|%Y-%m-%d" samples/memo.txt > build/sample/memo.lips
echo "printed samples/memo.txt to build/sample/memo.lips ($(wc -c < build/sample/memo.lips) bytes)"
