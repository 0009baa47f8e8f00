#!/usr/bin/env bash
# The two implementations of the Win32 slice are cut alike: every call that
# platform/win32.h declares is defined in exactly one area of the SDL layer
# (platform/sdl/win32_<area>.cpp) and in the same area of the test fake
# (tests/support/fake_win32_<area>.cpp), and both sides have the same areas.
#
#   slice_areas_test.sh ROOT
set -euo pipefail
ROOT="$1"
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=$((FAILED + 1)); }

# Functions defined (not declared) in a file: "TYPE WINAPI Name(" at the
# start of a line, in a file of ours.
defined_in() { grep -oE '^[A-Za-z_][A-Za-z_ ]*[ *]WINAPI [A-Za-z_]+\(' "$1" | sed -E 's/.* WINAPI ([A-Za-z_]+)\(/\1/' | sort -u; }

CALLS="$(grep -oE 'WINAPI [A-Za-z_]+\(' "$ROOT/platform/win32.h" | sed -E 's/WINAPI ([A-Za-z_]+)\(/\1/' | sort -u)"
[ -n "$CALLS" ] || fail "no calls found in platform/win32.h"

SDL_AREAS="$(cd "$ROOT/platform/sdl" && ls win32_*.cpp | sed -E 's/^win32_(.*)\.cpp$/\1/' | sort)"
FAKE_AREAS="$(cd "$ROOT/tests/support" && ls fake_win32_*.cpp | sed -E 's/^fake_win32_(.*)\.cpp$/\1/' | sort)"
[ "$SDL_AREAS" = "$FAKE_AREAS" ] || fail "areas differ: SDL layer: $(echo $SDL_AREAS); fake: $(echo $FAKE_AREAS)"

for CALL in $CALLS; do
  SDL_HOME=""
  FAKE_HOME=""
  for AREA in $SDL_AREAS; do
    if defined_in "$ROOT/platform/sdl/win32_$AREA.cpp" | grep -qx "$CALL"; then SDL_HOME="$SDL_HOME $AREA"; fi
  done
  for AREA in $FAKE_AREAS; do
    if defined_in "$ROOT/tests/support/fake_win32_$AREA.cpp" | grep -qx "$CALL"; then FAKE_HOME="$FAKE_HOME $AREA"; fi
  done
  if [ -z "$SDL_HOME" ] || [ -z "$FAKE_HOME" ] || [ "$SDL_HOME" != "$FAKE_HOME" ] || [ "${SDL_HOME# }" != "${SDL_HOME##* }" ]; then
    fail "$CALL: SDL layer in [${SDL_HOME# }], fake in [${FAKE_HOME# }]; want the same one area on both sides"
  fi
done

if [ "$FAILED" -gt 0 ]; then exit 1; fi
echo "$(echo $CALLS | wc -w) calls, each in the same area on both sides ($(echo $SDL_AREAS))"
