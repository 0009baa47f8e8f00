#!/usr/bin/env bash
# The include checker on copies of the tree: as it is, it passes; each case
# below adds one include the rules forbid (or a known breach that no longer
# happens), and the checker must fail and name it.
#
#   check_includes_test.sh ROOT
set -euo pipefail
ROOT="$1"
CHECKER="$ROOT/tools/check_includes.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
FAILED=0

# fresh_copy: the program's folders and the checker, as they are.
fresh_copy() {
  rm -rf "$WORK/tree"
  mkdir -p "$WORK/tree"
  (cd "$ROOT" && cp -r common iso platform render shell texture tools "$WORK/tree/")
}

# expect PASS|FAIL MESSAGE DESCRIPTION: runs the copied checker on the copy.
expect() {
  local want="$1" message="$2" what="$3" output status=0
  output="$(bash "$WORK/tree/tools/check_includes.sh" "$WORK/tree" 2>&1)" || status=$?
  if [ "$want" = PASS ] && [ "$status" = 0 ]; then return; fi
  if [ "$want" = FAIL ] && [ "$status" = 1 ] && grep -qF -- "$message" <<<"$output"; then return; fi
  echo "FAIL: $what: expected $want${message:+ with '$message'}, got status $status:" >&2
  echo "$output" >&2
  FAILED=$((FAILED + 1))
}

fresh_copy
expect PASS "" "the tree as it is"

# FILE HEADER MESSAGE: FILE gains an include of HEADER.
CASES=(
  "render/frame.cpp shell/win_main.h|render/frame.cpp:"
  "iso/lattice.cpp render/frame.h|iso/lattice.cpp:"
  "texture/bmp.cpp iso/lattice.h|texture/bmp.cpp:"
  "common/short_text.cpp platform/win32.h|common/short_text.cpp:"
  "platform/emulated/win32_files.cpp shell/win_main.h|platform/emulated/win32_files.cpp:"
  "platform/emulated/win32_window.cpp platform/sdl/sdl_host.h|platform/emulated/win32_window.cpp:"
  "platform/web/host_window.cpp platform/sdl/sdl_host.h|platform/web/host_window.cpp:"
  "shell/win_main.cpp tests/support/fake_win32.h|tests/ is not among"
  "iso/polygonizer.cpp iso/blob_field.h|turns the data flow round inside iso/"
)
for CASE in "${CASES[@]}"; do
  PAIR="${CASE%%|*}"
  FILE="${PAIR% *}"
  HEADER="${PAIR#* }"
  fresh_copy
  echo "#include \"$HEADER\"" >>"$WORK/tree/$FILE"
  expect FAIL "${CASE#*|}" "$FILE including $HEADER"
done

# A known breach that no longer happens.
fresh_copy
sed -i 's|^KNOWN=(|KNOWN=(\n  "common/short_text.cpp iso/lattice.h"|' "$WORK/tree/tools/check_includes.sh"
expect FAIL "common/short_text.cpp: no longer includes iso/lattice.h" "a stale known breach"

if [ "$FAILED" -gt 0 ]; then
  echo "$FAILED checker cases failed" >&2
  exit 1
fi
echo "$((${#CASES[@]} + 2)) checker cases passed"
