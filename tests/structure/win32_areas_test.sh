#!/usr/bin/env bash
# The implementations of the Win32 calls are cut alike:
# - every call that platform/win32.h declares is defined in exactly one area
#   of the emulated Windows (platform/emulated/win32_<area>.cpp) and in the
#   same area of the test fake (tests/support/fake_win32_<area>.cpp), and
#   both have the same areas;
# - every hook of the host contract (platform/emulated/emulated_host.h,
#   listed under "---- host: <area>") is defined by each host side in its
#   platform/<side>/host_<area>.cpp, and nowhere else; a host file defines
#   nothing else outside itself (every other function is static or in an
#   anonymous namespace); hosts define no Win32 call and the emulated layer
#   no hook;
# - each side's CMake unit (cmake/side_<side>.cmake) links exactly the
#   emulated areas it has hosts for, plus those that need no host (the
#   areas every side links are GLIMMERAX_EMULATED_AREAS, in
#   cmake/side_emulated.cmake). Only an area listed in OPTIONAL below may be
#   left out by a side, with its host.
#
#   win32_areas_test.sh ROOT
set -euo pipefail
ROOT="$1"
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=$((FAILED + 1)); }

EMULATED=platform/emulated/win32_
FAKE=tests/support/fake_win32_
CONTRACT=platform/emulated/emulated_host.h
# The host sides: a name and the folder of its host files.
HOSTS=("SDL:sdl" "browser:web")
# Areas a side may leave out: the saver's and its settings', for a side that builds none.
OPTIONAL=(saver settings)

# What a file defines outside itself (definitions.pl beside this script):
# the Win32 calls among it (WINAPI), every function, and the hooks (Host...).
DEFINITIONS="$(dirname "$0")/definitions.pl"
calls_in() { perl "$DEFINITIONS" --winapi "$1" | sort -u; }
exported_in() { perl "$DEFINITIONS" "$1" | sort -u; }
hooks_in() { exported_in "$1" | { grep -E '^Host[A-Za-z]+$' || true; }; }

# The areas of a set of files, from their names: PREFIX<area>.cpp.
areas_of() {
  local prefix="$1"
  (cd "$ROOT/$(dirname "$prefix")" && ls "$(basename "$prefix")"*.cpp 2>/dev/null) |
    sed -E "s/^$(basename "$prefix")(.*)\.cpp$/\1/" | sort
}

# The contract: the hooks of each area, "area hook" per line.
CONTRACT_HOOKS="$(awk '
  /^\/\/ ---- end of the host contract/ { area = ""; next }
  /^\/\/ ---- host: / { area = $4; next }
  area != "" && match($0, /Host[A-Za-z]+\(/) { print area, substr($0, RSTART, RLENGTH - 1) }
' "$ROOT/$CONTRACT" | sort -u)"
[ -n "$CONTRACT_HOOKS" ] || fail "no hooks found in $CONTRACT"
HOOK_AREAS="$(echo "$CONTRACT_HOOKS" | cut -d' ' -f1 | sort -u)"

# 1. The calls: one area of the emulated layer, the same of the fake.
CALLS="$(grep -oE 'WINAPI [A-Za-z_]+\(' "$ROOT/platform/win32.h" | sed -E 's/WINAPI ([A-Za-z_]+)\(/\1/' | sort -u)"
[ -n "$CALLS" ] || fail "no calls found in platform/win32.h"
EMULATED_AREAS="$(areas_of "$EMULATED")"
[ "$EMULATED_AREAS" = "$(areas_of "$FAKE")" ] ||
  fail "areas differ: emulated: $(echo $EMULATED_AREAS); fake: $(echo $(areas_of "$FAKE"))"
for AREA in $HOOK_AREAS; do
  echo "$EMULATED_AREAS" | grep -qx "$AREA" || fail "$CONTRACT has hooks for $AREA, which the emulated layer lacks"
done
# Each area file read once: "PREFIX area call" per line.
DEFINED_CALLS="$(for PREFIX in "$EMULATED" "$FAKE"; do
  for AREA in $(areas_of "$PREFIX"); do calls_in "$ROOT/$PREFIX$AREA.cpp" | sed "s|^|$PREFIX $AREA |"; done
done)"
for CALL in $CALLS; do
  HOMES=()
  for PREFIX in "$EMULATED" "$FAKE"; do
    HOME_AREAS="$(awk -v p="$PREFIX" -v c="$CALL" '$1 == p && $3 == c { print $2 }' <<<"$DEFINED_CALLS" | tr '\n' ' ')"
    HOME_AREAS="${HOME_AREAS% }"
    HOMES+=("$HOME_AREAS")
  done
  if [ -z "${HOMES[0]}" ] || [ "${HOMES[0]}" != "${HOMES[1]}" ] || [ "${HOMES[0]}" != "${HOMES[0]%% *}" ]; then
    fail "$CALL: emulated in [${HOMES[0]}], fake in [${HOMES[1]}]; want the same one area on both"
  fi
