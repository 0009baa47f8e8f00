#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own: a silent install
# (/S) puts the program and its pictures in Program Files\Glimmerax, a
# Start-menu entry, an Add/Remove Programs entry, and the screensaver alone
# (it carries its pictures) in the system folder when the build makes one;
# the installed README.txt is the installed copy's; the program,
# started through the Start-menu entry, shows its title with the rate and
# Escape ends it with 0; the silent uninstall, run as that entry's
# QuietUninstallString says, leaves no file, folder or registry key behind
# that was not there before, the screensaver's settings of the user who
# runs it included.
#   installer_test.sh SETUP VERSION WITH_SCREENSAVER(0|1) WINE_RUN WINEPREFIX_FROM
set -euo pipefail
shopt -s inherit_errexit
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../e2e/e2e_lib.sh"
source "$HERE/package_lib.sh"
SETUP="$1" VERSION="$2" WITH_SCREENSAVER="$3" WINE_RUN="$4" PREFIX_FROM="$5"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimmerax'

[ "$(basename "$SETUP")" = "glimmerax-$VERSION-win32-setup.exe" ] || e2e_fail "not named glimmerax-$VERSION-win32-setup.exe: $SETUP"

e2e_init
e2e_start_display
e2e_use_wineprefix_copy "$PREFIX_FROM" "$WINE_RUN"
PREFIX="$GLIMMERAX_WINEPREFIX"
DRIVE_C="$PREFIX/drive_c"
INSTALLED="$DRIVE_C/Program Files/Glimmerax"
SYSTEM="$DRIVE_C/windows/system32"

# Every program of the prefix has ended and its registry is on disk.
settle() { WINEPREFIX="$PREFIX" wineserver -w; }

# snapshot NAME: every file and folder of drive C:, and every registry key
# (the hives' key lines without their time stamps).
snapshot() {
  settle
  (cd "$DRIVE_C" && find . | LC_ALL=C sort) >"$E2E_STATE/$1.files"
  sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$PREFIX/system.reg" "$PREFIX/user.reg" | LC_ALL=C sort >"$E2E_STATE/$1.keys"
}

