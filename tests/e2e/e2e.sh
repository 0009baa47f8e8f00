#!/usr/bin/env bash
# End-to-end driver: starts the real program on a virtual display of its own,
# in a folder with the two pictures, and checks it from outside: the title,
# the keys, the picture, the ways it ends, the boxes of a missing picture.
#
#   e2e.sh [--native] [--wineprefix-from DIR] [--forms DIR] --pictures DIR CASE -- COMMAND...
#
# COMMAND starts the program, e.g.
#   build/cross/wine-run.sh build/cross/bin/glimmerax.exe     (Windows, Wine)
#   build/native/bin/glimmerax --native                        (Linux, SDL2)
# It runs with a fresh working folder as its current directory.
#
# Wine: programs of one prefix share a wineserver, its desktop and so one
# foreground window, whose display is that of the first of them. Each run
# therefore gets a prefix of its own (GLIMMERAX_WINEPREFIX, which
# wine-run.sh honours): a copy of DIR when DIR is a ready prefix, else a new
# one.
#
# Cases: escape close grid grid-low grid-high looks missing-chrome
#        missing-background magick-pictures magick-core-header unsupported-chrome
#        broken-pictures broken-pictures-1..3 fifo-chrome huge-claim-chrome
# (magick-* rewrite the pictures with ImageMagick: its default BMP form with
# a 124-byte info header, and the OS/2 12-byte core header; the cases after
# them take the fixture script's files from --forms: a JPEG inside a BMP,
# every broken file of its table in turn; a FIFO in place of a picture; and
# a 300 MB file whose header claims nearly 4 GB)
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

NATIVE=0
PICTURES=""
FORMS=""
WINEPREFIX_FROM=""
while [ $# -gt 0 ]; do
  case "$1" in
    --native) NATIVE=1; shift ;;
    --pictures) PICTURES="$2"; shift 2 ;;
    --forms) FORMS="$2"; shift 2 ;;
    --wineprefix-from) WINEPREFIX_FROM="$2"; shift 2 ;;
    --) break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 3 ] && [ "$2" = "--" ] || { sed -n '2,20p' "$0" >&2; exit 2; }
CASE="$1"
shift 2
[ -n "$PICTURES" ] || { echo "--pictures is required" >&2; exit 2; }
for PICTURE in chrome.bmp background.bmp; do
  [ -f "$PICTURES/$PICTURE" ] || { echo "no $PICTURES/$PICTURE" >&2; exit 2; }
done

if [ "$NATIVE" = 0 ]; then
  # Wine's msgbox channel prints each box's text as the box opens.
  export WINEDEBUG="${WINEDEBUG:--all,+msgbox}"
else
  # The SDL layer's msgbox trace does the same for the native program.
  export GLIMMERAX_TRACE="${GLIMMERAX_TRACE:-msgbox}"
fi

# Mesa's software rasterizer starts a thread per core in every program; a
# few are plenty here and leave room for the cases that run side by side.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

TITLE_START='^Glimmerax by Tessevan'
READY='^Glimmerax by Tessevan   \[([0-9]+) FPS\]     GridSize=25$'

e2e_init
e2e_start_display
RUN="$E2E_STATE/run"
mkdir -p "$RUN"

start() {
  rm -f "$RUN/chrome.bmp" "$RUN/background.bmp"
  case "$CASE" in
    missing-chrome) cp "$PICTURES/background.bmp" "$RUN/" ;;
    missing-background) cp "$PICTURES/chrome.bmp" "$RUN/" ;;
    unsupported-chrome | broken-pictures | broken-pictures-[1-3])
      [ -n "$FORMS" ] || e2e_fail "$CASE needs --forms"
      cp "$PICTURES/background.bmp" "$RUN/"
      cp "$FORMS/broken-jpeg-inside.bmp" "$RUN/chrome.bmp"
      ;;
    fifo-chrome)
      cp "$PICTURES/background.bmp" "$RUN/"
      mkfifo "$RUN/chrome.bmp"
      ;;
    huge-claim-chrome)
      # 8 x 4 pixels, 24 bits, biSizeImage 0xFFFFFF00; sparse, so 300 MB cost no disk.
      cp "$PICTURES/background.bmp" "$RUN/"
      printf 'BM\0\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\010\0\0\0\004\0\0\0\001\0\030\0\0\0\0\0\0\377\377\377' >"$RUN/chrome.bmp"
      truncate -s 300M "$RUN/chrome.bmp"
      ;;
    *) cp "$PICTURES/chrome.bmp" "$PICTURES/background.bmp" "$RUN/" ;;
  esac
  e2e_start_program "$RUN" "$@"
}

