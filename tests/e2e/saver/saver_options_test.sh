#!/usr/bin/env bash
# The XScreenSaver mode's options and manners from outside, on a virtual
# display of its own: each option changes what is drawn or how fast, the
# default pacing holds the rate to 20 a second and the CPU well under the
# unpaced program's, a parent destroyed at any moment of start-up ends the
# mode with 0, a wide screen is covered to its edges, the stock modes'
# options do what theirs do, each run opens elsewhere unless pinned, a bad
# option is named, no display is said, a signal is taken within a nap.
#
#   saver_options_test.sh CASE PROGRAM PICTURES_DIR X11_PARENT GLIMMERAX
#
# Cases: looks grid fps delay pacing parent-gone wide missing-window
#        conventions opening bad-option no-display signal pictures
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_parent_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/saver_frames_lib.sh"

CASE="$1"
PROGRAM="$2"
PICTURES="$3"
X11_PARENT="$4"
GLIMMERAX="$(realpath "$5")"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW

e2e_init
if [ "$CASE" = wide ]; then
  # A later -screen 0 stands in for the 4:3 one: a 16:9 screen.
  display_start "$E2E_STATE" -screen 0 1280x720x24 || e2e_fail "no virtual display"
else
  e2e_start_display
fi
OTHER_PID=""
stop_other() {
  if [ -n "$OTHER_PID" ]; then
    kill "$OTHER_PID" 2>/dev/null || true
    wait "$OTHER_PID" 2>/dev/null || true
    OTHER_PID=""
  fi
}
# The test's own status goes on to e2e_cleanup, whatever stopping the rest returns.
trap 'status=$?; set +e; stop_other; stop_parent; (exit "$status"); e2e_cleanup' EXIT

saver_install_mode "$PROGRAM" "$PICTURES"

# wait_file FILE: waits until the mode has written FILE.
wait_file() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while [ ! -s "$1" ]; do
    e2e_program_running || e2e_fail "the mode ended before writing $(basename "$1")"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no $(basename "$1") within ${E2E_TIMEOUT}s"
    sleep 0.2
  done
}

