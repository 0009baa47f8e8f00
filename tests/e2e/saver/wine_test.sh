#!/usr/bin/env bash
# glimmerax.scr under Wine on a virtual display of its own: every argument
# form, the full-screen run and each rule that ends it, one run at a time,
# the preview in a host window (tests' preview-host.exe), the settings box.
# The screensaver lies in a folder with its pictures and is started from
# another, as Windows starts it from the system folder; alone in its folder
# it uses the pictures built into it.
#
#   wine_test.sh CASE WINE_RUN SCR PICTURES_DIR PREFIX_FROM PREVIEW_HOST
#
# Cases: settings settings-owner settings-alone run-key run-dash run-click
#        run-move second-run preview preview-colon run-alone ignored
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_lib.sh"

CASE="$1"
WINE_RUN="$(realpath "$2")"
SCR="$(realpath "$3")"
PICTURES="$(realpath "$4")"
PREFIX_FROM="$5"
PREVIEW_HOST="$(realpath "$6")"
# Wine's own errors too: none in a good run, and the one clue when Wine
# itself fails to start the program.
export WINEDEBUG="${WINEDEBUG:--all,err+all,+msgbox}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

e2e_init
e2e_start_display
e2e_use_wineprefix_copy "$PREFIX_FROM" "$WINE_RUN"
SAVER_DIR="$E2E_STATE/saver"
ELSEWHERE="$E2E_STATE/elsewhere"
mkdir -p "$SAVER_DIR" "$ELSEWHERE"
cp "$SCR" "$SAVER_DIR/glimmerax.scr"
if [ "$CASE" != settings-alone ] && [ "$CASE" != run-alone ]; then
  cp "$PICTURES/chrome.bmp" "$PICTURES/background.bmp" "$SAVER_DIR/"
fi

saver() { e2e_start_program "$ELSEWHERE" "$WINE_RUN" "$SAVER_DIR/glimmerax.scr" "$@"; }

expect_exit_zero() {
  e2e_wait_exit "${1:-$E2E_TIMEOUT}"
  [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, want 0"
}

# The settings box: its text, and Return closes it.
expect_box() {
  local box
  box="$(e2e_wait_window '^Glimmerax$' "$E2E_START_TIMEOUT")"
  e2e_expect_box_text "$1"
  e2e_dismiss_box "$box"
  expect_exit_zero
}

# The run's window: over the whole screen (1024 x 768 at 0, 0), drawn.
run_window() {
  local id geometry
  id="$(e2e_wait_window '^Glimmerax$' "$E2E_START_TIMEOUT")"
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    geometry="$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')"
    [ "$geometry" = "1024x768+0+0" ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the run's window is $geometry, not the whole screen"
    sleep 0.2
  done
  local mean
  while :; do
    import -window root -crop 64x64+480+352 +repage "$E2E_STATE/centre.png" 2>/dev/null || true
    mean="$(convert "$E2E_STATE/centre.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null || echo 0)"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' && break
    e2e_program_running || e2e_fail "the run ended before it drew"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the run drew nothing (mean $mean)"
    sleep 0.3
  done
  echo "$id"
}

still_running_after() {
  sleep "$1"
  e2e_program_running || e2e_fail "$2"
}

case "$CASE" in
  settings) saver; expect_box "Glimmerax has no settings." ;;
  settings-owner) saver /c:123456; expect_box "Glimmerax has no settings." ;;
  settings-alone) saver -C; expect_box "Glimmerax has no settings." ;;
  run-key)
    saver /s
    ID="$(run_window)"
    still_running_after 1 "the run ended by itself"
    e2e_focus "$ID"
    xdotool key x
    expect_exit_zero
    ;;
  run-dash)
    saver -S
    ID="$(run_window)"
    xdotool key space
    expect_exit_zero
    ;;
  run-click)
    saver /S
    run_window >/dev/null
    xdotool click 1
    expect_exit_zero
    ;;
  run-move)
    saver /s
    run_window >/dev/null
    # Small nudges stay within the slack of where the pointer was first seen.
    xdotool mousemove_relative -- 2 1
    still_running_after 1 "a move of two pixels ended the run"
    xdotool mousemove_relative -- -1 1
    still_running_after 1 "a second small move ended the run"
    xdotool mousemove_relative -- 60 40
    expect_exit_zero
    ;;
  second-run)
    saver /s
    FIRST_PID="$E2E_PROGRAM_PID"
    run_window >/dev/null
    # A second run while one is on screen ends at once, with 0, and leaves it.
    SECOND_LOG="$E2E_STATE/second.log"
    (cd "$ELSEWHERE" && exec "$WINE_RUN" "$SAVER_DIR/glimmerax.scr" /s) >"$SECOND_LOG" 2>&1 &
    SECOND=$!
    deadline=$((SECONDS + 60))
    while kill -0 "$SECOND" 2>/dev/null; do
      [ "$SECONDS" -lt "$deadline" ] || { kill "$SECOND"; e2e_fail "the second run did not end"; }
      sleep 0.2
    done
    CODE=0; wait "$SECOND" || CODE=$?
    [ "$CODE" = 0 ] || e2e_fail "the second run ended with $CODE"
    [ "$(xdotool search --name '^Glimmerax$' | wc -l)" = 1 ] || e2e_fail "not exactly one run's window"
    E2E_PROGRAM_PID="$FIRST_PID"
    still_running_after 0.5 "the first run ended with the second"
    xdotool key x
    expect_exit_zero
    ;;
  preview | preview-colon)
    FORM="/p %lu"
    [ "$CASE" = preview-colon ] && FORM="/P:%lu"
    e2e_start_program "$ELSEWHERE" "$WINE_RUN" "$PREVIEW_HOST" "Z:${SAVER_DIR//\//\\}\\glimmerax.scr" \
      "$FORM" 152 112 'C:\preview.ppm'
    e2e_wait_exit 300
    cat "$E2E_LOG" >&2
    grep -q '^preview passed' "$E2E_LOG" || e2e_fail "the preview's life cycle failed"
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "preview-host ended with $E2E_EXIT_CODE"
    ;;
  run-alone)
    # No pictures beside it (a fresh prefix, so none unpacked before
    # either): the built-in ones, drawn over the whole screen.
    saver /s
    ID="$(run_window)"
    if grep -q 'msgbox' "$E2E_LOG"; then e2e_fail "a box was shown"; fi
    e2e_focus "$ID"
    xdotool key x
    expect_exit_zero
    ;;
  ignored)
    saver /a
    expect_exit_zero 120
    saver /p
    expect_exit_zero 120
    ;;
  *) echo "unknown case $CASE" >&2; exit 2 ;;
esac
echo "e2e wine saver $CASE: passed"
