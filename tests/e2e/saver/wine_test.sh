#!/usr/bin/env bash
# glimmerax.scr under Wine on a virtual display of its own: every argument
# form, the full-screen run and each rule that ends it, one run at a time,
# the preview in a parent window (tests' preview-parent.exe), the settings dialog.
# The screensaver lies in a folder with its pictures and is started from
# another, as Windows starts it from the system folder; alone in its folder
# it uses the pictures built into it.
#
#   wine_test.sh CASE WINE_RUN SCR PICTURES_DIR PREFIX_FROM PREVIEW_PARENT DISPLAY_CHANGE
#
# Cases: settings settings-owner settings-alone settings-choose settings-ranges run-key
#        run-dash run-click run-move second-run preview preview-colon
#        preview-top-level preview-desktop run-display-change run-alone run-alone-temp
#        own-pictures settings-pictures ignored
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/saver_frames_lib.sh"

CASE="$1"
WINE_RUN="$(realpath "$2")"
SCR="$(realpath "$3")"
PICTURES="$(realpath "$4")"
PREFIX_FROM="$5"
PREVIEW_PARENT="$(realpath "$6")"
DISPLAY_CHANGE="$(realpath "$7")"
# Wine's own errors too: none in a good run, and the one clue when Wine
# itself fails to start the program.
export WINEDEBUG="${WINEDEBUG:--all,err+all,+msgbox}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

e2e_init
e2e_start_display
e2e_use_wineprefix_copy "$PREFIX_FROM" "$WINE_RUN"
SAVER_DIR="$E2E_STATE/saver"
ELSEWHERE="$E2E_STATE/elsewhere"
mkdir -p "$SAVER_DIR" "$ELSEWHERE"
cp "$SCR" "$SAVER_DIR/glimmerax.scr"
if [ "$CASE" != settings-alone ] && [ "$CASE" != run-alone ] && [ "$CASE" != run-alone-temp ]; then
  cp "$PICTURES/chrome.bmp" "$PICTURES/background.bmp" "$SAVER_DIR/"
fi

# Every frame a run draws, so that a check that nothing ended it waits on
# frames (a second run never reaches its frames, and leaves the file alone).
FRAMES="$E2E_STATE/frames"
export GLIMMERAX_SAVER_FRAMES="Z:${FRAMES//\//\\}"

saver() { e2e_start_program "$ELSEWHERE" "$WINE_RUN" "$SAVER_DIR/glimmerax.scr" "$@"; }

expect_exit_zero() {
  e2e_wait_exit "${1:-$E2E_TIMEOUT}"
  [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, want 0"
}

# press_until_gone ID KEY: presses KEY on the window until it is gone,
# pressing again every second: on a loaded machine one press may come
# before the window takes keys.
press_until_gone() {
  local id="$1" key="$2" deadline=$((SECONDS + E2E_TIMEOUT))
  while xwininfo -id "$id" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "window $id never went on $key"
    e2e_focus "$id"
    xdotool key --window "$id" "$key" 2>/dev/null || true
    for _ in 1 2 3 4 5; do
      xwininfo -id "$id" >/dev/null 2>&1 || break
      sleep 0.2
    done
  done
}

# The settings dialog: shown, then closed with KEY (Return is OK, Escape Cancel).
expect_dialog() {
  local dialog
  dialog="$(e2e_wait_window '^Glimmerax settings$' "$E2E_START_TIMEOUT")"
  press_until_gone "$dialog" "$1"
  expect_exit_zero
}

# stored NAME: the kept value (decimal), or nothing when there is none.
stored() {
  local value
  value="$(WINEDEBUG=-all "$WINE_RUN" reg query 'HKCU\Software\Glimmerax\Saver' /v "$1" 2>/dev/null |
    tr -d '\r' | awk -v n="$1" '$1 == n && $2 == "REG_DWORD" { print $3 }' || true)"
  if [ -n "$value" ]; then echo $((value)); fi
}

