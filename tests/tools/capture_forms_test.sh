#!/usr/bin/env bash
# The capture tool with each picture form of the fixture script as the
# backdrop: the frame equals the frame with the form's plain 24-bit twin,
# and a twin's frame differs from the frame with the program's own backdrop
# (so the backdrop is really seen).
#   capture_forms_test.sh CAPTURE_TOOL FORMS_DIR PICTURES_DIR
set -euo pipefail
CAPTURE="$1"
FORMS="$2"
PICTURES="$3"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-capture-forms.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

# frame BACKDROP OUT: one frame with BACKDROP as background.bmp.
frame() {
  local dir="$WORK/run"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$PICTURES/chrome.bmp" "$dir/chrome.bmp"
  cp "$1" "$dir/background.bmp"
  "$CAPTURE" --pictures "$dir" --size 160x120 --time 1234 "$2"
}

frame "$PICTURES/background.bmp" "$WORK/own.png"
COUNT=0
while read -r FILE TWIN _; do
  if [ ! -f "$WORK/$TWIN.png" ]; then
    frame "$FORMS/$TWIN" "$WORK/$TWIN.png"
    if cmp -s "$WORK/$TWIN.png" "$WORK/own.png"; then fail "$TWIN: the frame shows the program's own backdrop"; fi
  fi
  [ "$FILE" = "$TWIN" ] && continue
  frame "$FORMS/$FILE" "$WORK/form.png"
  cmp -s "$WORK/form.png" "$WORK/$TWIN.png" || fail "$FILE: the frame differs from its twin's"
  COUNT=$((COUNT + 1))
done <"$FORMS/forms.txt"
[ "$COUNT" -ge 80 ] || fail "only $COUNT forms compared"
[ "$FAILED" = 0 ] || exit 1
echo "$COUNT forms, each the frame of its twin"
