#!/bin/sh
# Builds the programs optimised and runs every benchmark; arguments go to the
# zeraf throughput benchmark (e.g. --mb 80 -- -K -k).
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZERA_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target zeraf zeraf_throughput
"$build/bench/zeraf_throughput" "$@"
