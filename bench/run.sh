#!/bin/sh
# Builds the programs optimised and runs every benchmark: zeraf beside iconv,
# the preview (zeraf | zeraview to PDF) beside paps, and the time to the first
# page of zeraview --term. Arguments go to each (e.g. --mb 8 --rounds 5 -- -K -k).
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZERA_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target zeraf zeraview zeraf_throughput preview_throughput term_first_page
"$build/bench/zeraf_throughput" "$@"
"$build/bench/preview_throughput" "$@"
"$build/bench/term_first_page" "$@"
