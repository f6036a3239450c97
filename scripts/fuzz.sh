#!/bin/sh
# Builds the fuzz targets (every *_fuzz.cpp, see tests/fuzz_target.h) with
# clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each for a bounded time from its seeds and its regression inputs. A crash,
# a hang or a broken invariant fails the run; the input that found it is
# left in build/fuzz/findings/<target>/ (add it to tests/fuzz/regression/
# once the fault is mended).
#
#   scripts/fuzz.sh [seconds per target [target ...]]
#
# The default is ten minutes a target; 0 seconds skips fuzzing altogether
# (libFuzzer itself would take 0 for "no limit").
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
[ $# -gt 0 ] && shift
build=build/fuzz
if [ "$seconds" -eq 0 ]; then
  echo "fuzzing skipped (0 seconds)"
  exit 0
fi
scripts/deps.sh

cmake -S . -B "$build" -DZERA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build "$build" -j "$(nproc)"

targets="$*"
if [ -z "$targets" ]; then
  for program in "$build"/fuzz/*_fuzz; do
    name=$(basename "$program")
    targets="$targets ${name%_fuzz}"
  done
fi

export ASAN_OPTIONS="abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
failed=""
for name in $targets; do
  program="$build/fuzz/${name}_fuzz"
  work="$build/corpus/$name"      # what this run adds; the committed seeds stay as they are
  findings="$build/findings/$name"
  log="$build/logs/$name.log"
  rm -rf "$work"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  inputs="tests/fuzz/corpus/$name"
  [ -d "tests/fuzz/regression/$name" ] && inputs="$inputs tests/fuzz/regression/$name"
  dict=""
  [ -f "tests/fuzz/dict/$name.dict" ] && dict="-dict=tests/fuzz/dict/$name.dict"
  # shellcheck disable=SC2086
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 $dict \
      -artifact_prefix="$findings/" "$work" $inputs >"$log" 2>&1; then
    echo "fuzz $name: $(grep -E '^stat::number_of_executed_units' "$log" | sed 's/.*: *//') runs, no finding"
  else
    echo "fuzz $name: FAILED (log $log, input in $findings/)" >&2
    tail -n 60 "$log" >&2
    failed="$failed $name"
  fi
done
if [ -n "$failed" ]; then
  echo "fuzz targets with findings:$failed" >&2
  exit 1
fi
