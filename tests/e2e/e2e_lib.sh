# Shared pieces of the end-to-end driver and the soak run: a virtual display
# of our own, the program started in a folder of our choosing, its window
# found by title, keys sent through XTEST, patches of the window compared,
# the close request sent, the exit code collected. Meant to be sourced.
#
# Every wait polls with a generous deadline; nothing relies on how fast the
# program or the machine is.

E2E_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$E2E_LIB_DIR/../../scripts/lib/display.sh"
E2E_STATE=""
E2E_PROGRAM_PID=""
E2E_EXIT_CODE=""
E2E_LOG=""
# Generous by default; a cold Wine prefix takes a while on first use.
E2E_START_TIMEOUT="${E2E_START_TIMEOUT:-240}"
E2E_TIMEOUT="${E2E_TIMEOUT:-60}"

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_LOG" ] && [ -f "$E2E_LOG" ]; then
    echo "--- program output (last lines) ---" >&2
    tail -n 30 "$E2E_LOG" >&2
  fi
  exit 1
}

e2e_note() { echo "e2e: $*" >&2; }

e2e_cleanup() {
  local status=$?
  set +e
  if [ -n "$E2E_PROGRAM_PID" ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
    kill "$E2E_PROGRAM_PID" 2>/dev/null
    wait "$E2E_PROGRAM_PID" 2>/dev/null
  fi
  # A private Wine prefix has a wineserver of its own, started by us.
  if [ -n "${GLIMMERAX_WINEPREFIX:-}" ] && [ "${GLIMMERAX_WINEPREFIX#"$E2E_STATE"/}" != "$GLIMMERAX_WINEPREFIX" ]; then
    WINEPREFIX="$GLIMMERAX_WINEPREFIX" wineserver -k 2>/dev/null
    WINEPREFIX="$GLIMMERAX_WINEPREFIX" wineserver -w 2>/dev/null
  fi
  display_stop
  if [ -n "$E2E_STATE" ] && [ -z "${E2E_KEEP:-}" ]; then
    rm -rf "$E2E_STATE" 2>/dev/null
  fi
  exit "$status"
}

# e2e_init: a private state folder, removed at exit (E2E_KEEP=1 keeps it).
e2e_init() {
  E2E_STATE="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-e2e.XXXXXX")"
  trap e2e_cleanup EXIT
}

# e2e_start_display: an Xvfb of our own; it picks a free display number
# itself, so tests can run side by side. Auto-repeat is pushed out of
# reach, so a held key is one press however long it is held.
e2e_start_display() {
  display_start "$E2E_STATE" -ardelay 3600000 -arinterval 3600000 || e2e_fail "no virtual display"
}

# e2e_close_helper: path of the WM_DELETE_WINDOW sender (x11_close.c), which
# the build makes (target glimmerax_x11_close) and names in E2E_X11_CLOSE.
e2e_close_helper() {
  [ -x "${E2E_X11_CLOSE:-}" ] || e2e_fail "no close helper: E2E_X11_CLOSE names the build's x11-close"
  echo "$E2E_X11_CLOSE"
}

# e2e_use_wineprefix_copy FROM LAUNCHER: a Wine prefix of this run's own,
# copied from the shared one at FROM, so runs side by side share no desktop.
# The launcher (wine-run.sh) makes the shared prefix once, under a lock, and
# the copy is taken under that same lock, so a half-made one is never copied.
e2e_use_wineprefix_copy() {
  local from="$1" launcher="$2"
  if [ ! -f "$from/system.reg" ]; then
    GLIMMERAX_WINEPREFIX="$from" WINEDEBUG=-all "$launcher" cmd /c exit 0 >/dev/null 2>&1 || true
  fi
  (
    flock 9
    if [ -f "$from/system.reg" ]; then cp -a "$from" "$E2E_STATE/wineprefix"; fi
  ) 9>"$from.lock"
  export GLIMMERAX_WINEPREFIX="$E2E_STATE/wineprefix"
}

# e2e_start_program DIR COMMAND...: runs COMMAND in DIR in the background,
# output to $E2E_LOG.
e2e_start_program() {
  local dir="$1"
  shift
  E2E_LOG="$E2E_STATE/program.log"
  E2E_EXIT_CODE=""
  (cd "$dir" && exec "$@") >"$E2E_LOG" 2>&1 &
  E2E_PROGRAM_PID=$!
}

e2e_program_running() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }

# e2e_find_window REGEX: prints the id of a window whose title matches
# (SDL's message boxes included).
e2e_find_window() { display_find_window "$1"; }

# e2e_wait_window REGEX [TIMEOUT]: prints the id of the first window whose
# title matches.
e2e_wait_window() {
  local pattern="$1" timeout="${2:-$E2E_TIMEOUT}" status=0
  display_wait_window "$pattern" "$timeout" "$E2E_PROGRAM_PID" || status=$?
  case "$status" in
    0) echo "$DISPLAY_WINDOW" ;;
    2) e2e_fail "the program ended before a window matching '$pattern' appeared" ;;
    *) e2e_fail "no window matching '$pattern' within ${timeout}s" ;;
  esac
}

