#!/usr/bin/env bash
# Makes the packages for users, through CMake's install rules and CPack:
#   glimmerax-<version>-win32.zip           the Windows program, its pictures, README.txt, LICENSE.txt
#   glimmerax-<version>-linux-x86_64.tar.gz the Linux program, the same beside it
#   glimmerax_<version>_amd64.deb           the Debian package
#   glimmerax-<version>-web.zip             the browser build: index.html and its files, for any static host
# Installs what is missing first (the package profile: the three compilers,
# no Wine, no test libraries). The packages land in build/packages.
#
#   scripts/package.sh [--out DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

OUT="build/packages"
while [ $# -gt 0 ]; do
  case "$1" in
    --out) OUT="$2"; shift 2 ;;
    -h | --help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "unknown option: $1 (see --help)" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh --package

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
for PRESET in run-cross run; do
  echo "=== $PRESET: configure and build"
  cmake --preset "$PRESET" >/dev/null
  cmake --build --preset "$PRESET" --parallel "${JOBS:-8}"
  echo "=== $PRESET: packages"
  (cd "build/$PRESET" && cpack -B "$OUT" >/dev/null)
done
# The browser build without its tests, which need Chromium.
echo "=== web: configure and build"
cmake --preset web -B build/package-web -DGLIMMERAX_TESTS=OFF >/dev/null
cmake --build build/package-web --parallel "${JOBS:-8}"
echo "=== web: package"
(cd build/package-web && cpack -B "$OUT" >/dev/null)
rm -rf "$OUT/_CPack_Packages"
ls -l "$OUT"
