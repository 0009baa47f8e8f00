#!/usr/bin/env bash
# Soak run of the Windows program under Wine (not part of the test command):
# GridSize raised to 50, then a storm of option keys for a while, the
# resident memory of the program sampled throughout; it must keep running,
# its memory must stay flat, and Escape must end it with exit code 0.
#
#   scripts/soak.sh [BUILD_DIR] [SECONDS]     defaults: build/cross 600
#
# Prints the samples and a summary; exits non-zero on any failure. Installs
# and builds nothing: it needs the cross build (scripts/test.sh or
# cmake --preset cross && cmake --build --preset cross), Wine, Xvfb and
# xdotool (scripts/install-deps.sh --wine --headless).
#
#   SOAK_ALLOWED_GROWTH_KIB  memory growth allowed after the warm-up (default 8192)
#   SOAK_WARMUP              seconds of warm-up (default 60)
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/lib/args.sh"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
POSITIONAL=()
for ARG in "$@"; do
  case "$ARG" in
    -h | --help) args_usage; exit 0 ;;
    -*) args_fail "unknown option: $ARG" ;;
    *) POSITIONAL+=("$ARG") ;;
  esac
done
[ "${#POSITIONAL[@]}" -le 2 ] || args_fail "too many arguments: ${POSITIONAL[*]:2}"
BUILD_ARG="${POSITIONAL[0]:-$ROOT/build/cross}"
DURATION="${POSITIONAL[1]:-600}"
[[ "$DURATION" =~ ^[1-9][0-9]*$ ]] || args_fail "SECONDS takes a whole number above 0, not '$DURATION'"
[ -d "$BUILD_ARG" ] || args_fail "no build folder $BUILD_ARG"
BUILD="$(cd "$BUILD_ARG" && pwd)"
# Growth allowed between the first sample after the warm-up (the first
# minute: Wine and the GL driver settle in) and the last, in KiB: the
# storm rebuilds the lattice and switches looks thousands of times, and none
# of that allocates, so anything past noise is a leak.
ALLOWED_GROWTH_KIB="${SOAK_ALLOWED_GROWTH_KIB:-8192}"

source "$ROOT/tests/e2e/e2e_lib.sh"
E2E_TIMEOUT=120

[ -x "$BUILD/bin/glimmerax.exe" ] || { echo "no $BUILD/bin/glimmerax.exe: build the cross configuration first" >&2; exit 2; }

e2e_init
e2e_start_display
export WINEDEBUG=-all
export GLIMMERAX_WINEPREFIX="$E2E_STATE/wineprefix"
if [ -f "$BUILD/wineprefix/system.reg" ]; then cp -a "$BUILD/wineprefix" "$GLIMMERAX_WINEPREFIX"; fi
mkdir -p "$E2E_STATE/run"
cp "$BUILD/bin/chrome.bmp" "$BUILD/bin/background.bmp" "$E2E_STATE/run/"
e2e_start_program "$E2E_STATE/run" "$BUILD/wine-run.sh" "$BUILD/bin/glimmerax.exe"

ID="$(e2e_wait_window '^Glimmerax by Tessevan' 240)"
e2e_wait_title "$ID" 'FPS\]     GridSize=25$' >/dev/null
for SIZE in $(seq 26 50); do e2e_press_until "$ID" KP_Add "GridSize=$SIZE\$"; done
e2e_note "at GridSize 50: $(e2e_title "$ID")"

SAMPLES="$E2E_STATE/rss.txt"
: >"$SAMPLES"
START=$SECONDS
NEXT_SAMPLE=$SECONDS
NEXT_STEP=$SECONDS
PRESSES=0
RATES=()
e2e_focus "$ID"
while [ $((SECONDS - START)) -lt "$DURATION" ]; do
  e2e_program_running || e2e_fail "the program ended during the storm"
  if [ "$SECONDS" -ge "$NEXT_SAMPLE" ]; then
    RSS="$(e2e_rss_kib "$E2E_PROGRAM_PID")"
    TITLE="$(e2e_title "$ID")"
    echo "$((SECONDS - START)) $RSS $TITLE" | tee -a "$SAMPLES" >&2
    [[ "$TITLE" =~ \[([0-9]+)\ FPS\] ]] && RATES+=("${BASH_REMATCH[1]}")
    NEXT_SAMPLE=$((SECONDS + 10))
  fi
  # Quick taps of the look keys (some land between two frames and do
  # nothing, as they should) and of keypad plus at its bound; now and then
  # a keypad minus and plus, each held until the title shows it acted.
  e2e_focus "$ID"
  xdotool key --delay 5 e s w e w s KP_Add
  PRESSES=$((PRESSES + 7))
  if [ "$SECONDS" -ge "$NEXT_STEP" ]; then
    e2e_press_until "$ID" KP_Subtract 'GridSize=49$'
    e2e_press_until "$ID" KP_Add 'GridSize=50$'
    PRESSES=$((PRESSES + 2))
    NEXT_STEP=$((SECONDS + 5))
  fi
done

# The storm must have left the lattice where it was: a last keypad minus
# shows 49 only if plus never went past 50 and minus never acted alone.
e2e_wait_title "$ID" 'GridSize=50$' >/dev/null
e2e_press_until "$ID" KP_Subtract 'GridSize=49$'
display_hold_escape "$ID" "$E2E_PROGRAM_PID" "$E2E_TIMEOUT" || e2e_fail "the program did not end on Escape"
e2e_wait_exit

WARM="${SOAK_WARMUP:-60}"
FIRST="$(awk -v w="$WARM" '$1>=w {print $2; exit}' "$SAMPLES")"
[ -n "$FIRST" ] || FIRST="$(awk 'END {print $2}' "$SAMPLES")"
START_RSS="$(awk 'NR==1 {print $2}' "$SAMPLES")"
LAST="$(awk 'END {print $2}' "$SAMPLES")"
MAX="$(awk 'BEGIN {m=0} $2>m {m=$2} END {print m}' "$SAMPLES")"
MIN="$(awk 'NR==1 {m=$2} $2<m {m=$2} END {print m}' "$SAMPLES")"
COUNT="$(wc -l <"$SAMPLES")"
HALF="$(awk -v h="$((DURATION / 2))" '$1>=h {print $2; exit}' "$SAMPLES")"
[ -n "$HALF" ] || HALF="$LAST"
MINRATE="$(printf '%s\n' "${RATES[@]}" | sort -n | head -n1)"
MAXRATE="$(printf '%s\n' "${RATES[@]}" | sort -n | tail -n1)"
echo "soak: ${DURATION}s at GridSize 50, about $PRESSES key events, $COUNT samples"
echo "soak: resident KiB at the start $START_RSS; after ${WARM}s $FIRST; min $MIN, max $MAX, last $LAST (growth after warm-up $((LAST - FIRST)), over the second half $((LAST - HALF)))"
echo "soak: title rate ${MINRATE}..${MAXRATE} FPS; exit code $E2E_EXIT_CODE"
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Escape, expected 0"
[ $((LAST - FIRST)) -le "$ALLOWED_GROWTH_KIB" ] || e2e_fail "memory grew by $((LAST - FIRST)) KiB"
echo "soak: PASS"
