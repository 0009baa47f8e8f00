#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb picks a free number),
# so tests can run side by side; the display ends with the command.
set -euo pipefail
STATE="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$STATE/display" 2>"$STATE/xvfb.log" &
XVFB=$!
cleanup() {
  kill "$XVFB" 2>/dev/null || true
  wait "$XVFB" 2>/dev/null || true
  rm -rf "$STATE"
}
trap cleanup EXIT
# Xvfb writes the display number once it accepts clients.
for _ in $(seq 600); do
  [ -s "$STATE/display" ] && break
  if ! kill -0 "$XVFB" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$STATE/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$STATE/display" ]; then
  echo "Xvfb did not report a display" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$STATE/display")"
"$@"
