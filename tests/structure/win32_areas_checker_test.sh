#!/usr/bin/env bash
# The areas check (win32_areas_test.sh) on copies of the tree: as it is, it
# passes; each case below changes one file the way a slip would, and the
# check must fail and name it (or pass, for a change that keeps the rule).
#
#   win32_areas_checker_test.sh ROOT
set -euo pipefail
ROOT="$1"
CHECK="$(dirname "$0")/win32_areas_test.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
FAILED=0

fresh_copy() {
  rm -rf "$WORK/tree"
  mkdir -p "$WORK/tree/tests"
  (cd "$ROOT" && cp -r platform cmake "$WORK/tree/" && cp -r tests/support "$WORK/tree/tests/")
}

# expect PASS|FAIL MESSAGE DESCRIPTION
expect() {
  local want="$1" message="$2" what="$3" output status=0
  output="$(bash "$CHECK" "$WORK/tree" 2>&1)" || status=$?
  if [ "$want" = PASS ] && [ "$status" = 0 ]; then return; fi
  if [ "$want" = FAIL ] && [ "$status" = 1 ] && grep -qF -- "$message" <<<"$output"; then return; fi
  echo "FAIL: $what: expected $want${message:+ with '$message'}, got status $status:" >&2
  echo "$output" >&2
  FAILED=$((FAILED + 1))
}

fresh_copy
expect PASS "" "the tree as it is"

# WANT|FILE|TEXT APPENDED (\n for a new line)|MESSAGE|DESCRIPTION
CASES=(
  "FAIL|platform/sdl/host_messages.cpp|void SdlSharedHelper() {}|host_messages.cpp defines SdlSharedHelper outside itself|a helper exported from a host file"
  "FAIL|platform/web/host_window.cpp|bool\nWebCanvasReady(\n    int Width)\n{\n    return Width > 0;\n}|host_window.cpp defines WebCanvasReady outside itself|an exported helper whose definition spans lines"
  "FAIL|platform/sdl/host_window.cpp|BOOL\nWINAPI IsIconic(HWND)\n{\n    return FALSE;\n}|host_window.cpp defines Win32 calls, which are the emulated layer's: IsIconic|a WINAPI definition split over two lines in a host file"
  "FAIL|platform/sdl/host_messages.cpp|void HostRaiseSurface() {}|host_messages.cpp defines HostRaiseSurface outside itself|a hook defined in another area's file"
  "FAIL|tests/support/fake_win32_messages.cpp|extern \"C\" BOOL WINAPI\nSetFocus(HWND) { return TRUE; }|SetFocus: emulated in [window], fake in [messages window]|a call the fake defines twice, once split over two lines"
  "PASS|platform/sdl/host_messages.cpp|static int\nLocalHelper() { return 0; }\nnamespace {\nvoid AnotherLocalHelper() {}\n}||file-local helpers in a host file"
)
for CASE in "${CASES[@]}"; do
  IFS='|' read -r WANT FILE TEXT MESSAGE WHAT <<<"$CASE"
  fresh_copy
  printf '\n%b\n' "$TEXT" >>"$WORK/tree/$FILE"
  expect "$WANT" "$MESSAGE" "$WHAT"
done

# A hook made file-local no longer counts as defined.
fresh_copy
sed -i 's/^void HostSetTitle(const char\* Title)/static void HostSetTitle(const char* Title)/' "$WORK/tree/platform/web/host_window.cpp"
expect FAIL "host_window.cpp lacks HostSetTitle" "a hook made static"

if [ "$FAILED" -gt 0 ]; then
  echo "$FAILED areas checker cases failed" >&2
  exit 1
fi
echo "$((${#CASES[@]} + 2)) areas checker cases passed"
