#!/usr/bin/env bash
# Builds the engine, the reference and the GL recorder with emscripten (no
# x86 there, so the portable kernels alone) and runs the golden frames under
# node: the browser build's engine must land on the same bits.
#   wasm_golden.sh SOURCE_DIR WORK_DIR
set -euo pipefail
SRC="$1"
WORK="$2"
rm -rf "$WORK"
mkdir -p "$WORK"
FILES=(iso/blob_field.cpp iso/lattice.cpp iso/polygonizer.cpp iso/sweep.cpp iso/tables.cpp common/shared_state.cpp
  tests/reference/reference_engine.cpp tests/support/gl_recorder.cpp tests/unit/iso/wasm_golden_main.cpp)
for F in "${FILES[@]}"; do
  em++ -std=c++17 -O2 -Wall -Wextra -Werror -ffp-contract=off -I"$SRC" -c "$SRC/$F" -o "$WORK/$(basename "$F").o"
done
# Linked without the JS optimiser, which Debian's emscripten cannot always run.
em++ -O0 "$WORK"/*.o -s INITIAL_MEMORY=134217728 -s SINGLE_FILE=1 -o "$WORK/golden.js"
node "$WORK/golden.js"
