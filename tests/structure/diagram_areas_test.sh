#!/usr/bin/env bash
# The diagram (docs/architecture.dot) shows the tree as it is: every folder
# of the program is a box, and each box that lists the areas of the Win32
# calls (the emulated layer, each host, the fake) lists exactly the files
# of that folder. Then the same check on a copy with one area added and not
# drawn, which must fail.
#
#   diagram_areas_test.sh ROOT
set -euo pipefail
ROOT="$1"

# NODE PREFIX FOLDER: the node's label lists PREFIXarea, _area, ... for
# FOLDER/PREFIXarea.cpp.
AREA_NODES=(
  "emulated win32_ platform/emulated"
  "sdl host_ platform/sdl"
  "web host_ platform/web"
  "fake fake_win32_ tests/support"
)
FOLDERS=(common iso platform platform/emulated platform/sdl platform/web render saver shell texture)

# check TREE: prints each difference, and fails if there is any.
check() {
  local tree="$1" dot="$1/docs/architecture.dot" problems=0 entry node prefix folder label drawn present
  for folder in "${FOLDERS[@]}"; do
    grep -qF "$folder/" "$dot" || { echo "the diagram has no box for $folder/" >&2; problems=$((problems + 1)); }
  done
  for entry in "${AREA_NODES[@]}"; do
    read -r node prefix folder <<<"$entry"
    label="$(sed -nE "s/^ *$node \[label=\"([^\"]*)\".*/\1/p" "$dot" | sed 's/\\n/ /g')"
    drawn="$(grep -oE "$prefix[a-z]+(, *_[a-z]+)*" <<<"$label" | head -1 | sed -E "s/^$prefix//" | tr ',' '\n' |
      sed -E 's/^ *_?//' | sort)"
    present="$(cd "$tree/$folder" && ls "$prefix"*.cpp 2>/dev/null | sed -E "s/^$prefix(.*)\.cpp$/\1/" | sort)"
    if [ "$drawn" != "$present" ]; then
      echo "the diagram's $node box lists areas [$(echo $drawn)]; $folder/ has [$(echo $present)]" >&2
      problems=$((problems + 1))
    fi
  done
  [ "$problems" = 0 ]
}

check "$ROOT"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/tree/tests"
(cd "$ROOT" && cp -r docs platform "$WORK/tree/" && cp -r tests/support "$WORK/tree/tests/")
touch "$WORK/tree/platform/emulated/win32_clipboard.cpp"
if OUTPUT="$(check "$WORK/tree" 2>&1)" || ! grep -qF "platform/emulated/ has [clipboard" <<<"$OUTPUT"; then
  echo "FAIL: an area added and not drawn went unseen: $OUTPUT" >&2
  exit 1
fi
echo "the diagram shows ${#FOLDERS[@]} folders and the areas of ${#AREA_NODES[@]} boxes as the tree has them"