done
for AREA in $EMULATED_AREAS; do
  HOOKS="$(hooks_in "$ROOT/$EMULATED$AREA.cpp")"
  [ -z "$HOOKS" ] || fail "$EMULATED$AREA.cpp defines hooks of the host contract: $(echo $HOOKS)"
done

# The areas every side links, from the one list of them.
COMMON_AREAS="$(sed -nE 's/^set\(GLIMMERAX_EMULATED_AREAS (.*)\)$/\1/p' "$ROOT/cmake/side_emulated.cmake" | tr ' ' '\n')"
[ -n "$COMMON_AREAS" ] || fail "cmake/side_emulated.cmake sets no GLIMMERAX_EMULATED_AREAS"

# 2. The hosts: each hook in its area's host file, on every side.
for SIDE in "${HOSTS[@]}"; do
  NAME="${SIDE%%:*}"
  DIR="platform/${SIDE#*:}"
  SIDE_AREAS="$(areas_of "$DIR/host_")"
  for AREA in $SIDE_AREAS; do
    echo "$HOOK_AREAS" | grep -qx "$AREA" || fail "$NAME: $DIR/host_$AREA.cpp hosts no area of the contract"
  done
  for AREA in $HOOK_AREAS; do
    WANTED="$(echo "$CONTRACT_HOOKS" | awk -v a="$AREA" '$1 == a { print $2 }')"
    if ! echo "$SIDE_AREAS" | grep -qx "$AREA"; then
      printf '%s\n' "${OPTIONAL[@]}" | grep -qx "$AREA" || fail "$NAME: no $DIR/host_$AREA.cpp for $(echo $WANTED)"
      continue
    fi
    HAVE="$(exported_in "$ROOT/$DIR/host_$AREA.cpp")"
    MISSING="$(comm -23 <(echo "$WANTED") <(echo "$HAVE"))"
    EXTRA="$(comm -13 <(echo "$WANTED") <(echo "$HAVE"))"
    [ -z "$MISSING" ] || fail "$NAME: $DIR/host_$AREA.cpp lacks $(echo $MISSING)"
    [ -z "$EXTRA" ] || fail "$NAME: $DIR/host_$AREA.cpp defines $(echo $EXTRA) outside itself, which are no hooks of its area"
  done
  for FILE in "$ROOT/$DIR"/*.cpp; do
    DEFINED="$(calls_in "$FILE")"
    [ -z "$DEFINED" ] || fail "$NAME: ${FILE#"$ROOT"/} defines Win32 calls, which are the emulated layer's: $(echo $DEFINED)"
  done

  # 3. The side's CMake unit links the areas it hosts and those needing none.
  # Every glimmerax_emulated_sources call of the unit counts: a side may
  # build its optional areas as a library of their own.
  UNIT="cmake/side_${SIDE#*:}.cmake"
  CALL="$(grep -oE 'glimmerax_emulated_sources\([A-Z_]+( [^ )]+)*\)' "$ROOT/$UNIT" | sed -E 's/^[^ ]+ ?//; s/\)$//' | tr '\n' ' ')"
  [ -n "$CALL" ] || fail "$NAME: $UNIT names no emulated areas (glimmerax_emulated_sources)"
  LINKED="$(for WORD in $CALL; do
    if [ "$WORD" = '${GLIMMERAX_EMULATED_AREAS}' ]; then echo "$COMMON_AREAS"; else echo "$WORD"; fi
  done | sort)"
  WANT_LINKED="$( (comm -23 <(echo "$EMULATED_AREAS") <(echo "$HOOK_AREAS"); comm -12 <(echo "$HOOK_AREAS") <(echo "$SIDE_AREAS")) | sort)"
  [ "$LINKED" = "$WANT_LINKED" ] ||
    fail "$NAME: $UNIT links emulated areas [$(echo $LINKED)]; want [$(echo $WANT_LINKED)], what it hosts and what needs no host"
done

if [ "$FAILED" -gt 0 ]; then exit 1; fi
echo "$(echo $CALLS | wc -w) calls, each in the same area of the emulated layer and the fake ($(echo $EMULATED_AREAS));" \
  "$(echo "$CONTRACT_HOOKS" | wc -l) hooks, each in its area on every host side that has it"
