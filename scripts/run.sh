#!/usr/bin/env bash
# Builds and runs the demo: installs what is missing, builds the program and
# its two pictures, and starts it in the folder that holds them.
#
#   scripts/run.sh [--wine | --web] [--headless] [--seconds N] [--screenshot FILE] [--build-dir DIR]
#                  [--port N] [--print-deps]
#
#   (no option)   glimmerax, the native Linux program (SDL2), on your display
#   --wine        glimmerax.exe, the 32-bit Windows program, under Wine
#   --web         the browser build: serves its page on 127.0.0.1 and prints
#                 the address to open; headless, a screenshot of it running
#                 in headless Chromium instead
#   --port N      the port the page is served on (default 8000; one already
#                 taken: a line saying so, exit code 2)
#   --headless    on a virtual display even when a real one is there
#   --seconds N   how long a headless run lasts before Escape (default 5)
#   --screenshot FILE  where a headless run saves its picture
#                 (default: screenshot.png in the build folder)
#   --build-dir DIR    build there instead of the preset's folder
#   --print-deps  print the Debian packages this run needs, and stop
#
# With no usable display (no $DISPLAY, or one that does not answer) the run
# is headless: the program runs on Xvfb for a few seconds, the window titles
# it showed are printed, a screenshot is saved, and Escape ends it.
#
# It installs only what this run needs: the native program's build, or with
# --wine the cross compiler and Wine; the virtual display only when headless.
# The test libraries are never needed: the run presets build the program alone.
set -euo pipefail
source "$(dirname "$0")/lib/args.sh"

WINE=0
WEB=0
PORT=8000
HEADLESS=0
RUN_SECONDS=5
SCREENSHOT=""
BUILD_DIR=""
PRINT_DEPS=0
while [ $# -gt 0 ]; do
  case "$1" in
    --wine) WINE=1; shift ;;
    --web) WEB=1; shift ;;
    --port) args_need "$1" $# "${2-}"; PORT="$2"; shift 2 ;;
    --headless) HEADLESS=1; shift ;;
    --seconds) args_need "$1" $# "${2-}"; RUN_SECONDS="$2"; shift 2 ;;
    --screenshot) args_need "$1" $# "${2-}"; SCREENSHOT="$(args_path "$2")"; shift 2 ;;
    --build-dir) args_need "$1" $# "${2-}"; BUILD_DIR="$(args_path "$2")"; shift 2 ;;
    --print-deps) PRINT_DEPS=1; shift ;;
    -h | --help) args_usage; exit 0 ;;
    *) args_fail "unknown option: $1" ;;
  esac
done
[[ "$RUN_SECONDS" =~ ^[0-9]+$ ]] || args_fail "--seconds takes a whole number, not '$RUN_SECONDS'"
[[ "$PORT" =~ ^[0-9]+$ ]] && [ "$PORT" -le 65535 ] || args_fail "--port takes a port number, not '$PORT'"
[ "$WINE" = 0 ] || [ "$WEB" = 0 ] || args_fail "--wine and --web are two different builds: pick one"
cd "$(dirname "$0")/.."

display_usable() {
  if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "$WINE" = 0 ]; then return 0; fi
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null; then
    xdpyinfo >/dev/null 2>&1
  else
    # Without the X utilities: a local display answers on its socket.
    local number="${DISPLAY#*:}"
    number="${number%%.*}"
    [ "${DISPLAY%%:*}" != "" ] || [ -S "/tmp/.X11-unix/X$number" ]
  fi
}
if [ "$HEADLESS" = 0 ] && display_usable; then SHOWN=1; else SHOWN=0; fi

DEPS=()
if [ "$WEB" = 1 ]; then
  DEPS+=(--web)
elif [ "$WINE" = 1 ]; then
  DEPS+=(--wine)
else
  DEPS+=(--native)
fi
if [ "$SHOWN" = 0 ] && [ "$WEB" = 0 ]; then DEPS+=(--headless); fi
if [ "$PRINT_DEPS" = 1 ]; then exec scripts/install-deps.sh --print "${DEPS[@]}"; fi
scripts/install-deps.sh "${DEPS[@]}"