# choose LOOK_KEY: /c, the look's mnemonic, OK; again until the choice is kept.
choose() {
  local key="$1" want="$2" tries=0 dialog
  while [ "$(stored Look)" != "$want" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 5 ] || e2e_fail "the look never kept (Look is '$(stored Look)', want $want)"
    saver /c
    dialog="$(e2e_wait_window '^Glimmerax settings$' "$E2E_START_TIMEOUT")"
    e2e_focus "$dialog"
    xdotool key --window "$dialog" "$key"
    press_until_gone "$dialog" Return
    expect_exit_zero
  done
}

# lit_share FILE: the share of a frame's pixels that are not black.
lit_share() { convert "$1" -colorspace Gray -threshold 2% -format '%[fx:mean]' info:; }

# run_snapshot NAME: a run's tenth frame as NAME.ppm; the run then ended by keys.
run_snapshot() {
  local picture="$E2E_STATE/$1.ppm" id
  rm -f "$picture"
  GLIMMERAX_SAVER_SNAPSHOT="Z:${picture//\//\\}" saver /s
  id="$(run_window)"
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while [ ! -s "$picture" ]; do
    e2e_program_running || e2e_fail "the run ended before its snapshot"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no snapshot of the run"
    sleep 0.2
  done
  while e2e_program_running; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the run never ended on a key"
    e2e_focus "$id"
    xdotool key x
    sleep 0.5
  done
  expect_exit_zero
}

# The run's window: over the whole screen (1024 x 768 at 0, 0), drawn.
run_window() {
  local id geometry
  id="$(e2e_wait_window '^Glimmerax$' "$E2E_START_TIMEOUT")"
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    geometry="$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')"
    [ "$geometry" = "1024x768+0+0" ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the run's window is $geometry, not the whole screen"
    sleep 0.2
  done
  local mean
  while :; do
    import -window root -crop 64x64+480+352 +repage "$E2E_STATE/centre.png" 2>/dev/null || true
    mean="$(convert "$E2E_STATE/centre.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null || echo 0)"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' && break
    e2e_program_running || e2e_fail "the run ended before it drew"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the run drew nothing (mean $mean)"
    sleep 0.3
  done
  echo "$id"
}

