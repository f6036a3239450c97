#!/bin/sh
# Builds the programs, prints the bundled sample text (Shift JIS) as a LIPS
# job, build/sample/memo.lips, and previews the job as build/sample/memo.pdf.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target zeraf zera zeraview
mkdir -p build/sample
"$build/zeraf" -K -k -H "%f|%p/%P|%Y-%m-%d" samples/memo.txt > build/sample/memo.lips
echo "printed samples/memo.txt to build/sample/memo.lips ($(wc -c < build/sample/memo.lips) bytes)"
"$build/preview/zeraview" build/sample/memo.lips -o build/sample/memo.pdf
echo "previewed build/sample/memo.lips as build/sample/memo.pdf"
