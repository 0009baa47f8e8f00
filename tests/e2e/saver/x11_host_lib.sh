# The saver's Linux cases' common ground, sourced after e2e_lib.sh and
# e2e_init: the mode copied beside its pictures, as installed files are, and
# host windows made by the x11-host helper.
#
#   saver_install_mode PROGRAM PICTURES_DIR
#       Copies the mode and its two pictures into a folder of their own; sets
#       INSTALLED (the folder) and MODE (the program there).
#   start_host W H
#       A host window of W x H; its id in HOST_ID. It lives until stop_host.
#   stop_host
#       Ends the host, if one runs; safe to call twice. The mode inherits the
#       host's input, so closing it is not enough: the host also gets SIGTERM.

HOST_PID=""
HOST_INPUT=""

saver_install_mode() {
  INSTALLED="$E2E_STATE/mode"
  mkdir -p "$INSTALLED"
  cp "$1" "$2/chrome.bmp" "$2/background.bmp" "$INSTALLED/"
  MODE="$INSTALLED/$(basename "$1")"
}

start_host() {
  rm -f "$E2E_STATE/host.in" "$E2E_STATE/host.id"
  mkfifo "$E2E_STATE/host.in"
  "$X11_HOST" "$1" "$2" saver-host <"$E2E_STATE/host.in" >"$E2E_STATE/host.id" &
  HOST_PID=$!
  exec {HOST_INPUT}>"$E2E_STATE/host.in"
  local deadline=$((SECONDS + 30))
  while [ ! -s "$E2E_STATE/host.id" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the host window never came"
    sleep 0.1
  done
  HOST_ID="$(head -n1 "$E2E_STATE/host.id")"
}

stop_host() {
  if [ -n "$HOST_PID" ]; then
    exec {HOST_INPUT}>&-
    kill -TERM "$HOST_PID" 2>/dev/null || true
    wait "$HOST_PID" 2>/dev/null || true
    HOST_PID=""
  fi
}