e2e_title() { xdotool getwindowname "$1" 2>/dev/null || true; }

# e2e_wait_title ID REGEX [TIMEOUT]: waits until the title matches (extended
# regular expression) and prints it.
e2e_wait_title() {
  local id="$1" pattern="$2" timeout="${3:-$E2E_TIMEOUT}" title=""
  local deadline=$((SECONDS + timeout))
  while :; do
    title="$(e2e_title "$id")"
    if [[ "$title" =~ $pattern ]]; then
      echo "$title"
      return 0
    fi
    e2e_program_running || e2e_fail "the program ended while waiting for the title /$pattern/ (last: '$title')"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "title never matched /$pattern/ within ${timeout}s (last: '$title')"
    sleep 0.2
  done
}

# The title's GridSize, or nothing before the first timer tick.
e2e_grid_size() {
  local title
  title="$(e2e_title "$1")"
  [[ "$title" =~ GridSize=(-?[0-9]+)$ ]] && echo "${BASH_REMATCH[1]}"
}

e2e_focus() { xdotool windowfocus "$1" 2>/dev/null || true; }

# e2e_keydown ID KEY... / e2e_keyup ID KEY...: real key events through XTEST
# to the focused window (Wine ignores synthetic ones).
e2e_keydown() {
  local id="$1"
  shift
  e2e_focus "$id"
  xdotool keydown "$@"
}

e2e_keyup() {
  local id="$1"
  shift
  e2e_focus "$id"
  xdotool keyup "$@"
}

# e2e_press_until ID KEY REGEX: holds KEY until the title matches, then lets
# go. The program acts once per key-down (auto-repeat is off), so however
# long the hold, this is one press, and it is never lost between frames.
e2e_press_until() {
  local id="$1" key="$2" pattern="$3"
  e2e_keydown "$id" "$key"
  e2e_wait_title "$id" "$pattern" >/dev/null
  e2e_keyup "$id" "$key"
}

# e2e_patch ID FILE [GEOMETRY]: a patch of the window's picture (default: a
# corner of the backdrop, which stands still while the surface turns).
e2e_patch() {
  import -window "$1" -crop "${3:-32x32+8+8}" +repage "$2" 2>/dev/null
}

# e2e_differing_pixels A B: how many pixels of two patches differ.
e2e_differing_pixels() {
  local count
  count="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
  echo "${count%% *}"
}

# e2e_wait_patch ID REFERENCE same|different [TIMEOUT]: polls the patch until
# it equals (or differs from) the reference.
e2e_wait_patch() {
  local id="$1" reference="$2" want="$3" timeout="${4:-$E2E_TIMEOUT}" now count
  now="$E2E_STATE/now.png"
  local deadline=$((SECONDS + timeout))
  while :; do
    if e2e_patch "$id" "$now"; then
      count="$(e2e_differing_pixels "$reference" "$now")"
      if [ "$want" = same ] && [ "$count" = 0 ]; then return 0; fi
      if [ "$want" = different ] && [[ "$count" =~ ^[0-9]+$ ]] && [ "$count" -gt 0 ]; then return 0; fi
    fi
    e2e_program_running || e2e_fail "the program ended while waiting for the picture to be $want"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the picture was never $want within ${timeout}s (last difference: $count pixels)"
    sleep 0.2
  done
}

# e2e_close_request ID: the close button's request, WM_DELETE_WINDOW.
e2e_close_request() {
  local helper
  helper="$(e2e_close_helper)" || exit 1
  "$helper" "$1" || e2e_fail "could not send the close request"
}

# e2e_wait_exit [TIMEOUT]: waits for the program to end; sets E2E_EXIT_CODE.
e2e_wait_exit() {
  local timeout="${1:-$E2E_TIMEOUT}"
  local deadline=$((SECONDS + timeout))
  while e2e_program_running; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the program did not end within ${timeout}s"
    sleep 0.2
  done
  local code=0
  wait "$E2E_PROGRAM_PID" || code=$?
  E2E_EXIT_CODE="$code"
  E2E_PROGRAM_PID=""
}

# e2e_expect_box_text TEXT: the message-box text shows in the program's
# output, either as Wine's msgbox trace prints it (quotes escaped) or as is.
e2e_expect_box_text() {
  local text="$1" escaped="${1//\"/\\\"}"
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while ! grep -qF -- "$escaped" "$E2E_LOG" && ! grep -qF -- "$text" "$E2E_LOG"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the box text '$text' never showed in the program's output"
    sleep 0.2
  done
}

# e2e_dismiss_box ID: OK on a message box.
e2e_dismiss_box() {
  e2e_focus "$1"
  xdotool key Return
}

# e2e_rss_kib PID: resident set size in KiB.
e2e_rss_kib() { ps -o rss= -p "$1" 2>/dev/null | tr -d ' '; }
