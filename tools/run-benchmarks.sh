#!/usr/bin/env bash
# Runs the benchmark program of a build folder (default build/bench) and prints its figures,
# then the table of every figure against its baseline and goal (tools/bench/report.py).
set -euo pipefail
dir=${1:-build/bench}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$dir/bench/ks_bench" --benchmark_min_time=0.2 --benchmark_out="$out/ks_bench.json" \
  --benchmark_out_format=json
if [[ -x "$dir/bench/ks_window_bench" ]]; then
  echo
  tests/support/display/with-display.sh "$dir/bench/ks_window_bench" 300
fi
python3 "$here/bench/report.py" "$out"/*.json