# The two boxes of a picture that fails to load, in turn, then exit code 1.
expect_load_failure() {
  local file="$1" reader_text="$2" box
  box="$(e2e_wait_window '^BMP Unit$' "$E2E_START_TIMEOUT")"
  e2e_expect_box_text "$reader_text"
  if e2e_find_window '^Loading Textures$' >/dev/null; then
    e2e_fail "the Loading Textures box came before the BMP Unit box was closed"
  fi
  e2e_dismiss_box "$box"
  box="$(e2e_wait_window '^Loading Textures$')"
  e2e_expect_box_text "Unable to load $file"
  e2e_dismiss_box "$box"
  e2e_wait_exit
  [ "$E2E_EXIT_CODE" = 1 ] || e2e_fail "exit code $E2E_EXIT_CODE after $file failed to load, expected 1"
}

# A sanitizer-built program reports into its output; any report fails the
# case, whatever the exit code.
expect_no_sanitizer_report() {
  if grep -qE 'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:' "$E2E_LOG"; then
    e2e_fail "sanitizer report in the program's output"
  fi
}

# The window, once its title carries a rate above 0 at the start resolution.
ready_window() {
  local id title
  id="$(e2e_wait_window "$TITLE_START" "$E2E_START_TIMEOUT")"
  title="$(e2e_wait_title "$id" '^Glimmerax by Tessevan   \[[1-9][0-9]* FPS\]     GridSize=25$')"
  e2e_note "ready: '$title'"
  echo "$id"
}

grid_re() { echo "GridSize=$1\$"; }