# snapshot NAME OPTIONS...: the tenth frame of the mode in a 320 x 240 parent
# with these options, as NAME.ppm; the mode is ended with SIGTERM after.
snapshot() {
  local name="$1"
  shift
  start_parent 320 240
  GLIMMERAX_SAVER_SNAPSHOT="$E2E_STATE/$name.ppm" e2e_start_program / "$MODE" --window-id "$PARENT_ID" "$@"
  wait_file "$E2E_STATE/$name.ppm"
  kill -TERM "$E2E_PROGRAM_PID"
  e2e_wait_exit 10
  [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "$name: exit code $E2E_EXIT_CODE after SIGTERM"
  stop_parent
}

# stat FILE GEOMETRY FX: an ImageMagick statistic of a patch, 0 to 1.
stat_of() { convert "$1" -crop "$2" +repage -colorspace Gray -format "$3" info:; }
# lit FILE: the share of pixels that are not black.
lit() { convert "$1" -colorspace Gray -threshold 2% -format '%[fx:mean]' info:; }
more() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# rmse A B: how far two pictures are apart, 0 to 1 (compare ends with 1 when they differ).
rmse() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'; }

# frames_rate FILE: frames a second over the ticks in FILE, from the first to the last.
frames_rate() {
  awk 'NR == 1 { first = $1 } { last = $1; n = NR } END { if (n < 2 || last == first) print 0; else printf "%.2f\n", (n - 1) * 1000 / (last - first) }' "$1"
}

# cpu_ticks PID: user and system time of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

case "$CASE" in
  looks)
    # The backdrop's corner: textured in chrome, one flat colour without the
    # texture (shaded, flat), black around its outline in wireframe. The
    # looks are compared on one opening, the program's, since where the
    # surface stands decides how many edges it shows.
    for LOOK in chrome shaded flat wireframe; do snapshot "$LOOK" --look "$LOOK" --opening 0; done
    CORNER=40x40+4+4
    more "$(stat_of "$E2E_STATE/chrome.ppm" "$CORNER" '%[fx:standard_deviation]')" 0.004 ||
      e2e_fail "chrome: the backdrop is not textured"
    for LOOK in shaded flat; do
      more 0.002 "$(stat_of "$E2E_STATE/$LOOK.ppm" "$CORNER" '%[fx:standard_deviation]')" ||
        e2e_fail "$LOOK: the backdrop is still textured"
      more "$(stat_of "$E2E_STATE/$LOOK.ppm" "$CORNER" '%[fx:mean]')" 0.05 || e2e_fail "$LOOK: no backdrop"
    done
    more 0.3 "$(lit "$E2E_STATE/wireframe.ppm")" || e2e_fail "wireframe: the picture is filled"
    more "$(lit "$E2E_STATE/chrome.ppm")" 0.9 || e2e_fail "chrome: the picture is not filled"
    # Flat gives a triangle's third corner its second's colour: the surface
    # is faceted, so the shaded one is smoother (fewer edges inside it).
    SURFACE=120x120+100+60
    EDGES_SHADED="$(convert "$E2E_STATE/shaded.ppm" -crop "$SURFACE" +repage -colorspace Gray -edge 1 -format '%[fx:mean]' info:)"
    EDGES_FLAT="$(convert "$E2E_STATE/flat.ppm" -crop "$SURFACE" +repage -colorspace Gray -edge 1 -format '%[fx:mean]' info:)"
    e2e_note "edges: shaded $EDGES_SHADED, flat $EDGES_FLAT"
    more "$EDGES_FLAT" "$EDGES_SHADED" || e2e_fail "flat ($EDGES_FLAT) no more faceted than shaded ($EDGES_SHADED)"
    ;;
  grid)
    # In outlines, a finer lattice is many more edges.
    snapshot coarse --look wireframe --grid 5 --opening 0
    snapshot fine --look wireframe --grid 50 --opening 0
    COARSE="$(lit "$E2E_STATE/coarse.ppm")" FINE="$(lit "$E2E_STATE/fine.ppm")"
    e2e_note "lit: grid 5 $COARSE, grid 50 $FINE"
    more "$FINE" "$(awk -v c="$COARSE" 'BEGIN { print 2 * c }')" || e2e_fail "grid 50 ($FINE) not finer than grid 5 ($COARSE)"
    ;;
  fps)
    snapshot plain
    snapshot rate --fps
    YELLOW='(r>0.8 && g>0.8 && b<0.3) ? 1 : 0'
    PLAIN="$(convert "$E2E_STATE/plain.ppm" -crop 100x24+0+216 +repage -fx "$YELLOW" -format '%[fx:mean]' info:)"
    RATE="$(convert "$E2E_STATE/rate.ppm" -crop 100x24+0+216 +repage -fx "$YELLOW" -format '%[fx:mean]' info:)"
    more "$RATE" 0.02 || e2e_fail "no rate drawn with --fps (yellow $RATE)"
    more 0.005 "$PLAIN" || e2e_fail "a rate drawn without --fps (yellow $PLAIN)"
    ;;
  delay)
    # --delay 100000: ten frames a second at most, from the frame hook.
    start_parent 160 120
    GLIMMERAX_SAVER_FRAMES="$E2E_STATE/frames" e2e_start_program / "$MODE" --window-id "$PARENT_ID" --grid 5 --delay 100000
    saver_wait_frames "$E2E_STATE/frames" 31
    RATE="$(frames_rate "$E2E_STATE/frames")"
    e2e_note "--delay 100000: $RATE frames a second"
    more 10.05 "$RATE" || e2e_fail "--delay 100000 drew $RATE frames a second"
    kill -TERM "$E2E_PROGRAM_PID"
    e2e_wait_exit 10
    ;;
  pacing)
    # The default pacing beside the unpaced program (the mode in a parent
    # window, where focus does not end it), over the same ten seconds: at
    # most 20 frames a second, and under half the CPU time (how it weighs
    # against the stock modes is scripts/bench-saver.sh's to measure). The parent is a
    # quarter of the program's 800 x 600, so that a loaded machine, which
    # takes CPU from the program but not from a paced mode, cannot bring the
    # two together; unpaced, the mode would still spin as the program does.
    (cd "$PICTURES" && exec "$GLIMMERAX") >"$E2E_STATE/program.out" 2>&1 &
    OTHER_PID=$!
    display_wait_window '^Glimmerax by' "$E2E_TIMEOUT" "$OTHER_PID" || e2e_fail "the program's window never came"
    start_parent 400 300
    GLIMMERAX_SAVER_FRAMES="$E2E_STATE/frames" e2e_start_program / "$MODE" --window-id "$PARENT_ID"
    saver_wait_frames "$E2E_STATE/frames" 30
    SKIP="$(wc -l <"$E2E_STATE/frames")"
    SAVER_BEFORE="$(cpu_ticks "$E2E_PROGRAM_PID")" PROGRAM_BEFORE="$(cpu_ticks "$OTHER_PID")"
    START=$SECONDS
    while [ $((SECONDS - START)) -lt 10 ]; do
      e2e_program_running || e2e_fail "the mode ended"
      kill -0 "$OTHER_PID" 2>/dev/null || e2e_fail "the program ended"
      sleep 1
    done
    SAVER_CPU=$(($(cpu_ticks "$E2E_PROGRAM_PID") - SAVER_BEFORE))
    PROGRAM_CPU=$(($(cpu_ticks "$OTHER_PID") - PROGRAM_BEFORE))
    tail -n +"$((SKIP + 1))" "$E2E_STATE/frames" >"$E2E_STATE/measured"
    RATE="$(frames_rate "$E2E_STATE/measured")"
    e2e_note "paced saver: $RATE frames a second, CPU $SAVER_CPU ticks; unpaced program: $PROGRAM_CPU ticks" \
      "(ratio $(awk -v s="$SAVER_CPU" -v p="$PROGRAM_CPU" 'BEGIN { if (p > 0) printf "%.3f", s / p; else print "-" }'))"
    more 20.5 "$RATE" || e2e_fail "the paced mode drew $RATE frames a second"
    [ $((SAVER_CPU * 2)) -lt "$PROGRAM_CPU" ] || e2e_fail "the paced mode used $SAVER_CPU ticks, the program $PROGRAM_CPU"
    kill -TERM "$E2E_PROGRAM_PID"
    e2e_wait_exit 10
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after SIGTERM"
    ;;
  parent-gone)
    # As XScreenSaver runs a mode: --root on $XSCREENSAVER_WINDOW; the parent
    # destroyed at a random moment of its start-up (the first frame comes
    # some 160 ms after the start here), twenty times.
    for TRY in $(seq 1 20); do
      start_parent 320 240
      MOMENT="$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", r % 300 / 1000 }')"
      XSCREENSAVER_WINDOW="$PARENT_ID" e2e_start_program / "$MODE" --root
      sleep "$MOMENT"
      stop_parent
      e2e_wait_exit 30
      [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "try $TRY: parent gone after ${MOMENT}s, exit code $E2E_EXIT_CODE"
    done
    ;;
  wide)
    # --root on a 16:9 screen: the backdrop reaches both edges.
    GLIMMERAX_SAVER_SNAPSHOT="$E2E_STATE/wide.ppm" e2e_start_program / "$MODE" --root
    wait_file "$E2E_STATE/wide.ppm"
    [ "$(identify -format '%wx%h' "$E2E_STATE/wide.ppm")" = 1280x720 ] || e2e_fail "not the whole screen"
    for COLUMN in 0 1279; do
      DARKEST="$(convert "$E2E_STATE/wide.ppm" -crop "1x720+$COLUMN+0" +repage -colorspace Gray -format '%[fx:minima]' info:)"
      more "$DARKEST" 0.01 || e2e_fail "column $COLUMN has black (darkest $DARKEST)"
    done
    kill -TERM "$E2E_PROGRAM_PID"
    e2e_wait_exit 10
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after SIGTERM"
    ;;
  missing-window)
    start_parent 64 64
    GONE="$PARENT_ID"
    stop_parent
    e2e_start_program / "$MODE" --window-id "$GONE"
    e2e_wait_exit 30
    [ "$E2E_EXIT_CODE" = 2 ] || e2e_fail "--window-id of a missing window: exit code $E2E_EXIT_CODE, want 2"
    grep -q "there is no window $GONE" "$E2E_LOG" || e2e_fail "nothing said on stderr: $(cat "$E2E_LOG")"
    ;;
  conventions)
    # Frame 1 of a pinned opening is the opening itself: --wireframe is
    # --look wireframe to the byte, --no-fps after --fps draws no rate.
    export GLIMMERAX_SAVER_SNAPSHOT_FRAME=1
    PIN=(--opening 40000 --speed 0.1)
    snapshot look "${PIN[@]}" --look wireframe
    snapshot wireframe "${PIN[@]}" --wireframe
    cmp -s "$E2E_STATE/look.ppm" "$E2E_STATE/wireframe.ppm" || e2e_fail "--wireframe draws other than --look wireframe"
    snapshot plain "${PIN[@]}"
    snapshot no-fps "${PIN[@]}" --fps --no-fps
    cmp -s "$E2E_STATE/plain.ppm" "$E2E_STATE/no-fps.ppm" || e2e_fail "--fps --no-fps draws other than neither"
    # --speed: twenty frames on, a tenth of the speed has hardly moved from
    # the opening, ten times the speed has moved far.
    export GLIMMERAX_SAVER_SNAPSHOT_FRAME=20
    snapshot slow --opening 40000 --speed 0.1 --delay 0
    snapshot fast --opening 40000 --speed 10 --delay 0
    SLOW="$(rmse "$E2E_STATE/plain.ppm" "$E2E_STATE/slow.ppm")"
    FAST="$(rmse "$E2E_STATE/plain.ppm" "$E2E_STATE/fast.ppm")"
    e2e_note "frame 20 from the opening: --speed 0.1 $SLOW, --speed 10 $FAST"
    more "$FAST" "$(awk -v s="$SLOW" 'BEGIN { print 3 * s + 0.01 }')" || e2e_fail "--speed 10 ($FAST) moved no more than --speed 0.1 ($SLOW)"
    ;;
  opening)
    # Frame 1 twice without the pin: two openings; twice pinned: one.
    export GLIMMERAX_SAVER_SNAPSHOT_FRAME=1
    snapshot first --speed 0.1
    snapshot second --speed 0.1
    APART="$(rmse "$E2E_STATE/first.ppm" "$E2E_STATE/second.ppm")"
    e2e_note "two runs without the pin: RMSE $APART"
    more "$APART" 0.02 || e2e_fail "two runs opened on the same frame (RMSE $APART)"
    snapshot pinned-a --speed 0.1 --opening 123456
    snapshot pinned-b --speed 0.1 --opening 123456
    cmp -s "$E2E_STATE/pinned-a.ppm" "$E2E_STATE/pinned-b.ppm" || e2e_fail "two runs with --opening 123456 opened apart"
    ;;
  bad-option)
    # One line naming what is wrong, then the usage; exit code 2.
    while IFS='|' read -r ARGS LINE; do
      CODE=0
      # shellcheck disable=SC2086
      "$MODE" $ARGS >"$E2E_STATE/out" 2>"$E2E_STATE/err" || CODE=$?
      [ "$CODE" = 2 ] || e2e_fail "$ARGS: exit code $CODE, want 2"
      [ "$(head -n 1 "$E2E_STATE/err")" = "glimmerax-saver: $LINE" ] || e2e_fail "$ARGS: first line '$(head -n 1 "$E2E_STATE/err")'"
      sed -n 2p "$E2E_STATE/err" | grep -q '^usage: glimmerax-saver' || e2e_fail "$ARGS: no usage after the line"
      [ ! -s "$E2E_STATE/out" ] || e2e_fail "$ARGS: wrote to stdout"
    done <<'BAD'
