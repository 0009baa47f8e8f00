#!/usr/bin/env bash
# The capture tool from outside: the same time and size give the same bytes,
# twice over, for a frame and for a loop; a video holds 60 frames a second;
# a GIF loop is made; a PNG is compressed; a relative OUTPUT is the caller's;
# --wide reaches the sides of a wide picture;
# --help answers; bad input is refused with one line naming the argument.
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

# The wide view: on a 16:9 picture the program's view leaves black columns
# at the sides, --wide reaches them; on 4:3 the two are the same bytes.
"$CAPTURE" --size 320x180 --time 4321 "$WORK/narrow.png"
"$CAPTURE" --size 320x180 --time 4321 --wide "$WORK/wide.png"
"$CAPTURE" --size 320x240 --time 4321 --wide "$WORK/wide43.png"
edge() { convert "$1" -crop "1x180+$2+0" +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:; }
[ "$(edge "$WORK/narrow.png" 0)" = 0 ] || fail "the program's view on 16:9 has no black column at the left"
for X in 0 319; do
  [ "$(edge "$WORK/wide.png" "$X")" != 0 ] || fail "--wide leaves a black column at x=$X"
done
cmp -s "$WORK/a.png" "$WORK/wide43.png" || fail "--wide changes a 4:3 picture"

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

# The filter graph of a GIF is one argument to ffmpeg, not shell syntax.
"$CAPTURE" --size 160x120 --seconds 1 "$WORK/a.gif" || fail "no GIF loop"
[ "$(head -c 6 "$WORK/a.gif" 2>/dev/null)" = GIF89a ] || fail "a.gif is no GIF"
FRAMES="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$WORK/a.gif" || true)"
[ "$FRAMES" = 60 ] || fail "the GIF loop holds $FRAMES frames, expected 60"

# Compressed: a stored 320x240 RGBA frame takes over 300 KB.
SIZE="$(stat -c %s "$WORK/a.png")"
[ "$SIZE" -lt 150000 ] || fail "a 320x240 frame takes $SIZE bytes: not compressed"

# A loop may start later: its first frame is the single frame at that time.
"$CAPTURE" --size 320x240 --time 4321 --seconds 1 - >"$WORK/loop.rgb"
head -c $((320 * 240 * 3)) "$WORK/loop.rgb" >"$WORK/first.rgb"
ffmpeg -v error -i "$WORK/a.png" -f rawvideo -pix_fmt rgb24 - >"$WORK/single.rgb"
cmp -s "$WORK/first.rgb" "$WORK/single.rgb" || fail "a loop from --time 4321 does not start with the frame at 4321"

mkdir "$WORK/caller"
(cd "$WORK/caller" && "$CAPTURE" --size 32x24 rel.png) || fail "no frame at a relative path"
[ -s "$WORK/caller/rel.png" ] || fail "a relative OUTPUT was not taken from the caller's folder"

"$CAPTURE" --help >"$WORK/help" 2>&1 || fail "--help exited non-zero"
grep -q '^usage: glimmerax_capture' "$WORK/help" || fail "--help printed no usage"

CODE=0
"$CAPTURE" --pictures "$WORK" "$WORK/none.png" 2>"$WORK/err" || CODE=$?
[ "$CODE" = 1 ] && grep -q "chrome.bmp" "$WORK/err" || fail "missing pictures: exit $CODE, '$(cat "$WORK/err")'"
# Each: the arguments, and what the one line must name.
while IFS='|' read -r BAD NAMED; do
  CODE=0
  # shellcheck disable=SC2086
  "$CAPTURE" $BAD 2>"$WORK/err" >/dev/null || CODE=$?
  [ "$CODE" = 2 ] || fail "'$BAD' gave exit $CODE, expected 2"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "'$BAD' printed $(wc -l <"$WORK/err") lines, expected one: $(cat "$WORK/err")"
  grep -qF -- "$NAMED" "$WORK/err" || fail "'$BAD' did not name $NAMED: $(cat "$WORK/err")"
done <<'CASES'
--size 0x10 x.png|--size
--size 10 x.png|--size
--grid 51 x.png|--grid
--seconds 0 x.webp|--seconds
--time -1 x.png|--time
--time x.png|--time
--time 2147483000 --seconds 5 x.webp|--time
x.bmp|x.bmp
--colour 3 x.png|--colour
--frames 0 x.webp|--frames
x.png y.png|y.png
x.png --size|--size
--pictures|--pictures
--keys Q x.png|--keys
|OUTPUT
CASES

[ "$FAILED" = 0 ] || exit 1
echo "PASS: the capture tool is reproducible and refuses bad input"
