# The saver's Linux cases' common ground, sourced after e2e_lib.sh and
# e2e_init: the mode copied beside its pictures, as installed files are, and
# parent windows made by the x11-parent helper.
#
#   saver_install_mode PROGRAM PICTURES_DIR
#       Copies the mode and its two pictures into a folder of their own; sets
#       INSTALLED (the folder) and MODE (the program there).
#   start_parent W H
#       A parent window of W x H; its id in PARENT_ID. It lives until stop_parent.
#   stop_parent
#       Ends the parent, if one runs; safe to call twice. The mode inherits the
#       parent's input, so closing it is not enough: the parent also gets SIGTERM.

PARENT_PID=""
PARENT_INPUT=""

saver_install_mode() {
  INSTALLED="$E2E_STATE/mode"
  mkdir -p "$INSTALLED"
  cp "$1" "$2/chrome.bmp" "$2/background.bmp" "$INSTALLED/"
  MODE="$INSTALLED/$(basename "$1")"
}

start_parent() {
  rm -f "$E2E_STATE/parent.in" "$E2E_STATE/parent.id"
  mkfifo "$E2E_STATE/parent.in"
  "$X11_PARENT" "$1" "$2" saver-parent <"$E2E_STATE/parent.in" >"$E2E_STATE/parent.id" &
  PARENT_PID=$!
  exec {PARENT_INPUT}>"$E2E_STATE/parent.in"
  local deadline=$((SECONDS + 30))
  while [ ! -s "$E2E_STATE/parent.id" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the parent window never came"
    sleep 0.1
  done
  PARENT_ID="$(head -n1 "$E2E_STATE/parent.id")"
}

stop_parent() {
  if [ -n "$PARENT_PID" ]; then
    exec {PARENT_INPUT}>&-
    kill -TERM "$PARENT_PID" 2>/dev/null || true
    wait "$PARENT_PID" 2>/dev/null || true
    PARENT_PID=""
  fi
}