case "$CASE" in
  settings)
    # Cancel keeps nothing; OK keeps what the dialog shows.
    saver
    expect_dialog Escape
    [ -z "$(stored Look)" ] || e2e_fail "Cancel kept a look"
    saver /c
    expect_dialog Return
    [ "$(stored Look)" = 0 ] && [ "$(stored Resolution)" = 25 ] && [ "$(stored MaxFrameRate)" = 60 ] ||
      e2e_fail "OK kept Look '$(stored Look)', Resolution '$(stored Resolution)', MaxFrameRate '$(stored MaxFrameRate)'"
    ;;
  settings-owner) saver /c:123456; expect_dialog Escape ;;
  settings-choose)
    # A run in chrome, wireframe chosen in the dialog, a run in outlines.
    run_snapshot chrome
    choose alt+w 3
    run_snapshot wireframe
    CHROME="$(lit_share "$E2E_STATE/chrome.ppm")" WIREFRAME="$(lit_share "$E2E_STATE/wireframe.ppm")"
    e2e_note "lit: chrome $CHROME, wireframe $WIREFRAME"
    awk -v c="$CHROME" -v w="$WIREFRAME" 'BEGIN { exit !(c > 0.9 && w < 0.3) }' ||
      e2e_fail "the chosen look was not drawn (lit: chrome $CHROME, wireframe $WIREFRAME)"
    ;;
  settings-alone) saver -C; expect_dialog Escape ;;
  settings-ranges)
    # 99 for the resolution: OK says what the box takes and the dialog stays,
    # nothing kept; Cancel then ends it.
    saver /c
    DIALOG="$(e2e_wait_window '^Glimmerax settings$' "$E2E_START_TIMEOUT")"
    deadline=$((SECONDS + E2E_TIMEOUT))
    until grep -q 'takes a whole number from 5 to 50' "$E2E_LOG"; do
      e2e_program_running || e2e_fail "the dialog ended on OK with 99: Resolution '$(stored Resolution)'"
      [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no box for a resolution of 99"
      # The label's mnemonic takes the focus to its box, all selected.
      e2e_focus "$DIALOG"
      xdotool key --window "$DIALOG" alt+r
      xdotool type --window "$DIALOG" 99
      xdotool key --window "$DIALOG" Return
      for _ in 1 2 3 4 5 6 7 8 9 10; do
        grep -q 'takes a whole number' "$E2E_LOG" && break
        sleep 0.3
      done
    done
    BOX="$(e2e_wait_window '^Glimmerax$' "$E2E_START_TIMEOUT")"
    press_until_gone "$BOX" Return
    xwininfo -id "$DIALOG" >/dev/null 2>&1 || e2e_fail "the dialog closed with the number it could not take"
    [ -z "$(stored Resolution)" ] || e2e_fail "Resolution $(stored Resolution) was kept"
    press_until_gone "$DIALOG" Escape
    expect_exit_zero
    [ -z "$(stored Resolution)" ] || e2e_fail "Resolution $(stored Resolution) was kept after Cancel"
    ;;
  run-key)
    saver /s
    ID="$(run_window)"
    saver_still_running "$FRAMES" "the run ended by itself"
    e2e_focus "$ID"
    xdotool key x
    expect_exit_zero
    ;;
  run-dash)
    saver -S
    ID="$(run_window)"
    xdotool key space
    expect_exit_zero
    ;;
  run-click)
    saver /S
    run_window >/dev/null
    xdotool click 1
    expect_exit_zero
    ;;
  run-move)
    saver /s
    run_window >/dev/null
    # Small nudges stay within the slack of where the pointer was first seen.
    xdotool mousemove_relative -- 2 1
    saver_still_running "$FRAMES" "a move of two pixels ended the run"
    xdotool mousemove_relative -- -1 1
    saver_still_running "$FRAMES" "a second small move ended the run"
    xdotool mousemove_relative -- 60 40
    expect_exit_zero
    ;;
  second-run)
    saver /s
    FIRST_PID="$E2E_PROGRAM_PID"
    run_window >/dev/null
    # A second run while one is on screen ends at once, with 0, and leaves it.
    SECOND_LOG="$E2E_STATE/second.log"
    (cd "$ELSEWHERE" && exec "$WINE_RUN" "$SAVER_DIR/glimmerax.scr" /s) >"$SECOND_LOG" 2>&1 &
    SECOND=$!
    deadline=$((SECONDS + 60))
    while kill -0 "$SECOND" 2>/dev/null; do
      [ "$SECONDS" -lt "$deadline" ] || { kill "$SECOND"; e2e_fail "the second run did not end"; }
      sleep 0.2
    done
    CODE=0; wait "$SECOND" || CODE=$?
    [ "$CODE" = 0 ] || e2e_fail "the second run ended with $CODE"
    [ "$(xdotool search --name '^Glimmerax$' | wc -l)" = 1 ] || e2e_fail "not exactly one run's window"
    E2E_PROGRAM_PID="$FIRST_PID"
    saver_still_running "$FRAMES" "the first run ended with the second"
    xdotool key x
    expect_exit_zero
    ;;
  preview | preview-colon)
    FORM="/p %lu"
    [ "$CASE" = preview-colon ] && FORM="/P:%lu"
    e2e_start_program "$ELSEWHERE" "$WINE_RUN" "$PREVIEW_PARENT" "Z:${SAVER_DIR//\//\\}\\glimmerax.scr" \
      "$FORM" 152 112 'C:\preview.ppm'
    e2e_wait_exit 300
    cat "$E2E_LOG" >&2
    grep -q '^preview passed' "$E2E_LOG" || e2e_fail "the preview's life cycle failed"
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "preview-parent ended with $E2E_EXIT_CODE"
    ;;
  preview-top-level | preview-desktop)
    # Handed a window that is no preview's: ends at once, with 0, drawing nothing.
    e2e_start_program "$ELSEWHERE" "$WINE_RUN" "$PREVIEW_PARENT" "Z:${SAVER_DIR//\//\\}\\glimmerax.scr" \
      "/p %lu" 152 112 'C:\preview.ppm' "${CASE#preview-}"
    e2e_wait_exit 300
    cat "$E2E_LOG" >&2
    grep -q '^preview passed' "$E2E_LOG" || e2e_fail "the preview of a wrong parent did not end quietly"
    ;;
  run-display-change)
    # In a Wine desktop of its own, whose mode a program can change: the
    # run follows the screen as it shrinks and grows (display-change.exe
    # waits for the run's window to cover the new screen).
    DESKTOP="explorer /desktop=saver,1024x768"
    e2e_start_program "$ELSEWHERE" "$WINE_RUN" $DESKTOP "Z:${SAVER_DIR//\//\\}\\glimmerax.scr" /s
    # The desktop is the run's: the helper joins it (explorer returns at
    # once) and writes its verdict when it has one.
    e2e_wait_window '^saver - Wine desktop$' "$E2E_START_TIMEOUT" >/dev/null
    for SIZE in "1024 768" "800 600" "1024 768"; do
      rm -f "$E2E_STATE/change.log"
      (cd "$ELSEWHERE" && "$WINE_RUN" $DESKTOP "Z:${DISPLAY_CHANGE//\//\\}" $SIZE) >"$E2E_STATE/change.log" 2>&1 || true
      deadline=$((SECONDS + E2E_START_TIMEOUT))
      until grep -qE '^(display change followed|FAIL)' "$E2E_STATE/change.log"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "display-change.exe gave no verdict for ${SIZE/ /x}"
        e2e_program_running || e2e_fail "the run ended"
        sleep 0.3
      done
      cat "$E2E_STATE/change.log" >&2
      grep -q '^display change followed' "$E2E_STATE/change.log" || e2e_fail "the run did not follow the screen to ${SIZE/ /x}"
    done
    ;;
  run-alone)
    # No pictures beside it (a fresh prefix, so none unpacked before
    # either): the built-in ones, drawn over the whole screen.
    saver /s
    ID="$(run_window)"
    if grep -q 'msgbox' "$E2E_LOG"; then e2e_fail "a box was shown"; fi
    e2e_focus "$ID"
    xdotool key x
    expect_exit_zero
    ;;
  run-alone-temp)
    # The built-in pictures come from the scr's own bytes: a TEMP that
    # points nowhere, or a Glimmerax there that is a file, keeps no run from
    # drawing, and nothing is written there.
    for FORM in nowhere file; do
      TEMP_DIR="$E2E_STATE/temp-$FORM"
      if [ "$FORM" = nowhere ]; then
        TEMP_WIN='Q:\no\such\folder'
      else
        mkdir -p "$TEMP_DIR"
        printf 'a file of the user\n' >"$TEMP_DIR/Glimmerax"
        TEMP_WIN="Z:${TEMP_DIR//\//\\}"
      fi
      for NAME in TEMP TMP; do
        WINEDEBUG=-all "$WINE_RUN" reg add 'HKCU\Environment' /v "$NAME" /d "$TEMP_WIN" /f >/dev/null 2>&1
      done
      run_snapshot "temp-$FORM"
      LIT="$(lit_share "$E2E_STATE/temp-$FORM.ppm")"
      e2e_note "TEMP $FORM: lit $LIT"
      awk -v l="$LIT" 'BEGIN { exit !(l > 0.9) }' || e2e_fail "TEMP $FORM: the run drew nothing (lit $LIT)"
      if [ "$FORM" = file ]; then
        [ "$(cat "$TEMP_DIR/Glimmerax")" = "a file of the user" ] || e2e_fail "the file in TEMP was touched"
        [ "$(find "$TEMP_DIR" | wc -l)" = 2 ] || e2e_fail "something was written into TEMP: $(find "$TEMP_DIR")"
      fi
    done
    ;;
  settings-pictures)
    # The reflection's row: Choose opens the system's Open dialog, a PNG's
    # path typed into it opens it, OK keeps the path (REG_BINARY, its UTF-8)
    # and the next run reflects the green picture.
    mkdir -p "$E2E_STATE/pictures"
    convert -size 64x64 xc:'#20d040' "$E2E_STATE/pictures/green.png"
    WANT="Z:${E2E_STATE//\//\\}\\pictures\\green.png"
    kept() {
      WINEDEBUG=-all "$WINE_RUN" reg query 'HKCU\Software\Glimmerax\Saver' /v ChromePicture 2>/dev/null |
        tr -d '\r' | awk '$1 == "ChromePicture" && $2 == "REG_BINARY" { print $3 }' |
        python3 -c 'import sys; sys.stdout.write(bytes.fromhex(sys.stdin.read().strip()).decode())' || true
    }
    TRIES=0
    while [ "$(kept)" != "$WANT" ]; do
      TRIES=$((TRIES + 1))
      [ "$TRIES" -le 3 ] || e2e_fail "the chosen picture was never kept ('$(kept)')"
      saver /c
      DIALOG="$(e2e_wait_window '^Glimmerax settings$' "$E2E_START_TIMEOUT")"
      e2e_focus "$DIALOG"
      xdotool key --window "$DIALOG" alt+e
      OPEN="$(e2e_wait_window '^Reflection picture$' "$E2E_START_TIMEOUT")"
      e2e_focus "$OPEN"
      xdotool type --window "$OPEN" --delay 30 "$WANT"
      press_until_gone "$OPEN" Return
      e2e_focus "$DIALOG"
      press_until_gone "$DIALOG" Return
      expect_exit_zero
    done
    run_snapshot green
    GREEN='(g>0.5 && r<0.3 && b<0.4) ? 1 : 0'
    SHARE="$(convert "$E2E_STATE/green.ppm" -crop 200x200+412+284 +repage -fx "$GREEN" -format '%[fx:mean]' info:)"
    e2e_note "green on the surface: $SHARE"
    awk -v s="$SHARE" 'BEGIN { exit !(s > 0.3) }' || e2e_fail "the chosen reflection is not on the chrome ($SHARE)"
    ;;
  own-pictures)
    # A PNG backdrop under a folder name in another language, chosen as the
    # dialog keeps it (its UTF-8 bytes in the registry), seen in the run's
    # pixels; then a chosen file that has gone: the built-in backdrop.
    mkdir -p "$E2E_STATE/Фото"
    convert -size 64x48 xc:'#e020c0' "$E2E_STATE/Фото/plage d'été.png"
    CHOSEN="Z:${E2E_STATE//\//\\}\\Фото\\plage d'été.png"
    HEX="$(printf '%s' "$CHOSEN" | od -An -tx1 | tr -d ' \n')"
    WINEDEBUG=-all "$WINE_RUN" reg add 'HKCU\Software\Glimmerax\Saver' /v BackdropPicture /t REG_BINARY /d "$HEX" /f \
      >/dev/null 2>&1 || e2e_fail "the registry value could not be set"
    run_snapshot own
    MAGENTA='(r>0.7 && g<0.3 && b>0.6) ? 1 : 0'
    SHARE="$(convert "$E2E_STATE/own.ppm" -crop 100x100+8+8 +repage -fx "$MAGENTA" -format '%[fx:mean]' info:)"
    e2e_note "magenta in the corner: $SHARE"
    awk -v s="$SHARE" 'BEGIN { exit !(s > 0.9) }' || e2e_fail "the chosen backdrop is not in the corner ($SHARE)"
    rm "$E2E_STATE/Фото/plage d'été.png"
    run_snapshot gone
    SHARE="$(convert "$E2E_STATE/gone.ppm" -crop 100x100+8+8 +repage -fx "$MAGENTA" -format '%[fx:mean]' info:)"
    awk -v s="$SHARE" 'BEGIN { exit !(s < 0.05) }' || e2e_fail "a file that has gone is still drawn ($SHARE)"
    LIT="$(lit_share "$E2E_STATE/gone.ppm")"
    awk -v l="$LIT" 'BEGIN { exit !(l > 0.9) }' || e2e_fail "the built-in backdrop is not drawn (lit $LIT)"
    ;;
  ignored)
    saver /a
    expect_exit_zero 120
    saver /p
    expect_exit_zero 120
    ;;
  *) echo "unknown case $CASE" >&2; exit 2 ;;
esac
echo "e2e wine saver $CASE: passed"
