#!/usr/bin/env bash
# The XScreenSaver mode's CPU at its defaults against two of XScreenSaver's
# own GL modes at theirs, lavalite and gears: each draws on the root window
# of one 800 x 600 virtual screen, as the daemon has them draw, for SECONDS
# after a start of two, in ROUNDS rounds that alternate the order. It
# prints each run's CPU seconds a second (from /proc, all threads) and the
# ratios of the means, ours over theirs. Installs what is missing first
# (the saver-bench profile) and builds in build/bench-saver.
#
#   scripts/bench-saver.sh [--seconds N] [--rounds N] [--delay USEC]
#
#   --seconds N   seconds measured a run (default 20)
#   --rounds N    rounds of the three (default 3)
#   --delay USEC  our mode's --delay, to weigh another pacing (default: its default)
set -euo pipefail
source "$(dirname "$0")/lib/args.sh"
SECONDS_A_RUN=20
ROUNDS=3
OURS_OPTIONS=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) args_usage; exit 0 ;;
    --seconds | --rounds)
      args_need "$1" $# "${2-}"
      [[ "$2" =~ ^[1-9][0-9]*$ ]] || args_fail "$1 takes a whole number above 0, not $2"
      if [ "$1" = --seconds ]; then SECONDS_A_RUN="$2"; else ROUNDS="$2"; fi
      shift 2 ;;
    --delay)
      args_need "$1" $# "${2-}"
      [[ "$2" =~ ^[0-9]+$ ]] || args_fail "--delay takes microseconds, not $2"
      OURS_OPTIONS=(--delay "$2")
      shift 2 ;;
    *) args_fail "unknown option: $1" ;;
  esac
done
cd "$(dirname "$0")/.."

scripts/install-deps.sh --saver-bench
source scripts/lib/display.sh

BUILD=build/bench-saver
cmake --preset run -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target glimmerax-saver glimmerax_textures -- -j"$(nproc)"
OURS="$BUILD/bin/glimmerax-saver"
HACKS=/usr/libexec/xscreensaver
for HACK in lavalite gears; do
  [ -x "$HACKS/$HACK" ] || { echo "bench-saver.sh: no $HACKS/$HACK (package xscreensaver-gl)" >&2; exit 1; }
done

STATE="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-bench-saver.XXXXXX")"
MODE_PID=""
cleanup() {
  if [ -n "$MODE_PID" ]; then kill "$MODE_PID" 2>/dev/null || true; wait "$MODE_PID" 2>/dev/null || true; fi
  display_stop
  rm -rf "$STATE"
}
trap cleanup EXIT
# The later -screen 0 stands in for display.sh's own.
display_start "$STATE" -screen 0 800x600x24 || exit 1
unset XSCREENSAVER_WINDOW WAYLAND_DISPLAY
TICKS="$(getconf CLK_TCK)"

# cpu PID: the process's user and system ticks, all its threads.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# run NAME COMMAND...: the CPU seconds a second of one run, on stdout.
run() {
  local name="$1" before after
  shift
  "$@" >"$STATE/$name.log" 2>&1 &
  MODE_PID=$!
  sleep 2
  kill -0 "$MODE_PID" 2>/dev/null || { echo "bench-saver.sh: $name ended: $(tail -n 3 "$STATE/$name.log")" >&2; exit 1; }
  before="$(cpu "$MODE_PID")"
  sleep "$SECONDS_A_RUN"
  after="$(cpu "$MODE_PID")"
  kill -TERM "$MODE_PID"
  wait "$MODE_PID" 2>/dev/null || true
  MODE_PID=""
  awk -v t=$((after - before)) -v hz="$TICKS" -v s="$SECONDS_A_RUN" 'BEGIN { printf "%.3f\n", t / hz / s }'
}

NAMES=(glimmerax-saver lavalite gears)
declare -A TOTAL=([glimmerax-saver]=0 [lavalite]=0 [gears]=0)
printf '%-6s %-16s %s\n' round mode 'CPU-s/s'
for ((ROUND = 0; ROUND < ROUNDS; ROUND++)); do
  for ((I = 0; I < 3; I++)); do
    NAME="${NAMES[$(((I + ROUND) % 3))]}"
    if [ "$NAME" = glimmerax-saver ]; then
      USED="$(run "$NAME" "$OURS" --root "${OURS_OPTIONS[@]}")"
    else
      USED="$(run "$NAME" "$HACKS/$NAME" -root)"
    fi
    TOTAL[$NAME]="$(awk -v a="${TOTAL[$NAME]}" -v b="$USED" 'BEGIN { print a + b }')"
    printf '%-6s %-16s %s\n' "$((ROUND + 1))" "$NAME" "$USED"
  done
done
for NAME in "${NAMES[@]}"; do
  printf 'mean %-16s %.3f CPU-s/s\n' "$NAME" "$(awk -v t="${TOTAL[$NAME]}" -v r="$ROUNDS" 'BEGIN { print t / r }')"
done
for OTHER in lavalite gears; do
  awk -v o="${TOTAL[glimmerax-saver]}" -v t="${TOTAL[$OTHER]}" -v n="$OTHER" -v a="${OURS_OPTIONS[*]:-defaults}" \
    'BEGIN { if (t > 0) printf "ratio glimmerax-saver (%s) / %s (defaults): %.2f\n", a, n, o / t }'
done
