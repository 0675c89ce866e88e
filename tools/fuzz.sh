#!/usr/bin/env bash
# Fuzzes the save file reader and the old-progress import with libFuzzer (clang from Debian:
# apt-get install clang). A short bounded run by default:
#
#   tools/fuzz.sh              # each target for FUZZ_SECONDS (default 20) seconds
#   FUZZ_SECONDS=600 tools/fuzz.sh
#
# Crashes are written to build/fuzz/crashes/<target>/; turn each into a regression test in
# tests/data/fuzz_regression_test.cpp. The seed corpus is fuzz/corpus/<save|legacy>; new inputs
# found during a run go to build/fuzz/corpus/ so the checked-in seeds stay small.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET=${FUZZ_SECONDS:-20}
BUILD=build/fuzz
JOBS=$(nproc 2>/dev/null || echo 2)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is missing (apt-get install clang)" >&2
  exit 1
fi

cmake -S fuzz -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target save_file_fuzz legacy_import_fuzz

export KITCHEN_SHIFT_CONTENT_DIR="$PWD/content"
status=0
for pair in save_file_fuzz:save legacy_import_fuzz:legacy; do
  target=${pair%%:*}
  seeds=${pair##*:}
  mkdir -p "$BUILD/corpus/$target" "$BUILD/crashes/$target"
  echo "fuzz: $target for ${SECONDS_PER_TARGET}s"
  if ! "$BUILD/$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=65536 -timeout=10 \
       -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$BUILD/crashes/$target/" \
       "$BUILD/corpus/$target" "fuzz/corpus/$seeds" 2>"$BUILD/$target.log"; then
    echo "fuzz: $target found a crash; see $BUILD/$target.log and $BUILD/crashes/$target/" >&2
    tail -n 30 "$BUILD/$target.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+ +DONE" "$BUILD/$target.log" | tail -n 2 || true
  fi
done
exit $status
