#!/usr/bin/env bash
# The native program on Wayland: Weston with its X11 backend on a virtual X
# display of our own (its headless backend crashes SDL 2.26 in SDL_Init), the
# program on SDL's Wayland driver. Weston draws its output into an X window,
# so a screenshot of the X display shows what the compositor shows; keys sent
# to that window go on to the focused Wayland client.
#
#   weston_test.sh PROGRAM PICTURE_DIR CAPTURE_TOOL
#
# Checks: the title the program sets (read from the Wayland protocol log)
# carries the frame rate and GridSize; the screenshot holds the program's
# frame (a patch of backdrop equal to the one the capture tool draws, found
# anywhere on the screen); Escape ends it with exit code 0.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_lib.sh"
PROGRAM="$(realpath "$1")" PICTURES="$(realpath "$2")" CAPTURE="$(realpath "$3")"

command -v weston >/dev/null || e2e_fail "weston is not installed (scripts/install-deps.sh --test)"
e2e_init
e2e_start_display
export XDG_RUNTIME_DIR="$E2E_STATE/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
SOCKET="glimmerax-$$"
weston --backend=x11-backend.so --socket="$SOCKET" --width=1000 --height=740 --idle-time=0 \
  >"$E2E_STATE/weston.log" 2>&1 &
WESTON_PID=$!
# Weston goes first, before the display it draws on.
stop_weston() {
  kill "$WESTON_PID" 2>/dev/null
  wait "$WESTON_PID" 2>/dev/null
  return 0
}
trap 'status=$?; set +e; stop_weston; (exit "$status"); e2e_cleanup' EXIT
DEADLINE=$((SECONDS + 60))
while [ ! -S "$XDG_RUNTIME_DIR/$SOCKET" ]; do
  kill -0 "$WESTON_PID" 2>/dev/null || { cat "$E2E_STATE/weston.log" >&2; e2e_fail "weston did not start"; }
  [ "$SECONDS" -lt "$DEADLINE" ] || e2e_fail "weston opened no socket"
  sleep 0.2
done
COMPOSITOR=""
while [ -z "$COMPOSITOR" ]; do
  kill -0 "$WESTON_PID" 2>/dev/null || { cat "$E2E_STATE/weston.log" >&2; e2e_fail "weston ended"; }
  [ "$SECONDS" -lt "$DEADLINE" ] || e2e_fail "weston showed no window"
  COMPOSITOR="$(e2e_find_window '^Weston Compositor' || true)"
  sleep 0.2
done
# X focus on the compositor's window once, before any client: moving it
# later makes Weston take the keyboard from its client and not give it back.
timeout 10 xdotool windowfocus --sync "$COMPOSITOR" || e2e_note "could not confirm the focus on Weston's window"

RUN="$E2E_STATE/run"
mkdir "$RUN"
cp "$PICTURES/chrome.bmp" "$PICTURES/background.bmp" "$RUN/"
# No X display for the program: it must use Wayland or fail.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
e2e_start_program "$RUN" env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$SOCKET" \
  WAYLAND_DEBUG=client "$PROGRAM"

TITLE_RE='set_title\("Glimmerax by Tessevan   \[[1-9][0-9]* FPS\]     GridSize=25"\)'
DEADLINE=$((SECONDS + E2E_START_TIMEOUT))
until grep -Eq "$TITLE_RE" "$E2E_LOG"; do
  e2e_program_running || e2e_fail "the program ended before it showed its frame rate"
  [ "$SECONDS" -lt "$DEADLINE" ] || e2e_fail "no title with the frame rate within ${E2E_START_TIMEOUT}s"
  sleep 0.2
done
e2e_note "title: $(grep -Eo "$TITLE_RE" "$E2E_LOG" | tail -n1)"

# The backdrop's top-left corner stands still while the surface turns.
"$CAPTURE" --time 0 "$E2E_STATE/reference.png"
convert "$E2E_STATE/reference.png" -crop 24x24+8+8 +repage "$E2E_STATE/patch.png"
SHOT="${GLIMMERAX_WAYLAND_SHOT:-$E2E_STATE/screen.png}"
import -window root "$SHOT"
MATCH="$(compare -metric AE -fuzz 2% -subimage-search "$SHOT" "$E2E_STATE/patch.png" null: 2>&1 || true)"
COUNT="${MATCH%% *}"
e2e_note "backdrop patch: best match ${MATCH#* } with $COUNT of 576 pixels differing"
[[ "$COUNT" =~ ^[0-9]+$ ]] && [ "$COUNT" -le 20 ] || e2e_fail "the screenshot does not show the program's frame ($MATCH)"

# Escape once Weston has given the program the keyboard (the last keyboard
# event it got is an enter), sent to the X window that has the focus.
DEADLINE=$((SECONDS + E2E_TIMEOUT))
keyboard() { grep -Eo 'wl_keyboard@[0-9]+\.(enter|leave)' "$E2E_LOG" | tail -n1 | sed 's/.*\.//'; }
until [ "$(keyboard)" = enter ]; do
  e2e_program_running || e2e_fail "the program ended before it had the keyboard"
  [ "$SECONDS" -lt "$DEADLINE" ] || e2e_fail "Weston never gave the program the keyboard"
  sleep 0.2
done
xdotool keydown Escape
e2e_wait_exit
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Escape, expected 0"
echo "PASS: on Wayland under Weston: title, frame on screen, Escape ends it with 0"
