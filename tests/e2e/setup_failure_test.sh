#!/usr/bin/env bash
# A window that cannot be made: the boxes in their order, then exit code 2
# (never 0, which would report success); the Linux program also shows
# SDL's reason in a last box (when there is a display) and prints it on
# stderr, one line after the boxes, and nothing else comes on stderr.
#
#   setup_failure_test.sh --native|--wine [--wineprefix-from DIR] --pictures DIR CASE -- COMMAND...
#
# Cases:
#   no-display  DISPLAY and WAYLAND_DISPLAY unset: nothing can show a box, so
#               the Linux program writes it on stderr; Wine only fails
#   no-gl       a virtual display without GLX: the window (Linux) or the
#               pixel format (Windows) fails after the teardown's box
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

SIDE=""
PICTURES=""
PREFIX_FROM=""
while [ $# -gt 0 ]; do
  case "$1" in
    --native) SIDE=native; shift ;;
    --wine) SIDE=wine; shift ;;
    --pictures) PICTURES="$2"; shift 2 ;;
    --wineprefix-from) PREFIX_FROM="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ -n "$SIDE" ] && [ -n "$PICTURES" ] && [ $# -ge 3 ] && [ "$2" = "--" ] || { sed -n '2,12p' "$0" >&2; exit 2; }
CASE="$1"
shift 2

export GLIMMERAX_TRACE=msgbox WINEDEBUG=-all,+msgbox,err+winediag LP_NUM_THREADS=2
e2e_init
RUN="$E2E_STATE/run"
mkdir -p "$RUN"
cp "$PICTURES/chrome.bmp" "$PICTURES/background.bmp" "$RUN/"
if [ "$SIDE" = wine ]; then e2e_use_wineprefix_copy "$PREFIX_FROM" "$1"; fi

expect_exit_two() {
  e2e_wait_exit 240
  [ "$E2E_EXIT_CODE" = 2 ] || e2e_fail "exit code $E2E_EXIT_CODE after a failed window set-up, expected 2"
}

# The Linux program's reason: exactly one line, after every box.
expect_reason() {
  local pattern="$1" reasons last_box reason_line
  reasons="$(grep -c '^glimmerax: ' "$E2E_LOG" || true)"
  [ "$reasons" = 1 ] || e2e_fail "$reasons reason lines on stderr, expected 1"
  grep -Eq "^glimmerax: $pattern" "$E2E_LOG" || e2e_fail "the reason does not match '$pattern'"
  last_box="$(grep -n '^msgbox: ' "$E2E_LOG" | tail -n1 | cut -d: -f1)"
  reason_line="$(grep -n '^glimmerax: ' "$E2E_LOG" | cut -d: -f1)"
  [ "$reason_line" -gt "$last_box" ] || e2e_fail "the reason came before the last box"
  e2e_note "reason: $(grep '^glimmerax: ' "$E2E_LOG")"
}

# The boxes' texts in the order they opened.
boxes() { sed -nE 's/^msgbox: Error: (.*)$/\1/p; s/^.*trace:msgbox:MSGBOX_OnInit L"(.*)"$/\1/p' "$E2E_LOG"; }

# Each "Error" box in turn, OK on it, until the program has ended.
dismiss_boxes() {
  local deadline=$((SECONDS + 240)) id
  while e2e_program_running; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the program neither ended nor showed its boxes"
    id="$(e2e_find_window '^Error$' || true)"
    if [ -n "$id" ]; then e2e_dismiss_box "$id"; fi
    sleep 0.5
  done
}

case "$CASE" in
  no-display)
    # Without XDG_RUNTIME_DIR too, as on a bare console or under cron.
    e2e_start_program "$RUN" env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$@"
    expect_exit_two
    if [ "$SIDE" = native ]; then
      [ "$(boxes)" = "Failed to register the window class!" ] || e2e_fail "boxes: $(boxes | tr '\n' '|')"
      grep -qx 'Error: Failed to register the window class!' "$E2E_LOG" ||
        e2e_fail "the box was not written on stderr"
      expect_reason 'no display: .*(neither DISPLAY nor WAYLAND_DISPLAY is set)'
      # The program's own lines alone: the box's and the reason.
      OTHERS="$(grep -v -e '^msgbox: ' -e '^Error: Failed to register the window class!$' -e '^glimmerax: no display: ' "$E2E_LOG" || true)"
      [ -z "$OTHERS" ] || e2e_fail "lines on stderr that are not the program's: $OTHERS"
    else
      grep -q 'no driver could be loaded' "$E2E_LOG" || e2e_fail "Wine did not fail for want of a display"
    fi
    ;;
  no-gl)
    display_start "$E2E_STATE" -extension GLX || e2e_fail "no virtual display"
    unset WAYLAND_DISPLAY
    e2e_start_program "$RUN" "$@"
    dismiss_boxes
    expect_exit_two
    if [ "$SIDE" = native ]; then
      # The third box is the reason, for a start from the menu.
      REASON="$(sed -n 's/^glimmerax: //p' "$E2E_LOG")"
      [[ "$REASON" == "no OpenGL window: "* ]] || e2e_fail "no reason on stderr: '$REASON'"
      EXPECTED=$'Release of rendering context failed!\nUnable to create window!\n'"$REASON"
    else
      EXPECTED=$'Release of rendering context failed!\nUnable to find a suitable pixel format'
    fi
    [ "$(boxes)" = "$EXPECTED" ] || e2e_fail "boxes: $(boxes | tr '\n' '|'), expected $(tr '\n' '|' <<<"$EXPECTED")"
    if [ "$SIDE" = native ]; then expect_reason 'no OpenGL window: '; fi
    ;;
  *) e2e_fail "unknown case $CASE" ;;
esac
if grep -qE 'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:' "$E2E_LOG"; then
  e2e_fail "sanitizer report in the program's output"
fi
echo "PASS: $SIDE $CASE: exit code 2$([ "$SIDE" = native ] && echo ", SDL's reason in a box and on stderr")"
