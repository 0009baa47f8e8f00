#!/usr/bin/env bash
# The Windows installer under Wine around its happy path, each case in a
# prefix of its own: what it must leave alone, and what it must refuse.
#   installer_cases_test.sh CASE SETUP WINE_RUN WINEPREFIX_FROM [HOLD_FILE]
#
# Cases:
#   foreign-pictures     another program's chrome.bmp and background.bmp in the
#                        system folder: untouched by the install and the uninstall
#   running-silent       the installed program, then the installed screensaver,
#                        running: /S install and /S uninstall end with exit
#                        code 2 and change nothing
#   running-interactive  the same without /S: each asks to close Glimmerax, and
#                        Cancel ends it with exit code 2, changing nothing
#   copied-uninstaller   Uninstall.exe copied into a folder of the user's files
#                        (while installed, and after the uninstall): it refuses,
#                        with a box or with exit code 2, and deletes nothing
#   reinstall-elsewhere  a second install with /D= elsewhere: one copy, one entry,
#                        and the uninstall leaves none
#   users-folder         /D= at a folder of the user's own README.txt, LICENSE.txt
#                        and chrome.bmp: /S refuses with exit code 2, changing
#                        nothing; an empty folder, and the earlier install's, are taken
#   quoted-folder        /D= in quotes, which NSIS cannot read: exit code 2 and
#                        nothing installed, not an install into Program Files
#   held-file            an installed picture held open by another program: the
#                        uninstall ends with exit code 2 and removes nothing; let
#                        go, it removes all
#   HOLD_FILE: the tests' hold-file.exe (tests/package/hold_file.c).
set -euo pipefail
shopt -s inherit_errexit
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../e2e/e2e_lib.sh"
source "$HERE/package_lib.sh"
CASE="$1" SETUP="$2" WINE_RUN="$3" PREFIX_FROM="$4" HOLD_FILE="${5:-}"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimmerax'
INSTALLED_WIN='C:\Program Files\Glimmerax'

e2e_init
e2e_start_display
e2e_use_wineprefix_copy "$PREFIX_FROM" "$WINE_RUN"
PREFIX="$GLIMMERAX_WINEPREFIX"
DRIVE_C="$PREFIX/drive_c"
INSTALLED="$DRIVE_C/Program Files/Glimmerax"
SYSTEM="$DRIVE_C/windows/system32"
export WINEDEBUG="-all,+msgbox"

# Every program of the prefix has ended (not while the program runs on
# purpose: the installers themselves are waited for by wine).
PROGRAM_PID=""
settle() {
  if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then return 0; fi
  WINEPREFIX="$PREFIX" wineserver -w
}

# run_wine EXPECTED_CODE WHAT ARGS...: a Windows program to its end, its
# exit code checked.
run_wine() {
  local expected="$1" what="$2" code=0
  shift 2
  "$WINE_RUN" "$@" >>"$E2E_STATE/wine.log" 2>&1 || code=$?
  settle
  [ "$code" = "$expected" ] || e2e_fail "$what: exit code $code, expected $expected ($(tail -n 3 "$E2E_STATE/wine.log"))"
}

install_silent() { run_wine 0 "the silent install" "$SETUP" /S "$@"; }
# Run in place (_?=), the uninstaller's own exit code is seen; started
# plainly it hands over to a copy of itself and returns 0 at once. NSIS
# takes _?= only unquoted, and Wine quotes an argument with a space: so the
# cases that need it install into a folder without one.
uninstall_in_place() {
  local expected="$1" folder="$2"
  shift 2
  run_wine "$expected" "the uninstaller in $folder" "$folder\\Uninstall.exe" "$@" "_?=$folder"
}
# As a user runs it, so that it removes itself too.
uninstall_silent() { run_wine 0 "the silent uninstall" "$1\\Uninstall.exe" /S; }

