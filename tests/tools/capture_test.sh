#!/usr/bin/env bash
# The capture tool from outside: the same time and size give the same bytes,
# twice over, for a frame and for a loop; a video holds 60 frames a second;
# bad input is refused with a message.
#   capture_test.sh CAPTURE_TOOL
set -euo pipefail
CAPTURE="$1"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-capture.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

"$CAPTURE" --size 320x240 --time 4321 "$WORK/a.png"
"$CAPTURE" --size 320x240 --time 4321 "$WORK/b.png"
cmp -s "$WORK/a.png" "$WORK/b.png" || fail "two frames at the same time and size differ"
"$CAPTURE" --size 320x240 --time 4338 "$WORK/c.png"
if cmp -s "$WORK/a.png" "$WORK/c.png"; then fail "frames 17 ms apart are the same"; fi
[ "$(identify -format '%wx%h' "$WORK/a.png")" = 320x240 ] || fail "the frame is not 320x240"

# Option keys: W changes the look, W twice gives it back, bit for bit.
"$CAPTURE" --size 320x240 --time 4321 --keys W "$WORK/w.png"
"$CAPTURE" --size 320x240 --time 4321 --keys WW "$WORK/ww.png"
if cmp -s "$WORK/a.png" "$WORK/w.png"; then fail "--keys W gives the filled look"; fi
cmp -s "$WORK/a.png" "$WORK/ww.png" || fail "--keys WW does not give the filled look back"

"$CAPTURE" --size 160x120 --seconds 1 "$WORK/a.webp"
"$CAPTURE" --size 160x120 --seconds 1 "$WORK/b.webp"
cmp -s "$WORK/a.webp" "$WORK/b.webp" || fail "two loops of the same length and size differ"

"$CAPTURE" --size 160x120 --seconds 1 "$WORK/a.webm"
PROBE="$(ffprobe -v error -count_frames -select_streams v:0 \
  -show_entries stream=width,height,r_frame_rate,nb_read_frames -of default=nw=1 "$WORK/a.webm")"
for WANT in width=160 height=120 r_frame_rate=60/1 nb_read_frames=60; do
  grep -qx "$WANT" <<<"$PROBE" || fail "the video lacks $WANT: $(tr '\n' ' ' <<<"$PROBE")"
done

CODE=0
"$CAPTURE" --pictures "$WORK" "$WORK/none.png" 2>"$WORK/err" || CODE=$?
[ "$CODE" = 1 ] && grep -q "chrome.bmp" "$WORK/err" || fail "missing pictures: exit $CODE, '$(cat "$WORK/err")'"
for BAD in "--size 0x10 x.png" "--grid 51 x.png" "x.bmp" "--time x.png" "--keys Q x.png"; do
  CODE=0
  # shellcheck disable=SC2086
  "$CAPTURE" $BAD 2>/dev/null || CODE=$?
  [ "$CODE" = 2 ] || fail "'$BAD' gave exit $CODE, expected 2"
done

[ "$FAILED" = 0 ] || exit 1
echo "PASS: the capture tool is reproducible and refuses bad input"