if [ "$WEB" = 1 ]; then
  # The page alone: the web preset without its tests.
  [ -n "$BUILD_DIR" ] || BUILD_DIR="build/run-web"
  echo "=== Building the browser build in $BUILD_DIR"
  cmake --preset web -B "$BUILD_DIR" -DGLIMMERAX_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target glimmerax glimmerax_portable
  BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
  # The server's packages and the browser driver, at their pinned versions
  # (the tests' audits left out); npm installs them once.
  mkdir -p "$BUILD_DIR/npm"
  cp tests/web/package.json tests/web/package-lock.json "$BUILD_DIR/npm/"
  if ! cmp -s tests/web/package-lock.json "$BUILD_DIR/npm/node_modules/.glimmerax-lock.json"; then
    (cd "$BUILD_DIR/npm" && npm ci --omit=dev --no-audit --no-fund --ignore-scripts --loglevel=error)
    cp tests/web/package-lock.json "$BUILD_DIR/npm/node_modules/.glimmerax-lock.json"
  fi
  export GLIMMERAX_NODE_MODULES="$BUILD_DIR/npm/node_modules"
  if [ "$SHOWN" = 1 ]; then
    exec node scripts/lib/web_server.mjs "$BUILD_DIR/web" "$PORT"
  fi
  # Headless: the browser tests' driver runs the page.
  echo "=== No display: running the page in headless Chromium for ${RUN_SECONDS}s"
  [ -n "$SCREENSHOT" ] || SCREENSHOT="$BUILD_DIR/screenshot.png"
  exec node tests/web/screenshot.mjs "$BUILD_DIR/web" "$RUN_SECONDS" "$SCREENSHOT"
fi

if [ "$WINE" = 1 ]; then PRESET=run-cross; else PRESET=run; fi
[ -n "$BUILD_DIR" ] || BUILD_DIR="build/$PRESET"
echo "=== Building the $PRESET program and the pictures in $BUILD_DIR"
cmake --preset "$PRESET" -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" --target glimmerax glimmerax_textures
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
BIN="$BUILD_DIR/bin"
if [ "$WINE" = 1 ]; then
  PROGRAM=("$BUILD_DIR/wine-run.sh" "$BIN/glimmerax.exe")
  START_TIMEOUT=300  # a fresh Wine prefix is made on first use
else
  PROGRAM=("$BIN/glimmerax")
  START_TIMEOUT=60
fi

if [ "$SHOWN" = 1 ]; then
  echo "=== Running ${PROGRAM[*]##*/} in $BIN (Escape ends it)"
  cd "$BIN"
  exec "${PROGRAM[@]}"
fi

# Headless: a virtual display of our own.
source scripts/lib/display.sh
[ -n "$SCREENSHOT" ] || SCREENSHOT="$BUILD_DIR/screenshot.png"
mkdir -p "$(dirname "$SCREENSHOT")"
SCREENSHOT="$(cd "$(dirname "$SCREENSHOT")" && pwd)/$(basename "$SCREENSHOT")"
STATE="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-run.XXXXXX")"
PROGRAM_PID=""
cleanup() {
  if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then kill "$PROGRAM_PID" 2>/dev/null || true; fi
  display_stop
  wait 2>/dev/null || true
  rm -rf "$STATE"
}
trap cleanup EXIT

echo "=== No display to show it on: running on a virtual one (Xvfb) for ${RUN_SECONDS}s"
display_start "$STATE" || exit 1
unset WAYLAND_DISPLAY

(cd "$BIN" && exec "${PROGRAM[@]}") >"$STATE/program.log" 2>&1 &
PROGRAM_PID=$!

running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }
ended_early() {
  local code=0
  wait "$PROGRAM_PID" || code=$?
  PROGRAM_PID=""
  echo "The program ended by itself with exit code $code. Its output:" >&2
  cat "$STATE/program.log" >&2
  print_titles
  exit 1
}

# Every window title seen, once each, in the order they appeared.
TITLES=()
note_titles() {
  local id name seen
  for id in $(xdotool search --name . 2>/dev/null || true); do
    name="$(xdotool getwindowname "$id" 2>/dev/null || true)"
    [ -n "$name" ] || continue
    seen=0
    for title in "${TITLES[@]}"; do [ "$title" = "$name" ] && seen=1 && break; done
    [ "$seen" = 1 ] || TITLES+=("$name")
  done
}
print_titles() {
  echo "Window titles seen:"
  for title in "${TITLES[@]}"; do echo "  $title"; done
}

WAITED=0
display_wait_window '^Glimmerax by Tessevan' "$START_TIMEOUT" "$PROGRAM_PID" note_titles || WAITED=$?
case "$WAITED" in
  1) echo "No window within ${START_TIMEOUT}s" >&2; print_titles; exit 1 ;;
  2) ended_early ;;
esac
WINDOW="$DISPLAY_WINDOW"

END=$((SECONDS + RUN_SECONDS))
while [ "$SECONDS" -lt "$END" ]; do
  running || ended_early
  note_titles
  sleep 0.25
done

# The program's window only: its position and size on the virtual screen.
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SCREENSHOT"
print_titles

# Escape is read once per frame: held until the program has ended.
if ! display_hold_escape "$WINDOW" "$PROGRAM_PID" 60; then
  echo "The program did not end on Escape" >&2
  exit 1
fi
CODE=0
wait "$PROGRAM_PID" || CODE=$?
PROGRAM_PID=""
echo "Escape ended it with exit code $CODE."
echo "Screenshot: $SCREENSHOT"
[ "$CODE" = 0 ]
