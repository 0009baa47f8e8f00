#!/usr/bin/env bash
# The run command's build needs no test library: the run preset configures
# and builds the program and its pictures with GoogleTest, Benchmark and
# pkg-config (so OSMesa) hidden from CMake.
#   run_build_test.sh SOURCE_DIR
set -euo pipefail
SOURCE="$1"
BUILD="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-run-build.XXXXXX")"
trap 'rm -rf "$BUILD"' EXIT
cd "$SOURCE"
cmake --preset run -B "$BUILD" --no-warn-unused-cli \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON >"$BUILD.log" 2>&1 || { cat "$BUILD.log" >&2; rm -f "$BUILD.log"; exit 1; }
rm -f "$BUILD.log"
cmake --build "$BUILD" --target glimmerax glimmerax_textures --parallel 2 >/dev/null
for FILE in bin/glimmerax bin/chrome.bmp bin/background.bmp; do
  [ -s "$BUILD/$FILE" ] || { echo "FAIL: the run build made no $FILE" >&2; exit 1; }
done
echo "PASS: the run preset builds the program without the test libraries"
