#!/usr/bin/env bash
# Times a whole frame on Mesa's software rasterizer (OSMesa) at GridSize 25
# and 50 against the GL floor (the same frame's GL calls replayed with no
# engine work), and prints the ratios. Mesa's llvmpipe rasterizes in one
# thread per CPU; on a busy machine LP_NUM_THREADS=4 gives steadier figures.
# Installs what is missing first (the frame-bench profile: Google Benchmark
# and OSMesa, not VTK or gnuplot, which only the engine benchmark uses) and
# builds in build/bench-frame.
#
#   scripts/bench-frame.sh [--benchmark_NAME=VALUE...]   e.g. --benchmark_filter=/50
set -euo pipefail
source "$(dirname "$0")/lib/args.sh"
args_benchmark_only "$@"
cd "$(dirname "$0")/.."

scripts/install-deps.sh --frame-bench

# The bench preset without its VTK peer, in a folder of its own so the
# engine benchmark's build keeps its settings.
BUILD=build/bench-frame
cmake --preset bench -B "$BUILD" -DGLIMMERAX_VTK_PEER=OFF >/dev/null
cmake --build "$BUILD" --target frame_bench -- -j"$(nproc)"
# Interleaved repetitions so machine noise falls on both sides alike.
"$BUILD/bin/frame_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