end_with_escape() {
  local id="$1"
  e2e_keydown "$id" Escape
  e2e_wait_exit
  [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Escape, expected 0"
}

# Holds KEY while E is toggled: the frame that shows E's effect has also
# seen KEY down, so KEY has had its chance to act even when it changes
# nothing visible. E is toggled back afterwards.
hold_through_frame() {
  local id="$1" key="$2" reference="$E2E_STATE/hold-reference.png"
  e2e_patch "$id" "$reference"
  e2e_keydown "$id" "$key"
  e2e_keydown "$id" e
  e2e_wait_patch "$id" "$reference" different
  e2e_keyup "$id" e "$key"
  e2e_keydown "$id" e
  e2e_wait_patch "$id" "$reference" same
  e2e_keyup "$id" e
}

# The program runs in its own folder: make a relative launcher absolute.
if [[ "$1" == */* && "$1" != /* ]]; then
  set -- "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" "${@:2}"
fi
if [ "$NATIVE" = 0 ]; then
  if [ -n "$WINEPREFIX_FROM" ]; then
    e2e_use_wineprefix_copy "$WINEPREFIX_FROM" "$1"
  else
    export GLIMMERAX_WINEPREFIX="$E2E_STATE/wineprefix"
  fi
fi
start "$@"

case "$CASE" in
  escape)
    ID="$(ready_window)"
    end_with_escape "$ID"
    ;;

  close)
    ID="$(ready_window)"
    e2e_close_request "$ID"
    e2e_wait_exit
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after the close request, expected 0"
    ;;

  grid)
    ID="$(ready_window)"
    for SIZE in 26 27 28; do e2e_press_until "$ID" KP_Add "$(grid_re $SIZE)"; done
    # The main keyboard's minus and plus are other keys: held together with
    # the keypad's plus (resp. minus), only the keypad key may count.
    e2e_keydown "$ID" minus
    e2e_press_until "$ID" KP_Add "$(grid_re 29)"
    e2e_keyup "$ID" minus
    e2e_keydown "$ID" plus
    e2e_press_until "$ID" KP_Subtract "$(grid_re 28)"
    e2e_keyup "$ID" plus
    end_with_escape "$ID"
    ;;

  grid-low)
    ID="$(ready_window)"
    for SIZE in $(seq 24 -1 5); do e2e_press_until "$ID" KP_Subtract "$(grid_re $SIZE)"; done
    # Both keypad keys in one frame: minus acts first. At the bound it must
    # stay at 5, so plus then gives 6 (a minus to 4 would show 5 again).
    e2e_keydown "$ID" KP_Subtract
    e2e_press_until "$ID" KP_Add "$(grid_re 6)"
    e2e_keyup "$ID" KP_Subtract
    end_with_escape "$ID"
    ;;

  grid-high)
    ID="$(ready_window)"
    for SIZE in $(seq 26 50); do e2e_press_until "$ID" KP_Add "$(grid_re $SIZE)"; done
    hold_through_frame "$ID" KP_Add
    # Had plus gone past 50, minus would show 50 again rather than 49.
    e2e_press_until "$ID" KP_Subtract "$(grid_re 49)"
    end_with_escape "$ID"
    ;;

  looks)
    ID="$(ready_window)"
    # A corner of the backdrop: it stands still while the surface turns, so
    # with the chrome look it is the same picture frame after frame.
    REFERENCE="$E2E_STATE/reference.png"
    e2e_patch "$ID" "$REFERENCE"
    e2e_wait_patch "$ID" "$REFERENCE" same
    for KEY in e w; do
      # E: the backdrop loses its texture. W: it is drawn as an outline.
      e2e_keydown "$ID" "$KEY"
      e2e_wait_patch "$ID" "$REFERENCE" different
      e2e_keyup "$ID" "$KEY"
      e2e_note "$KEY changed the picture"
      e2e_keydown "$ID" "$KEY"
      e2e_wait_patch "$ID" "$REFERENCE" same
      e2e_keyup "$ID" "$KEY"
      e2e_note "$KEY again restored it"
    done
    # S only matters without the texture: with texturing off it is taken,
    # and with texturing back on the picture is the chrome one again.
    e2e_keydown "$ID" e
    e2e_wait_patch "$ID" "$REFERENCE" different
    e2e_keyup "$ID" e
    e2e_keydown "$ID" s
    e2e_keydown "$ID" e
    e2e_wait_patch "$ID" "$REFERENCE" same
    e2e_keyup "$ID" e s
    e2e_wait_title "$ID" "$(grid_re 25)" >/dev/null
    end_with_escape "$ID"
    ;;

  missing-chrome)
    expect_load_failure chrome.bmp 'Error opening "chrome.bmp'
    ;;

  missing-background)
    # The chrome texture is made (and its buffer given back) before this.
    expect_load_failure background.bmp 'Error opening "background.bmp'
    ;;

  unsupported-chrome)
    expect_load_failure chrome.bmp 'Unsupported bitmap format'
    ;;

  fifo-chrome)
    # Not waited on: the Linux program refuses it at the open; under Wine the
    # open succeeds and the first read finds nothing.
    if [ "$NATIVE" = 1 ]; then
      expect_load_failure chrome.bmp 'Error opening "chrome.bmp'
    else
      expect_load_failure chrome.bmp 'Error reading header'
    fi
    ;;

  huge-claim-chrome)
    expect_load_failure chrome.bmp 'Error reading bitmap data'
    ;;

  broken-pictures | broken-pictures-[1-3])
    # Every broken file of the table as chrome.bmp in turn: its box, then
    # the texture box, then exit code 1. broken-pictures-K takes every third
    # file from the K-th, so that three slow runs can share the table.
    COUNT=0
    INDEX=0
    SHARD="${CASE#broken-pictures}"
    SHARD="${SHARD#-}"
    while IFS=$'\t' read -r FILE TEXT; do
      INDEX=$((INDEX + 1))
      if [ -n "$SHARD" ] && [ "$INDEX" -gt 1 ] && [ $(((INDEX - 2) % 3 + 1)) != "$SHARD" ]; then continue; fi
      if [ "$COUNT" -gt 0 ]; then
        cp "$FORMS/$FILE" "$RUN/chrome.bmp"
        e2e_start_program "$RUN" "$@"
      fi
      e2e_note "$FILE: expecting '$TEXT'"
      expect_load_failure chrome.bmp "$TEXT"
      expect_no_sanitizer_report
      COUNT=$((COUNT + 1))
    done < <(grep -v '^broken-jpeg-inside.bmp' "$FORMS/broken.txt" | { printf 'broken-jpeg-inside.bmp\tUnsupported bitmap format\n'; cat; })
    e2e_note "$COUNT broken files, each refused"
    ;;

  magick-pictures | magick-core-header)
    # The backdrop's corner with our pictures, then with the same pictures
    # as ImageMagick writes them: by default (a 124-byte V5 header), or as
    # BMP2 (the OS/2 core header of 12 bytes). It must be the same picture.
    FORM="BMP:" HEADER_SIZE=124 CHECKED=chrome.bmp
    [ "$CASE" = magick-core-header ] && FORM="BMP2:" HEADER_SIZE=12 CHECKED=background.bmp
    ID="$(ready_window)"
    REFERENCE="$E2E_STATE/reference.png"
    e2e_patch "$ID" "$REFERENCE"
    e2e_wait_patch "$ID" "$REFERENCE" same
    end_with_escape "$ID"
    expect_no_sanitizer_report
    for PICTURE in chrome.bmp background.bmp; do convert "$PICTURES/$PICTURE" "$FORM$RUN/$PICTURE"; done
    HEADER="$(od -An -tu4 -j14 -N4 "$RUN/$CHECKED" | tr -d ' ')"
    [ "$HEADER" = "$HEADER_SIZE" ] || e2e_fail "ImageMagick wrote a $HEADER-byte header, expected $HEADER_SIZE"
    e2e_start_program "$RUN" "$@"
    ID="$(ready_window)"
    e2e_wait_patch "$ID" "$REFERENCE" same
    end_with_escape "$ID"
    ;;

  *)
    e2e_fail "unknown case $CASE"
    ;;
esac
expect_no_sanitizer_report
echo "PASS: $CASE"
