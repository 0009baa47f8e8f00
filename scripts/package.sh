#!/usr/bin/env bash
# Makes the packages for users, through CMake's install rules and CPack:
#   glimmerax-<version>-win32.zip           the Windows program, its pictures, README.txt, LICENSE.txt
#   glimmerax-<version>-win32-setup.exe     the Windows installer of the same
#   glimmerax-<version>-linux-x86_64.tar.gz the Linux program, the same beside it
#   glimmerax_<version>_amd64.deb           the Debian package
#   glimmerax-<version>-web.zip             the browser build: index.html and its files, for any static host
# Installs what is missing first (the package profile: the three compilers,
# no Wine, no test libraries). The packages land in build/packages; two runs
# on one commit give the same bytes.
#
#   scripts/package.sh [--out DIR]
#
#   --out DIR   where the packages go (default build/packages in the repository)
#   JOBS        parallel build jobs (default 8)
set -euo pipefail
source "$(dirname "$0")/lib/args.sh"

OUT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) args_need "$1" $# "${2-}"; OUT="$(args_path "$2")"; shift 2 ;;
    -h | --help) args_usage; exit 0 ;;
    *) args_fail "unknown option: $1" ;;
  esac
done
cd "$(dirname "$0")/.."
[ -n "$OUT" ] || OUT="$(pwd)/build/packages"

scripts/install-deps.sh --package

# CPack gives the Debian package's control members the umask's modes.
umask 022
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
