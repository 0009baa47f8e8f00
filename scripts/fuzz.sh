#!/usr/bin/env bash
# Long fuzzing campaigns, outside the test command: the libFuzzer targets
# (the BMP reader, the picture reader on PNG, JPEG and BMP, and the window
# procedure with the option keys), each for
# SECONDS, in parallel worker processes. Afterwards the inputs that add
# coverage to the committed seeds are merged into them (so the seeds stay a
# small set that covers everything found), and for each target the
# executions, speed, coverage and crashes are printed.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 600 s, every target)
#
#   FUZZ_WORKERS  worker processes per target (default 3)
#   FUZZ_MERGE=0  leave the committed seeds alone
#
# Work corpora, logs and crash inputs stay in build/sanitize/fuzz/<target>/,
# and later runs start from them. A crash input is kept there as crash-*;
# replay it with build/sanitize/bin/<target> FILE. Installs what is missing
# first (the fuzz profile of scripts/install-deps.sh: clang and its
# sanitizer runtimes, no Wine).
set -euo pipefail
source "$(dirname "$0")/lib/args.sh"

SECONDS_PER_TARGET=600
TARGETS=()
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  [[ "$1" =~ ^[1-9][0-9]*$ ]] || args_fail "SECONDS takes a whole number above 0, not '$1'"
  SECONDS_PER_TARGET="$1"
  shift
fi
for ARG in "$@"; do
  case "$ARG" in
    -h | --help) args_usage; exit 0 ;;
    bmp_fuzzer | picture_fuzzer | window_fuzzer) TARGETS+=("$ARG") ;;
    -*) args_fail "unknown option: $ARG" ;;
    *) args_fail "unknown target: $ARG (bmp_fuzzer, picture_fuzzer, window_fuzzer)" ;;
  esac
done
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
[ "${#TARGETS[@]}" -gt 0 ] || TARGETS=(bmp_fuzzer picture_fuzzer window_fuzzer)
WORKERS="${FUZZ_WORKERS:-3}"
MERGE="${FUZZ_MERGE:-1}"

scripts/install-deps.sh --fuzz
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target "${TARGETS[@]}"

seeds_of() {
  case "$1" in
    bmp_fuzzer) echo "$ROOT/tests/fuzz/corpus" ;;
    picture_fuzzer) echo "$ROOT/tests/fuzz/picture_corpus" ;;
    window_fuzzer) echo "$ROOT/tests/fuzz/window_corpus" ;;
    *) echo "unknown target $1" >&2; exit 2 ;;
  esac
}

options_of() {
  case "$1" in
    bmp_fuzzer) echo "-dict=$ROOT/tests/fuzz/bmp.dict" ;;
    picture_fuzzer) echo "-dict=$ROOT/tests/fuzz/picture.dict" ;;
    *) echo "" ;;
  esac
}

SUMMARY=()
for TARGET in "${TARGETS[@]}"; do
  BIN="$ROOT/build/sanitize/bin/$TARGET"
  SEEDS="$(seeds_of "$TARGET")"
  WORK="$ROOT/build/sanitize/fuzz/$TARGET"
  mkdir -p "$WORK/corpus" "$WORK/artifacts"
  LOG="$WORK/campaign.log"
  echo "=== $TARGET: ${SECONDS_PER_TARGET}s, $WORKERS workers (log: $LOG)"
  CRASHES_BEFORE="$(find "$WORK/artifacts" -name 'crash-*' | wc -l)"
  # -fork keeps going past a crash with -ignore_crashes, so the campaign
  # counts them all; each is saved under artifacts/.
  # shellcheck disable=SC2046
  (cd "$WORK" && "$BIN" -fork="$WORKERS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$WORK/artifacts/" $(options_of "$TARGET") \
      "$WORK/corpus" "$SEEDS") >"$LOG" 2>&1 || true
  # The fork driver's last status line: "#EXECS: cov: C ft: F corp: N exec/s E
  # oom/timeout/crash: O/T/X time: Ts ..."; its exec/s is the last job's, so
  # the speed printed is the whole run's: executions over time.
  LAST="$(grep -E '^#[0-9]+: cov:' "$LOG" | tail -n1 || true)"
  EXECS="$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$LAST")"
  COV="$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$LAST")"
  FT="$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$LAST")"
  TIME="$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$LAST")"
  RATE="?"
  if [ -n "$EXECS" ] && [ -n "$TIME" ] && [ "$TIME" -gt 0 ]; then RATE=$((EXECS / TIME)); fi
  FAULTS="$(sed -nE 's/.* oom\/timeout\/crash: ([0-9]+\/[0-9]+\/[0-9]+).*/\1/p' <<<"$LAST")"
  CRASHES_NOW="$(find "$WORK/artifacts" -name 'crash-*' | wc -l)"

  ADDED=0
  if [ "$MERGE" = 1 ]; then
    # Into the committed seeds go only the inputs that reach code they do
    # not: edges, not hit counts, which would bring in hundreds of files.
    # libFuzzer names the new ones by their hash.
    BEFORE="$(find "$SEEDS" -type f | wc -l)"
    "$BIN" -merge=1 -use_counters=0 -rss_limit_mb=2048 -artifact_prefix="$WORK/artifacts/" "$SEEDS" "$WORK/corpus" \
      >"$WORK/merge.log" 2>&1 || { echo "merge failed, see $WORK/merge.log" >&2; exit 1; }
    ADDED=$(( $(find "$SEEDS" -type f | wc -l) - BEFORE ))
  fi
  LINE="$TARGET: executions ${EXECS:-?} in ${TIME:-?}s, exec/s $RATE, coverage ${COV:-?} edges / ${FT:-?} features"
  LINE+=", oom/timeout/crash ${FAULTS:-?}, new crash files $((CRASHES_NOW - CRASHES_BEFORE))"
  LINE+=", seeds added $ADDED"
  echo "$LINE"
  SUMMARY+=("$LINE")
done

echo "=== Summary"
printf '%s\n' "${SUMMARY[@]}"
