#!/usr/bin/env bash
# Builds every configuration and runs every test:
#   native   - Linux, GCC: unit, platform, render (real pixels), end-to-end under
#              Xvfb and Weston, packages, capture tool, structure
#   sanitize - Linux, clang, ASan + UBSan + LeakSanitizer: unit, platform and the
#              real program end to end, fuzzing (bounded)
#   cross    - 32-bit Windows, MinGW-w64: unit and end-to-end tests under Wine
#   web      - the browser build, emscripten: the engine's unit tests on node, the
#              page in headless Chromium (keys, boxes, the end, frames against the
#              native build's capture tool, so it comes after native)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

JOBS="${JOBS:-$(nproc)}"
FAILED=()
for PRESET in native sanitize cross web; do
  echo "=== $PRESET: configure and build"
  cmake --preset "$PRESET" >/dev/null
  cmake --build --preset "$PRESET" -- -j"$JOBS"
  echo "=== $PRESET: test"
  if ! ctest --preset "$PRESET"; then
    FAILED+=("$PRESET")
  fi
done

if [ "${#FAILED[@]}" -ne 0 ]; then
  echo "Tests failed in: ${FAILED[*]}"
  exit 1
fi
echo "All configurations passed."
