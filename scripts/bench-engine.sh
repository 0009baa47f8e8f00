#!/usr/bin/env bash
# Builds the native release configuration and runs the engine benchmark: the
# program's per-frame engine against the plain reference, side by side, at
# GridSize 25 and 50, ending with one ratio line per size. Repetitions are
# interleaved and the fastest of each counts, since shared machines are noisy.
# Extra arguments go to the benchmark (e.g. --benchmark_repetitions=20).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

cmake --preset native >/dev/null
cmake --build --preset native --target engine_bench
exec build/native/bin/engine_bench --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 "$@"
