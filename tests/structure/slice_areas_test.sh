#!/usr/bin/env bash
# The implementations of the Win32 slice are cut alike: every call that
# platform/win32.h declares is defined in exactly one area of the SDL layer
# (platform/sdl/win32_<area>.cpp), in the same area of the browser's slice
# (platform/web/win32_<area>.cpp) and of the test fake
# (tests/support/fake_win32_<area>.cpp), and all sides have the same areas.
#
#   slice_areas_test.sh ROOT
set -euo pipefail
ROOT="$1"
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=$((FAILED + 1)); }

# Each side: a name and the path prefix of its area files.
SIDES=("SDL layer:platform/sdl/win32_" "browser:platform/web/win32_" "fake:tests/support/fake_win32_")

# Functions defined (not declared) in a file: "TYPE WINAPI Name(" at the
# start of a line, in a file of ours.
defined_in() { grep -oE '^[A-Za-z_][A-Za-z_ ]*[ *]WINAPI [A-Za-z_]+\(' "$1" | sed -E 's/.* WINAPI ([A-Za-z_]+)\(/\1/' | sort -u; }

# The areas of a side, from its file names.
areas_of() {
  local prefix="$1"
  (cd "$ROOT/$(dirname "$prefix")" && ls "$(basename "$prefix")"*.cpp) |
    sed -E "s/^$(basename "$prefix")(.*)\.cpp$/\1/" | sort
}

CALLS="$(grep -oE 'WINAPI [A-Za-z_]+\(' "$ROOT/platform/win32.h" | sed -E 's/WINAPI ([A-Za-z_]+)\(/\1/' | sort -u)"
[ -n "$CALLS" ] || fail "no calls found in platform/win32.h"

FIRST_AREAS="$(areas_of "${SIDES[0]#*:}")"
for SIDE in "${SIDES[@]:1}"; do
  AREAS="$(areas_of "${SIDE#*:}")"
  [ "$AREAS" = "$FIRST_AREAS" ] ||
    fail "areas differ: ${SIDES[0]%%:*}: $(echo $FIRST_AREAS); ${SIDE%%:*}: $(echo $AREAS)"
done

for CALL in $CALLS; do
  HOMES=()
  for SIDE in "${SIDES[@]}"; do
    HOME_AREAS=""
    for AREA in $(areas_of "${SIDE#*:}"); do
      if defined_in "$ROOT/${SIDE#*:}$AREA.cpp" | grep -qx "$CALL"; then HOME_AREAS="$HOME_AREAS $AREA"; fi
    done
    HOMES+=("${HOME_AREAS# }")
  done
  SAME=1
  for HOME_AREAS in "${HOMES[@]}"; do
    if [ -z "$HOME_AREAS" ] || [ "$HOME_AREAS" != "${HOMES[0]}" ] || [ "$HOME_AREAS" != "${HOME_AREAS%% *}" ]; then SAME=0; fi
  done
  if [ "$SAME" = 0 ]; then
    WHERE=""
    for I in "${!SIDES[@]}"; do WHERE="$WHERE${WHERE:+, }${SIDES[$I]%%:*} in [${HOMES[$I]}]"; done
    fail "$CALL: $WHERE; want the same one area on every side"
  fi
done

if [ "$FAILED" -gt 0 ]; then exit 1; fi
echo "$(echo $CALLS | wc -w) calls, each in the same area on all ${#SIDES[@]} sides ($(echo $FIRST_AREAS))"
