#!/usr/bin/env bash
# Checks the include rules of docs/architecture.md over the program's source
# folders: data flows one way, so each folder includes only its own headers
# and those of the folders below it, and a few files stay off headers that
# would turn the flow round inside a subsystem. Prints every breach and
# exits 1 if there is any.
#
#   tools/check_includes.sh [ROOT]      (default: this checkout)
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

# Who may include whom: a folder (or one file, which then wins over its
# folder), then the folders whose headers it may include besides its own.
MAY_INCLUDE=(
  "common/                common/"
  "platform/              platform/"
  # The emulated Windows stands on the Win32 header alone and knows no host;
  # each host stands on it (and the GL seam), never on another host.
  "platform/emulated/     platform/emulated/ platform/win32.h"
  "platform/sdl/          platform/sdl/ platform/emulated/ platform/win32.h platform/gl.h"
  "platform/web/          platform/web/ platform/emulated/ platform/win32.h platform/gl.h"
  "iso/                   iso/ platform/ common/"
  "texture/               texture/ platform/ common/"
  "render/                render/ iso/ texture/ platform/ common/"
  # The window title shows GridSize, which the lattice owns.
  "shell/                 shell/ render/ iso/ platform/ common/"
  # The screensaver's shell, beside the program's, on the same renderer;
  # it reads the user's pictures with the picture reader.
  "saver/                 saver/ render/ iso/ texture/ platform/ common/"
  # The capture tool drives the program's own start-up and frame offscreen.
  "tools/capture.cpp      tools/ render/ iso/ platform/ common/"
  "tools/offscreen.cpp    tools/ platform/"
  # The capture tool's own answers to the two hooks and the box it needs.
  "tools/capture_win32.cpp tools/ platform/emulated/ platform/win32.h"
  "tools/                 tools/"
)

# Includes the folder rules allow but the flow inside a subsystem does not:
# FILE HEADER. What a routine writes is declared where the data lives.
FORBIDDEN=(
  # The field writes the values and masks the polygonizer reads; both stand
  # on the lattice.
  "iso/blob_field.cpp iso/polygonizer.h"
  "iso/blob_field.h iso/polygonizer.h"
  "iso/lattice.cpp iso/blob_field.h"
  "iso/lattice.cpp iso/polygonizer.h"
  "iso/lattice.h iso/blob_field.h"
  "iso/lattice.h iso/polygonizer.h"
  "iso/polygonizer.cpp iso/blob_field.h"
  "iso/polygonizer.h iso/blob_field.h"
)

# Breaches known and waiting for their fix: FILE HEADER. One that no longer
# happens is reported too, so the list cannot go stale.
KNOWN=(
)

# The rule for a file: the longest entry of MAY_INCLUDE that names it or
# its folder.
allowed_for() {
  local file="$1" entry path best="" best_length=0
  for entry in "${MAY_INCLUDE[@]}"; do
    path="${entry%% *}"
    if [[ "$file" == "$path" || ( "$path" == */ && "$file" == "$path"* ) ]] && [ "${#path}" -gt "$best_length" ]; then
      best="${entry#"$path"}"
      best_length="${#path}"
    fi
  done
  echo $best
}

listed() {
  local pair="$1" entry
  shift
  for entry in "$@"; do [ "$entry" = "$pair" ] && return 0; done
  return 1
}

BREACHES=0
SEEN_KNOWN=()
while IFS= read -r FILE; do
  FILE="${FILE#"$ROOT"/}"
  ALLOWED="$(allowed_for "$FILE")"
  LINE_NUMBER=0
  while IFS= read -r LINE; do
    LINE_NUMBER=$((LINE_NUMBER + 1))
    [[ "$LINE" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    HEADER="${BASH_REMATCH[1]}"
    # A header named without a folder sits beside the file.
    [[ "$HEADER" == */* ]] || HEADER="$(dirname "$FILE")/$HEADER"
    PROBLEM=""
    OK=0
    for FOLDER in $ALLOWED; do
      [[ "$HEADER" == "$FOLDER"* ]] && OK=1
    done
    if [ "$OK" = 0 ]; then
      PROBLEM="${HEADER%%/*}/ is not among the folders ${FILE%%/*}/ may include (${ALLOWED:-none})"
    elif listed "$FILE $HEADER" "${FORBIDDEN[@]}"; then
      PROBLEM="turns the data flow round inside ${FILE%%/*}/"
    fi
    [ -n "$PROBLEM" ] || continue
    if listed "$FILE $HEADER" "${KNOWN[@]}"; then
      SEEN_KNOWN+=("$FILE $HEADER")
      continue
    fi
    echo "$FILE:$LINE_NUMBER: includes $HEADER: $PROBLEM" >&2
    BREACHES=$((BREACHES + 1))
  done <"$ROOT/$FILE"
done < <(cd "$ROOT" && find common iso platform render saver shell texture tools -type f \
           \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) 2>/dev/null | sort)

for PAIR in "${KNOWN[@]}"; do
  if ! listed "$PAIR" "${SEEN_KNOWN[@]}"; then
    echo "${PAIR% *}: no longer includes ${PAIR#* }: take it off the known breaches" >&2
    BREACHES=$((BREACHES + 1))
  fi
done

if [ "$BREACHES" -gt 0 ]; then
  echo "$BREACHES include rule breaches" >&2
  exit 1
fi
echo "include rules hold"
