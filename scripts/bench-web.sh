#!/usr/bin/env bash
# The browser build's figures from one run: the engine's time per frame as
# WebAssembly against the native build's (engine_timing), the SIMD module
# and the portable one, each on node and in headless Chromium, all taking
# turns with the native build five times; printed as wasm/native in total
# and per phase (field, Grid stores, polygonizer), medians with the lowest
# and highest single run in brackets. Then the frame rate the page's title
# shows in headless Chromium (WebGL on SwiftShader) at GridSize 25 and 50,
# frames unpaced (not waiting for the display) and paced as a visitor's
# page is.
#
#   scripts/bench-web.sh
set -euo pipefail
source "$(dirname "$0")/lib/args.sh"
for ARG in "$@"; do
  case "$ARG" in
    -h | --help) args_usage; exit 0 ;;
    *) args_fail "unknown option: $ARG" ;;
  esac
done
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
for PRESET in native web; do
  cmake --preset "$PRESET" >/dev/null
done
cmake --build --preset native --target engine_timing -- -j8
cmake --build --preset web --target engine_timing engine_timing_portable glimmerax glimmerax_portable \
  glimmerax_browser_driver -- -j8

export GLIMMERAX_NODE_MODULES=build/web/npm/node_modules
TIMINGS=build/web/engine-timing.txt
: >"$TIMINGS"
for RUN in 1 2 3 4 5; do
  build/native/bin/engine_timing 15 | sed 's/^/native /' >>"$TIMINGS"
  for MODULE in simd portable; do
    SCRIPT=engine_timing.js
    [ "$MODULE" = portable ] && SCRIPT=engine_timing_portable.js
    node --no-experimental-fetch "build/web/bin/$SCRIPT" 15 | sed "s/^/node-$MODULE /" >>"$TIMINGS"
    node tests/bench/engine/engine_timing_chromium.mjs build/web/bin "$SCRIPT" 15 | sed "s/^/chromium-$MODULE /" >>"$TIMINGS"
  done
done
echo "WebAssembly against the native build (engine_timing, medians of 5 alternating runs, [lowest-highest run]):"
awk -f scripts/lib/wasm_native.awk "$TIMINGS"
echo
echo "Frame rate in headless Chromium (the title's last figures over 4 s):"
for SIZE in 25 50; do
  for PACE in --unpaced ""; do
    LINE="$(GLIMMERAX_NODE_MODULES=build/web/npm/node_modules node tests/web/screenshot.mjs build/web/web 4 \
      build/web/fps-$SIZE.png --grid "$SIZE" $PACE | grep 'FPS' | tail -3 | tr '\n' ' ')"
    echo "GridSize $SIZE, ${PACE:---paced}: $LINE"
  done
done