--bogus|unrecognised option: --bogus
--grid 51|--grid takes 5 to 50, not 51
--look gold|--look takes chrome, shaded, flat or wireframe, not gold
--speed 11|--speed takes 0.1 to 10, not 11
--root --delay|--delay needs a value
BAD
    ;;
  no-display)
    # As the program: the reason on stderr, and not 0.
    for HOW in --window --root; do
      CODE=0
      env -u DISPLAY -u WAYLAND_DISPLAY "$MODE" "$HOW" >"$E2E_STATE/out" 2>"$E2E_STATE/err" || CODE=$?
      [ "$CODE" != 0 ] || e2e_fail "$HOW without a display ended with 0"
      grep -q '^glimmerax-saver: no display' "$E2E_STATE/err" || e2e_fail "$HOW without a display said '$(cat "$E2E_STATE/err")'"
    done
    ;;
  signal)
    # SIGTERM just after a frame with a second to the next: the mode ends in
    # well under that second (a nap, then its end), not when the frame is
    # due. Three tries, for a loaded machine; a mode that slept the period
    # out would take most of a second in every one.
    start_parent 160 120
    BEST=""
    for TRY in 1 2 3; do
      rm -f "$E2E_STATE/frames"
      GLIMMERAX_SAVER_FRAMES="$E2E_STATE/frames" e2e_start_program / "$MODE" --window-id "$PARENT_ID" --grid 5 --delay 1000000
      saver_wait_frames "$E2E_STATE/frames" 2
      SENT="$EPOCHREALTIME"
      kill -TERM "$E2E_PROGRAM_PID"
      # Looked at often, so the look adds little to what is measured.
      deadline=$((SECONDS + 10))
      while e2e_program_running && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.01; done
      TOOK="$(awk -v a="$SENT" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')"
      e2e_wait_exit 10
      [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after SIGTERM"
      [ "$(saver_frames "$E2E_STATE/frames")" = 2 ] || e2e_fail "a frame was drawn after SIGTERM"
      e2e_note "try $TRY: ended ${TOOK}s after SIGTERM"
      if [ -z "$BEST" ] || more "$BEST" "$TOOK"; then BEST="$TOOK"; fi
      more 0.5 "$BEST" && break
    done
    more 0.5 "$BEST" || e2e_fail "SIGTERM during a 1 s delay took ${BEST}s at best"
    ;;
  pictures)
    # The user's own pictures, by names in other languages: a magenta JPEG
    # as the backdrop fills the backdrop's corner, a green PNG as the chrome
    # colours the surface; a file that is no picture gives the built-in one
    # and one line on stderr.
    mkdir -p "$E2E_STATE/Фото"
    BACKDROP="$E2E_STATE/Фото/plage d'été.jpg" CHROME="$E2E_STATE/Фото/緑.png"
    convert -size 64x48 xc:'#e020c0' -quality 90 "$BACKDROP"
    convert -size 64x64 xc:'#20d040' "$CHROME"
    snapshot built-in
    snapshot own --backdrop "$BACKDROP" --chrome-picture "$CHROME"
    MAGENTA='(r>0.7 && g<0.3 && b>0.6) ? 1 : 0' GREEN='(g>0.5 && r<0.3 && b<0.4) ? 1 : 0'
    share() { convert "$1" -crop "$2" +repage -fx "$3" -format '%[fx:mean]' info:; }
    more "$(share "$E2E_STATE/own.ppm" 40x40+4+4 "$MAGENTA")" 0.9 || e2e_fail "the JPEG backdrop is not in the corner"
    more 0.05 "$(share "$E2E_STATE/built-in.ppm" 40x40+4+4 "$MAGENTA")" || e2e_fail "magenta without the option"
    more "$(share "$E2E_STATE/own.ppm" 60x60+130+90 "$GREEN")" 0.5 || e2e_fail "the PNG is not on the chrome"
    printf 'not a picture\n' >"$E2E_STATE/broken.png"
    snapshot broken --backdrop "$E2E_STATE/broken.png"
    grep -qF "glimmerax-saver: $E2E_STATE/broken.png: The file is not a BMP, PNG or JPEG picture. The built-in picture is shown instead." \
      "$E2E_LOG" || e2e_fail "no line on stderr for the broken file: $(cat "$E2E_LOG")"
    # The backdrop stands still: its corner is the built-in one's.
    BUILT_IN="$(stat_of "$E2E_STATE/built-in.ppm" 40x40+4+4 '%[fx:mean]')"
    BROKEN="$(stat_of "$E2E_STATE/broken.ppm" 40x40+4+4 '%[fx:mean]')"
    awk -v a="$BUILT_IN" -v b="$BROKEN" 'BEGIN { exit !(a - b < 0.01 && b - a < 0.01) }' ||
      e2e_fail "the broken file's backdrop ($BROKEN) is not the built-in one ($BUILT_IN)"
    ;;
  *) echo "unknown case $CASE" >&2; exit 2 ;;
esac
echo "e2e saver $CASE: passed"
