#!/usr/bin/env bash
# Makes the packages for users, through CMake's install rules and CPack:
#   glimmerax-<version>-win32.zip           the Windows program, its pictures, README.txt, LICENSE.txt
#   glimmerax-<version>-linux-x86_64.tar.gz the Linux program, the same beside it
#   glimmerax_<version>_amd64.deb           the Debian package
# Installs what is missing first (the package profile: both compilers, no
# Wine, no test libraries). The packages land in build/packages.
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

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
for PRESET in run-cross run; do
  echo "=== $PRESET: configure and build"
  cmake --preset "$PRESET" >/dev/null
  cmake --build --preset "$PRESET" --parallel "${JOBS:-8}"
  echo "=== $PRESET: packages"
  (cd "build/$PRESET" && cpack -B "$OUT" >/dev/null)
done
rm -rf "$OUT/_CPack_Packages"
ls -l "$OUT"