# reg_value NAME: a value of the uninstall entry, as Windows' own reg shows it.
reg_value() {
  "$WINE_RUN" reg query "$UNINSTALL_KEY" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# A restart of the prefix before each snapshot: Wine adds keys of its own
# the first time, and the uninstaller, which runs from a copy of itself in
# the temporary folder, leaves that copy to be deleted at the next restart,
# as on Windows.
restart() { "$WINE_RUN" wineboot -r >/dev/null 2>&1 || e2e_fail "wineboot -r failed"; }
restart
snapshot before

e2e_note "silent install"
"$WINE_RUN" "$SETUP" /S >"$E2E_STATE/install.log" 2>&1 || e2e_fail "the silent install failed ($(tail -n 5 "$E2E_STATE/install.log"))"
settle

EXPECTED=(LICENSE.txt README.txt Uninstall.exe background.bmp chrome.bmp glimmerax.exe)
(cd "$INSTALLED" 2>/dev/null && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort) >"$E2E_STATE/installed" ||
  e2e_fail "no install folder Program Files\\Glimmerax"
package_expect_listing "$E2E_STATE/installed" "${EXPECTED[@]}"
grep -q "Glimmerax $VERSION" "$INSTALLED/README.txt" || e2e_fail "the installed README.txt does not name version $VERSION"
grep -q 'put here by the Glimmerax installer' "$INSTALLED/README.txt" || e2e_fail "the installed README.txt is not the installed copy's"
if grep -qiE 'unzip|nothing to install' "$INSTALLED/README.txt"; then e2e_fail "the installed README.txt tells how to unzip"; fi

find "$DRIVE_C" -iname 'Glimmerax.lnk' >"$E2E_STATE/shortcuts"
[ "$(wc -l <"$E2E_STATE/shortcuts")" = 1 ] || e2e_fail "not one Start-menu entry: $(cat "$E2E_STATE/shortcuts")"
SHORTCUT="$(cat "$E2E_STATE/shortcuts")"
[[ "$SHORTCUT" == */"Start Menu/Programs/Glimmerax.lnk" ]] || e2e_fail "the shortcut is not in a Start menu: $SHORTCUT"

# The screensaver carries its pictures: none go into the system folder.
find "$DRIVE_C" -iname 'glimmerax.scr' >"$E2E_STATE/screensavers"
if [ "$WITH_SCREENSAVER" = 1 ]; then
  [ "$(cat "$E2E_STATE/screensavers")" = "$SYSTEM/glimmerax.scr" ] ||
    e2e_fail "the screensaver is not (only) in the system folder: $(cat "$E2E_STATE/screensavers")"
else
  [ ! -s "$E2E_STATE/screensavers" ] || e2e_fail "a screensaver the build did not make: $(cat "$E2E_STATE/screensavers")"
fi
for PICTURE in chrome.bmp background.bmp; do
  [ ! -e "$SYSTEM/$PICTURE" ] || e2e_fail "$PICTURE was put in the system folder"
done

[ "$(reg_value DisplayName)" = Glimmerax ] || e2e_fail "the uninstall entry has no DisplayName Glimmerax"
[ "$(reg_value DisplayVersion)" = "$VERSION" ] || e2e_fail "the uninstall entry has no DisplayVersion $VERSION"
[ "$(reg_value InstallLocation)" = 'C:\Program Files\Glimmerax' ] || e2e_fail "the uninstall entry names another folder"
QUIET="$(reg_value QuietUninstallString)"
[[ "$QUIET" =~ ^\"([^\"]+)\"\ /S$ ]] || e2e_fail "no QuietUninstallString of the form \"...\" /S: '$QUIET'"
UNINSTALLER="${BASH_REMATCH[1]}"
[ "$UNINSTALLER" = 'C:\Program Files\Glimmerax\Uninstall.exe' ] || e2e_fail "the uninstaller is elsewhere: $UNINSTALLER"

# The Start-menu entry names the program and, as its working folder, the
# install folder, where the pictures are; started through it (Wine's start
# cannot wait for a program behind a shortcut), it shows the title with the
# rate, so it found them, and Escape ends it.
SHORTCUT_STRINGS="$(strings -el "$SHORTCUT")"
grep -qxF 'C:\Program Files\Glimmerax' <<<"$SHORTCUT_STRINGS" || e2e_fail "the shortcut's working folder is not the install folder"
strings "$SHORTCUT" | grep -qxF 'C:\Program Files\Glimmerax\glimmerax.exe' || e2e_fail "the shortcut does not start glimmerax.exe"
e2e_note "the program, through its Start-menu entry"
"$WINE_RUN" start /unix "$SHORTCUT" >"$E2E_STATE/shortcut.log" 2>&1 || e2e_fail "start could not open the shortcut"
display_wait_window "$READY_TITLE" "$E2E_START_TIMEOUT" || e2e_fail "no window with the rate after starting the shortcut"
e2e_keydown "$DISPLAY_WINDOW" Escape
timeout "$E2E_TIMEOUT" env WINEPREFIX="$PREFIX" wineserver -w || e2e_fail "the program from the shortcut did not end on Escape"
xdotool keyup Escape

# And from the install folder itself, where its exit code can be seen.
e2e_note "the program, in the install folder"
package_run_and_escape "$INSTALLED" "$WINE_RUN" ./glimmerax.exe
settle

# The screensaver's settings, as its dialog keeps them for this user.
SETTINGS_KEY='HKCU\Software\Glimmerax\Saver'
"$WINE_RUN" reg add "$SETTINGS_KEY" /v Look /t REG_DWORD /d 2 /f >/dev/null 2>&1 || e2e_fail "reg add $SETTINGS_KEY failed"
settle

e2e_note "silent uninstall"
"$WINE_RUN" "$UNINSTALLER" /S >"$E2E_STATE/uninstall.log" 2>&1 || e2e_fail "the silent uninstall failed"
# The uninstaller hands over to a copy of itself and returns at once.
settle
restart
snapshot after

[ ! -e "$INSTALLED" ] || e2e_fail "the install folder is still there: $(ls -A "$INSTALLED" | tr '\n' ' ')"
[ ! -e "$SHORTCUT" ] || e2e_fail "the Start-menu entry is still there"
for FILE in glimmerax.scr chrome.bmp background.bmp; do
  [ ! -e "$SYSTEM/$FILE" ] || e2e_fail "$FILE is still in the system folder"
done
if "$WINE_RUN" reg query "$UNINSTALL_KEY" >/dev/null 2>&1; then e2e_fail "the uninstall entry is still there"; fi
if "$WINE_RUN" reg query 'HKCU\Software\Glimmerax' >/dev/null 2>&1; then e2e_fail "the screensaver's settings are still there"; fi
LEFT=""
for KIND in files keys; do
  if ! diff "$E2E_STATE/before.$KIND" "$E2E_STATE/after.$KIND" >"$E2E_STATE/$KIND.diff"; then
    echo "--- $KIND: before the install (<), after the uninstall (>)" >&2
    cat "$E2E_STATE/$KIND.diff" >&2
    LEFT="${LEFT:+$LEFT and }$KIND"
  fi
done
[ -z "$LEFT" ] || e2e_fail "the uninstall left $LEFT behind that were not there before"
echo "PASS: the installer puts down the program, its entries$([ "$WITH_SCREENSAVER" = 1 ] && echo ' and the screensaver'), the program starts from its Start-menu entry, and the uninstaller leaves nothing behind"