# state: everything of ours and around it, with contents, and the entry.
state() {
  settle
  (
    cd "$DRIVE_C"
    # Games and MyFiles are there only in some cases.
    { find "Program Files" Games MyFiles windows/system32 -maxdepth 2 \
      \( -ipath '*glimmerax*' -o -iname '*.bmp' -o -path 'MyFiles/*' -o -path 'Games/*' \) 2>/dev/null || true; } |
      LC_ALL=C sort | while read -r FILE; do
        if [ -f "$FILE" ]; then echo "$FILE $(md5sum <"$FILE" | cut -c1-32)"; else echo "$FILE/"; fi
      done
    find . -iname 'Glimmerax.lnk' | LC_ALL=C sort
  )
  "$WINE_RUN" reg query "$UNINSTALL_KEY" 2>/dev/null | tr -d '\r' | grep -v '^$' || true
}

expect_unchanged() {
  state >"$E2E_STATE/after"
  if ! diff "$E2E_STATE/before" "$E2E_STATE/after" >&2; then e2e_fail "$1 changed something"; fi
}

reg_value() {
  "$WINE_RUN" reg query "$UNINSTALL_KEY" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# The installed program, running until stop_program.
start_program() {
  export LP_NUM_THREADS=2
  e2e_start_program "$INSTALLED" "$WINE_RUN" ./glimmerax.exe
  PROGRAM_WINDOW="$(e2e_wait_window '^Glimmerax by Tessevan' "$E2E_START_TIMEOUT")"
  e2e_wait_title "$PROGRAM_WINDOW" "$READY_TITLE" >/dev/null
  PROGRAM_PID="$E2E_PROGRAM_PID"
}
stop_program() {
  E2E_PROGRAM_PID="$PROGRAM_PID"
  e2e_keydown "$PROGRAM_WINDOW" Escape
  e2e_wait_exit
  xdotool keyup Escape
  [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the program ended with $E2E_EXIT_CODE after Escape"
}

# answer_box TEXT KEY WHAT ARGS...: starts a Windows program, waits for its
# box with TEXT (Wine's msgbox trace), and presses KEY on it until the
# program has ended; its exit code must be 2.
answer_box() {
  local text="$1" key="$2" what="$3" pid code=0 deadline
  shift 3
  : >"$E2E_STATE/box.log"
  "$WINE_RUN" "$@" >"$E2E_STATE/box.log" 2>&1 &
  pid=$!
  deadline=$((SECONDS + E2E_START_TIMEOUT))
  until grep -qF -- "$text" "$E2E_STATE/box.log"; do
    kill -0 "$pid" 2>/dev/null || e2e_fail "$what ended without the box '$text': $(tail -n 3 "$E2E_STATE/box.log")"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$what showed no box '$text'"
    sleep 0.2
  done
  e2e_note "$what: the box '$text'"
  deadline=$((SECONDS + E2E_TIMEOUT))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || { kill "$pid"; e2e_fail "$what did not end on $key in its box"; }
    local id
    for id in $(xdotool search --name '^Glimmerax .*(Setup|Uninstall)$' 2>/dev/null); do
      xdotool windowfocus "$id" key "$key" 2>/dev/null || true
    done
    sleep 0.5
  done
  wait "$pid" || code=$?
  settle
  [ "$code" = 2 ] || e2e_fail "$what: exit code $code after $key in its box, expected 2"
}

use_folder_without_space() {
  INSTALLED="$DRIVE_C/Games/Glimmerax" INSTALLED_WIN='C:\Games\Glimmerax'
  install_silent "/D=$INSTALLED_WIN"
}

case "$CASE" in
  foreign-pictures)
    printf 'another program'"'"'s %s\n' chrome >"$SYSTEM/chrome.bmp"
    printf 'another program'"'"'s %s\n' background >"$SYSTEM/background.bmp"
    state >"$E2E_STATE/foreign"
    install_silent
    [ -f "$SYSTEM/glimmerax.scr" ] || e2e_fail "no screensaver in the system folder"
    for PICTURE in chrome background; do
      [ "$(cat "$SYSTEM/$PICTURE.bmp")" = "another program's $PICTURE" ] || e2e_fail "the install changed the system folder's $PICTURE.bmp"
    done
    uninstall_silent "$INSTALLED_WIN"
    for PICTURE in chrome background; do
      [ "$(cat "$SYSTEM/$PICTURE.bmp" 2>/dev/null)" = "another program's $PICTURE" ] ||
        e2e_fail "the uninstall changed or deleted the system folder's $PICTURE.bmp"
    done
    [ ! -e "$SYSTEM/glimmerax.scr" ] || e2e_fail "the uninstall left the screensaver"
    ;;
  running-silent)
    use_folder_without_space
    start_program
    state >"$E2E_STATE/before"
    run_wine 2 "the silent install over the running program" "$SETUP" /S
    expect_unchanged "the silent install over the running program"
    uninstall_in_place 2 "$INSTALLED_WIN" /S
    expect_unchanged "the silent uninstall of the running program"
    stop_program
    # The screensaver, run as Windows runs it, from the system folder.
    e2e_start_program "$E2E_STATE" "$WINE_RUN" 'C:\windows\system32\glimmerax.scr' /s
    PROGRAM_WINDOW="$(e2e_wait_window '^Glimmerax$' "$E2E_START_TIMEOUT")"
    PROGRAM_PID="$E2E_PROGRAM_PID"
    run_wine 2 "the silent install with the screensaver running" "$SETUP" /S
    expect_unchanged "the silent install with the screensaver running"
    uninstall_in_place 2 "$INSTALLED_WIN" /S
    expect_unchanged "the silent uninstall with the screensaver running"
    deadline=$((SECONDS + E2E_TIMEOUT))
    while kill -0 "$PROGRAM_PID" 2>/dev/null; do
      [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the screensaver did not end on a key"
      xdotool key x 2>/dev/null || true
      sleep 0.5
    done
    # Closed, both go ahead.
    install_silent
    uninstall_silent "$INSTALLED_WIN"
    [ ! -e "$INSTALLED" ] || e2e_fail "the uninstall after closing left $(ls -A "$INSTALLED" | tr '\n' ' ')"
    ;;
  running-interactive)
    use_folder_without_space
    start_program
    state >"$E2E_STATE/before"
    answer_box "Glimmerax is running: the program (glimmerax.exe)" Escape "the install over the running program" "$SETUP"
    expect_unchanged "the cancelled install"
    answer_box "Glimmerax is running: the program (glimmerax.exe)" Escape "the uninstall of the running program" \
      "$INSTALLED_WIN\\Uninstall.exe" "_?=$INSTALLED_WIN"
    expect_unchanged "the cancelled uninstall"
    stop_program
    ;;
  copied-uninstaller)
    use_folder_without_space
    MINE="$DRIVE_C/MyFiles"
    mkdir -p "$MINE"
    for FILE in README.txt LICENSE.txt chrome.bmp glimmerax.exe; do echo "the user's own $FILE" >"$MINE/$FILE"; done
    cp "$INSTALLED/Uninstall.exe" "$MINE/"
    state >"$E2E_STATE/before"
    uninstall_in_place 2 'C:\MyFiles' /S
    expect_unchanged "the copied uninstaller, silent"
    # Started plainly, as a user would: it returns at once; its copy refuses.
    run_wine 0 "the copied uninstaller, started plainly" 'C:\MyFiles\Uninstall.exe' /S
    expect_unchanged "the copied uninstaller, started plainly"
    answer_box "is not in the folder Glimmerax was installed in" Return "the copied uninstaller" \
      'C:\MyFiles\Uninstall.exe' "_?=C:\\MyFiles"
    expect_unchanged "the copied uninstaller, interactive"
    # With Glimmerax uninstalled there is no record at all.
    uninstall_silent "$INSTALLED_WIN"
    state >"$E2E_STATE/before"
    uninstall_in_place 2 'C:\MyFiles' /S
    expect_unchanged "the copied uninstaller with nothing installed"
    answer_box "Glimmerax is not installed" Return "the copied uninstaller with nothing installed" \
      'C:\MyFiles\Uninstall.exe' "_?=C:\\MyFiles"
    expect_unchanged "the copied uninstaller with nothing installed, interactive"
    ;;
  reinstall-elsewhere)
    install_silent
    install_silent '/D=C:\Games\Glimmerax'
    [ ! -e "$INSTALLED" ] || e2e_fail "the first copy stayed: $(ls -A "$INSTALLED" | tr '\n' ' ')"
    [ -f "$DRIVE_C/Games/Glimmerax/glimmerax.exe" ] || e2e_fail "no program in the second folder"
    [ "$(reg_value InstallLocation)" = 'C:\Games\Glimmerax' ] || e2e_fail "the entry names $(reg_value InstallLocation)"
    [ "$(find "$DRIVE_C" -iname 'Glimmerax.lnk' | wc -l)" = 1 ] || e2e_fail "not one Start-menu entry"
    [ "$(find "$DRIVE_C" -iname 'glimmerax.exe' | wc -l)" = 1 ] || e2e_fail "not one copy: $(find "$DRIVE_C" -iname 'glimmerax.exe')"
    # A third install without /D= goes where the second one went.
    install_silent
    [ ! -e "$INSTALLED" ] || e2e_fail "the third install went to Program Files instead of C:\\Games\\Glimmerax"
    uninstall_silent 'C:\Games\Glimmerax'
    LEFT="$(find "$DRIVE_C" -iname 'glimmerax*' -o -ipath '*/Games/Glimmerax')"
    [ -z "$LEFT" ] || e2e_fail "the uninstall left: $LEFT"
    ;;
  users-folder)
    MINE="$DRIVE_C/MyFiles"
    mkdir -p "$MINE"
    for FILE in README.txt LICENSE.txt chrome.bmp; do echo "the user's own $FILE" >"$MINE/$FILE"; done
    state >"$E2E_STATE/before"
    run_wine 2 "the silent install into a folder of the user's files" "$SETUP" /S '/D=C:\MyFiles'
    expect_unchanged "the silent install into a folder of the user's files"
    # An empty folder is taken, and so is the earlier install's on a reinstall.
    mkdir -p "$DRIVE_C/Games/Glimmerax"
    use_folder_without_space
    install_silent "/D=$INSTALLED_WIN"
    uninstall_silent "$INSTALLED_WIN"
    [ ! -e "$INSTALLED" ] || e2e_fail "the uninstall left $(ls -A "$INSTALLED" | tr '\n' ' ')"
    expect_unchanged "the install and uninstall elsewhere"
    ;;
  quoted-folder)
    state >"$E2E_STATE/before"
    # Wine quotes an argument with a space, as a user typing it would.
    run_wine 2 "the silent install with /D= in quotes" "$SETUP" /S '/D=C:\My Games\Glimmerax'
    expect_unchanged "the silent install with /D= in quotes"
    [ ! -e "$DRIVE_C/My Games" ] || e2e_fail "the install with /D= in quotes made C:\My Games"
    ;;
  held-file)
    [ -n "$HOLD_FILE" ] || e2e_fail "no hold-file program given"
    use_folder_without_space
    RELEASE="$DRIVE_C/release-hold"
    "$WINE_RUN" "$HOLD_FILE" "$INSTALLED_WIN\\chrome.bmp" 'C:\release-hold' >"$E2E_STATE/hold.log" 2>&1 &
    PROGRAM_PID=$!
    deadline=$((SECONDS + E2E_START_TIMEOUT))
    until grep -qx 'held' <(tr -d '\r' <"$E2E_STATE/hold.log"); do
      kill -0 "$PROGRAM_PID" 2>/dev/null || e2e_fail "hold-file ended: $(cat "$E2E_STATE/hold.log")"
      [ "$SECONDS" -lt "$deadline" ] || e2e_fail "hold-file did not open chrome.bmp"
      sleep 0.2
    done
    state >"$E2E_STATE/before"
    uninstall_in_place 2 "$INSTALLED_WIN" /S
    expect_unchanged "the uninstall with chrome.bmp held"
    : >"$RELEASE"
    wait "$PROGRAM_PID" || e2e_fail "hold-file did not end when let go"
    PROGRAM_PID=""
    uninstall_silent "$INSTALLED_WIN"
    [ ! -e "$INSTALLED" ] || e2e_fail "the uninstall after letting go left $(ls -A "$INSTALLED" | tr '\n' ' ')"
    [ ! -e "$DRIVE_C/windows/system32/glimmerax.scr" ] || e2e_fail "the uninstall after letting go left the screensaver"
    ;;
  *) e2e_fail "unknown case $CASE" ;;
esac
echo "PASS: installer $CASE"
