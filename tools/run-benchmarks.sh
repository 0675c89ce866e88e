#!/usr/bin/env bash
# Runs the benchmark program of a build folder (default build/bench) and prints its figures,
# followed by the ratios against the baselines measured in the same run.
set -euo pipefail
dir=${1:-build/bench}
"$dir/bench/ks_bench" --benchmark_min_time=0.2
if [[ -x "$dir/bench/ks_window_bench" ]]; then
  echo
  tests/sdl/with-display.sh "$dir/bench/ks_window_bench" 300
fi
