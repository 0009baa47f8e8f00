#!/usr/bin/env bash
# The browser build's figures from one run: the engine's time per frame as
# WebAssembly (engine_timing on node, the V8 that Chromium runs too) against
# the native build's, taking turns five times, medians compared; and the
# frame rate the page's title shows in headless Chromium (WebGL on
# SwiftShader) at GridSize 25 and 50, frames unpaced (not waiting for the
# display) and paced as a visitor's page is.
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
cmake --build --preset web --target engine_timing glimmerax glimmerax_browser_driver -- -j8

TIMINGS=build/web/engine-timing.txt
: >"$TIMINGS"
for RUN in 1 2 3 4 5; do
  node --no-experimental-fetch build/web/bin/engine_timing.js 15 | sed 's/^/wasm /' >>"$TIMINGS"
  build/native/bin/engine_timing 15 | sed 's/^/native /' >>"$TIMINGS"
done
echo "WebAssembly on node against the native build (engine_timing, medians of 5 runs each):"
for SIZE in 25 50; do
  awk -v s="$SIZE" '
    function median(v, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    $2 == "size" && $3 == s { n[$1]++; t[$1, n[$1]] = $5; f[$1, n[$1]] = $7 }
    END {
      for (b in n) { for (i = 1; i <= n[b]; i++) { tv[i] = t[b, i]; fv[i] = f[b, i] } T[b] = median(tv, n[b]); F[b] = median(fv, n[b]) }
      printf "GridSize %s: engine %.0f us as wasm, %.0f us native: wasm/native = %.2f; the plain reference: wasm/native = %.2f\n",
        s, T["wasm"], T["native"], T["wasm"] / T["native"], F["wasm"] / F["native"]
    }' "$TIMINGS"
done

echo
echo "Frame rate in headless Chromium (the title's last figures over 4 s):"
for SIZE in 25 50; do
  for PACE in --unpaced ""; do
    LINE="$(GLIMMERAX_NODE_MODULES=build/web/npm/node_modules node tests/web/screenshot.mjs build/web/web 4 \
      build/web/fps-$SIZE.png --grid "$SIZE" $PACE | grep 'FPS' | tail -3 | tr '\n' ' ')"
    echo "GridSize $SIZE, ${PACE:---paced}: $LINE"
  done
done
