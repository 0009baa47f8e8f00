# Virtual X displays for the commands and the tests: start one, find a
# window on it by title, hold Escape until a program has ended. Meant to be
# sourced (bash); it sets no shell options and exits nothing, so each caller
# reports a failure in its own way.
#
#   display_start STATE_DIR [XVFB_ARGS...]
#       Starts an Xvfb of our own, which picks a free display number itself
#       (so runs can go side by side), and exports DISPLAY for it. Its log
#       and the number it reports go to STATE_DIR. XVFB_ARGS are added to
#       the server's own (e.g. -ardelay 3600000 -arinterval 3600000 to push
#       auto-repeat out of reach). Sets DISPLAY_XVFB_PID. Returns 1, with
#       the reason and the server's log on stderr, when no display came up
#       within 60 s. WAYLAND_DISPLAY is left as it is: a caller whose
#       program must not pick a Wayland compositor unsets it.
#
#   display_stop
#       Ends that Xvfb, if one was started; safe to call twice.
#
#   display_find_window PATTERN
#       Prints the id of a window whose title matches PATTERN (an extended
#       regular expression); returns 1 when there is none. Also finds SDL's
#       message boxes, which name themselves only in UTF8_STRING, where
#       xdotool's search does not look.
#
#   display_wait_window PATTERN TIMEOUT [PID [POLL_COMMAND...]]
#       Waits up to TIMEOUT seconds for such a window and sets
#       DISPLAY_WINDOW to its id. With PID, stops waiting when that process
#       ends. POLL_COMMAND runs on every poll, in the caller's shell (call
#       this outside $(...)), so it can keep what it notes, e.g. the titles
#       shown meanwhile. Returns 0 when found, 1 on the timeout, 2 when PID
#       ended first.
#
#   display_hold_escape WINDOW PID TIMEOUT
#       Holds Escape on WINDOW until process PID has ended, at most TIMEOUT
#       seconds, then lets go. A program that reads its keys once per frame
#       cannot miss a held key. Returns 1 when PID is still running.
#
# Needs Xvfb, xdotool and xwininfo (x11-utils).

DISPLAY_XVFB_PID=""
DISPLAY_WINDOW=""

display_start() {
  local state="$1"
  shift
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$state/display" 2>"$state/xvfb.log" &
  DISPLAY_XVFB_PID=$!
  # Xvfb writes the display number once it accepts clients.
  local deadline=$((SECONDS + 60))
  while [ ! -s "$state/display" ]; do
    if ! kill -0 "$DISPLAY_XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$state/xvfb.log" >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Xvfb reported no display" >&2
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$state/display")"
}

display_stop() {
  if [ -n "$DISPLAY_XVFB_PID" ]; then
    kill "$DISPLAY_XVFB_PID" 2>/dev/null || true
    wait "$DISPLAY_XVFB_PID" 2>/dev/null || true
    DISPLAY_XVFB_PID=""
  fi
}

display_find_window() {
  local pattern="$1" id name
  id="$(xdotool search --name "$pattern" 2>/dev/null | head -n1 || true)"
  if [ -n "$id" ]; then
    echo "$id"
    return 0
  fi
  for id in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    name="$(xdotool getwindowname "$id" 2>/dev/null || true)"
    if [[ "$name" =~ $pattern ]]; then
      echo $((id))
      return 0
    fi
  done
  return 1
}

display_wait_window() {
  local pattern="$1" timeout="$2" pid="${3:-}"
  shift $(($# < 3 ? $# : 3))
  local deadline=$((SECONDS + timeout))
  DISPLAY_WINDOW=""
  while :; do
    if [ $# -gt 0 ]; then "$@"; fi
    DISPLAY_WINDOW="$(display_find_window "$pattern" || true)"
    if [ -n "$DISPLAY_WINDOW" ]; then return 0; fi
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then return 2; fi
    if [ "$SECONDS" -ge "$deadline" ]; then return 1; fi
    sleep 0.2
  done
}

display_hold_escape() {
  local window="$1" pid="$2" timeout="$3"
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool keydown Escape
  local deadline=$((SECONDS + timeout))
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
  xdotool keyup Escape 2>/dev/null || true
  ! kill -0 "$pid" 2>/dev/null
}
