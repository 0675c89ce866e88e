#!/usr/bin/env bash
# Runs the benchmark program of a build folder (default build/bench) and prints its figures,
# followed by the ratios against the baselines measured in the same run.
set -euo pipefail
dir=${1:-build/bench}
exec "$dir/bench/ks_bench" --benchmark_min_time=0.2
