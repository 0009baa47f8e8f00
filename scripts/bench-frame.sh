#!/usr/bin/env bash
# Times a whole frame on Mesa's software rasterizer (OSMesa) at GridSize 25
# and 50 against the GL floor (the same frame's GL calls replayed with no
# engine work), and prints the ratios. Extra arguments go to the benchmark,
# e.g. --benchmark_filter=/50. Mesa's llvmpipe rasterizes in one thread per
# CPU; on a busy machine LP_NUM_THREADS=4 gives steadier figures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --bench

cmake --preset bench >/dev/null
cmake --build --preset bench --target frame_bench -- -j"$(nproc)"
# Interleaved repetitions so machine noise falls on both sides alike.
build/bench/bin/frame_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
