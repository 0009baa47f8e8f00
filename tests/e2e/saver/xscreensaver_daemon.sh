#!/usr/bin/env bash
# The real xscreensaver daemon with our mode configured, on the display the
# caller started: `xscreensaver-command -activate` starts the mode, a
# relative mouse move ends it. The daemon will not run as root, so as root
# it runs as `nobody`, with a home folder of its own here.
#
#   xscreensaver_daemon.sh STATE_DIR MODE_DIR MODE
set -euo pipefail
STATE="$1"
MODE_DIR="$2"
MODE="$3"
fail() { echo "FAIL: $*" >&2; [ -f "$STATE/daemon.log" ] && tail -n 30 "$STATE/daemon.log" >&2; exit 1; }

HOME_DIR="$STATE/home"
mkdir -p "$HOME_DIR"
# One mode, chosen; never on a timer; no fading, no lock, no splash.
cat >"$HOME_DIR/.xscreensaver" <<CONFIG
mode:		one
selected:	0
timeout:	1:00:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
programs:	GL: $MODE --root \\n
CONFIG

AS=()
if [ "$(id -u)" = 0 ]; then
  id nobody >/dev/null 2>&1 || fail "no user nobody to run the daemon as"
  GROUP="$(id -gn nobody)"
  # nobody reaches the mode and its pictures, and owns only its home.
  chmod 755 "$STATE" "$MODE_DIR"
  chmod 644 "$MODE_DIR"/*.bmp
  chown -R nobody:"$GROUP" "$HOME_DIR"
  AS=(setpriv --reuid=nobody --regid="$GROUP" --clear-groups)
fi
run_as() { "${AS[@]}" env -i HOME="$HOME_DIR" USER=nobody DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
  LP_NUM_THREADS="${LP_NUM_THREADS:-2}" "$@"; }

DAEMON=""
start_daemon() {
  run_as xscreensaver -no-splash -verbose >"$STATE/daemon.log" 2>&1 &
  DAEMON=$!
}
stop_daemon() {
  run_as xscreensaver-command -exit >/dev/null 2>&1 || true
  local deadline=$((SECONDS + 10))
  while kill -0 "$DAEMON" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
  kill "$DAEMON" 2>/dev/null || true
  wait "$DAEMON" 2>/dev/null || true
}
trap stop_daemon EXIT

# On a loaded machine the daemon has now and then ended at once, silently,
# before the mode is anywhere near it: it is started again, three times at
# most, and what it said each time is kept.
start_daemon
TRIES=1
deadline=$((SECONDS + 60))
until run_as xscreensaver-command -time >/dev/null 2>&1; do
  if ! kill -0 "$DAEMON" 2>/dev/null; then
    STATUS=0
    wait "$DAEMON" 2>/dev/null || STATUS=$?
    { echo "--- daemon, try $TRIES, ended at start with status $STATUS:"; cat "$STATE/daemon.log"; } >>"$STATE/daemon-starts.log"
    if [ "$TRIES" -ge 3 ]; then
      cat "$STATE/daemon-starts.log" >&2
      fail "the daemon ended at start, three times"
    fi
    TRIES=$((TRIES + 1))
    start_daemon
  fi
  [ "$SECONDS" -lt "$deadline" ] || fail "the daemon never answered"
  sleep 0.3
done
if [ "$TRIES" -gt 1 ]; then cat "$STATE/daemon-starts.log" >&2; fi

# Our mode, by its full path, started by the daemon's side.
mode_running() { pgrep -f -- "^$MODE --root" >/dev/null; }
mode_running && fail "the mode runs before activation"
run_as xscreensaver-command -activate >/dev/null || fail "xscreensaver-command -activate failed"
deadline=$((SECONDS + 60))
until mode_running; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the daemon never started the mode"
  sleep 0.2
done

# It draws on the daemon's window over the screen.
deadline=$((SECONDS + 60))
while :; do
  import -window root -crop 128x96+448+336 +repage "$STATE/screen.png" 2>/dev/null || true
  MEAN="$(convert "$STATE/screen.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null || echo 0)"
  awk -v m="$MEAN" 'BEGIN { exit !(m > 0.05) }' && break
  mode_running || fail "the mode ended before it drew"
  [ "$SECONDS" -lt "$deadline" ] || fail "nothing drawn on the screen (mean $MEAN)"
  sleep 0.3
done
cp "$STATE/screen.png" "${SAVER_SCREENSHOT:-/dev/null}" 2>/dev/null || true

# The user comes back: the daemon ends the mode with SIGTERM.
# The daemon may still be settling its grabs just after it blanked, so the
# move is made again, back and forth, until it is seen.
STEP=80
deadline=$((SECONDS + 30))
while mode_running; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the mode still runs after the mouse moved"
  xdotool mousemove_relative -- "$STEP" 60
  STEP=$((-STEP))
  sleep 1
done
# Ended cleanly: no X error from drawing into the window the daemon took away.
if grep -q "X Error" "$STATE/daemon.log"; then fail "the mode hit an X error as it ended"; fi
echo "the daemon started the mode and ended it on a mouse move"
