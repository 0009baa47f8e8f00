#!/usr/bin/env bash
# The XScreenSaver display mode from outside, on a virtual display of its
# own: drawn into a parent window made here (pixels read back, a resize
# followed), on $XSCREENSAVER_WINDOW with --root, in a window of its own
# that input ends, SIGTERM, and the real daemon starting and ending it.
#
#   xscreensaver_test.sh CASE PROGRAM PICTURES_DIR X11_PARENT
#
# Cases: window-id root window-key window-move daemon
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_parent_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/saver_frames_lib.sh"

CASE="$1"
PROGRAM="$2"
PICTURES="$3"
X11_PARENT="$4"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW
# Every frame the mode draws, so that a check that nothing ended it waits on frames.
FRAMES="$E2E_STATE/frames"

e2e_init
e2e_start_display
# The test's own status goes on to e2e_cleanup, whatever stopping the parent returns.
trap 'status=$?; set +e; stop_parent; (exit "$status"); e2e_cleanup' EXIT

# brightness FILE: the mean of a picture, 0 (black) to 1.
brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
bright_enough() { awk -v m="$1" 'BEGIN { exit !(m > 0.05) }'; }

# wait_drawn ID GEOMETRY: waits until that patch of the window is no longer black.
wait_drawn() {
  local id="$1" geometry="$2" deadline=$((SECONDS + E2E_TIMEOUT)) mean=""
  while :; do
    if import -window "$id" -crop "$geometry" +repage "$E2E_STATE/patch.png" 2>/dev/null; then
      mean="$(brightness "$E2E_STATE/patch.png")"
      if bright_enough "$mean"; then return 0; fi
    fi
    e2e_program_running || e2e_fail "the mode ended while waiting for $geometry to be drawn"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$geometry of window $id never drawn (mean $mean)"
    sleep 0.2
  done
}

# expect_frames ID: the picture keeps changing (the surface turns).
expect_frames() {
  local id="$1" geometry="$2" deadline=$((SECONDS + E2E_TIMEOUT)) count=""
  import -window "$id" -crop "$geometry" +repage "$E2E_STATE/first.png"
  while :; do
    sleep 0.3
    import -window "$id" -crop "$geometry" +repage "$E2E_STATE/later.png"
    count="$(e2e_differing_pixels "$E2E_STATE/first.png" "$E2E_STATE/later.png")"
    if [[ "$count" =~ ^[0-9]+$ ]] && [ "$count" -gt 0 ]; then return 0; fi
    e2e_program_running || e2e_fail "the mode ended while waiting for a new frame"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the picture in $geometry never changed"
  done
}

# term_and_expect_zero: SIGTERM ends the mode within two seconds, with 0.
term_and_expect_zero() {
  local started=$SECONDS
  kill -TERM "$E2E_PROGRAM_PID"
  e2e_wait_exit 10
  [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "SIGTERM: exit code $E2E_EXIT_CODE, want 0"
  [ $((SECONDS - started)) -le 2 ] || e2e_fail "SIGTERM took $((SECONDS - started)) s"
}

# The mode from a folder of its own, beside its pictures, as installed files are.
saver_install_mode "$PROGRAM" "$PICTURES"

case "$CASE" in
  window-id)
    start_parent 320 200
    GLIMMERAX_SAVER_FRAMES="$FRAMES" e2e_start_program / "$MODE" --window-id "$PARENT_ID"
    wait_drawn "$PARENT_ID" 64x40+128+80
    expect_frames "$PARENT_ID" 120x80+100+60
    # The mode asks X for the size each frame: after a resize the new part
    # is drawn too (a viewport left at 320 x 200 would leave it black).
    xdotool windowsize "$PARENT_ID" 520 340
    wait_drawn "$PARENT_ID" 40x40+420+260
    # Input is the parent's business here.
    xdotool mousemove --window "$PARENT_ID" 10 10 mousemove --window "$PARENT_ID" 300 300 click 1 key a
    saver_still_running "$FRAMES" "the mode ended on input in a parent's window"
    term_and_expect_zero
    ;;
  root)
    start_parent 400 300
    export XSCREENSAVER_WINDOW="$PARENT_ID"
    GLIMMERAX_SAVER_FRAMES="$FRAMES" e2e_start_program / "$MODE" --root --fps
    unset XSCREENSAVER_WINDOW
    wait_drawn "$PARENT_ID" 64x40+168+130
    expect_frames "$PARENT_ID" 160x100+120+100
    # The rate in the lower left corner: yellow segments on the backdrop,
    # once a second's frames have been counted and shown.
    saver_wait_frames "$FRAMES" $(($(saver_frames "$FRAMES") + 90))
    import -window "$PARENT_ID" -crop 100x24+0+270 +repage "$E2E_STATE/rate.png"
    YELLOW="$(convert "$E2E_STATE/rate.png" -fx '(r>0.8 && g>0.8 && b<0.3) ? 1 : 0' -format '%[fx:mean]' info:)"
    awk -v y="$YELLOW" 'BEGIN { exit !(y > 0.02) }' || e2e_fail "no frame rate drawn with --fps (yellow $YELLOW)"
    ROOT_ID="$(xwininfo -root | awk '/Window id:/ {print $4}')"
    import -window root -crop 64x64+700+600 +repage "$E2E_STATE/root.png"
    bright_enough "$(brightness "$E2E_STATE/root.png")" && e2e_fail "drew on the root window $ROOT_ID, not on \$XSCREENSAVER_WINDOW"
    xdotool mousemove 200 200 mousemove 600 500 click 1 key Escape
    saver_still_running "$FRAMES" "--root ended on input"
    term_and_expect_zero
    ;;
  window-key | window-move)
    GLIMMERAX_SAVER_FRAMES="$FRAMES" e2e_start_program / "$MODE" --window
    ID="$(e2e_wait_window '^Glimmerax')"
    e2e_wait_title "$ID" '^Glimmerax   \[[0-9]+ FPS\]$' >/dev/null
    wait_drawn "$ID" 64x40+368+280
    # The pointer was over the window as it appeared (the first move marks
    # the place); a nudge of two pixels from there is no user.
    xdotool mousemove_relative -- 2 1
    saver_still_running "$FRAMES" "--window ended on a move of two pixels"
    if [ "$CASE" = window-key ]; then
      e2e_focus "$ID"
      xdotool key x
    else
      xdotool mousemove_relative -- 40 0
    fi
    e2e_wait_exit 10
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "--window ended with $E2E_EXIT_CODE, want 0"
    ;;
  daemon)
    bash "$(dirname "${BASH_SOURCE[0]}")/xscreensaver_daemon.sh" "$E2E_STATE" "$INSTALLED" "$MODE"
    ;;
  *) echo "unknown case $CASE" >&2; exit 2 ;;
esac
echo "e2e saver $CASE: passed"
