#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root (the machine is not
# changed): its control data, its files, its launcher started from an
# unrelated folder (title, Escape ends it with 0), and no lintian errors.
#   deb_test.sh DEB VERSION
set -euo pipefail
shopt -s inherit_errexit
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../e2e/e2e_lib.sh"
source "$HERE/package_lib.sh"
DEB="$1" VERSION="$2"

[ "$(basename "$DEB")" = "glimmerax_${VERSION}_amd64.deb" ] || e2e_fail "not named as Debian names it: $DEB"
[ "$(dpkg-deb -f "$DEB" Package)" = glimmerax ] || e2e_fail "package name"
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || e2e_fail "package version"
[ "$(dpkg-deb -f "$DEB" Architecture)" = amd64 ] || e2e_fail "package architecture"
# SDL loads libGL at run time, so no library lookup finds it or the Mesa
# GLX vendor: they are named. The libdecor plugin only serves Wayland.
DEPENDS="$(dpkg-deb -f "$DEB" Depends)"
for NEEDED in libsdl2-2.0-0 libglu1-mesa libopengl0 libgl1 'libglx-mesa0 | libglx-vendor' libc6; do
  [[ "$DEPENDS" == *"$NEEDED"* ]] || e2e_fail "Depends lacks $NEEDED: $DEPENDS"
done
[[ "$DEPENDS" != *libdecor-0-plugin* ]] || e2e_fail "the libdecor plugin is a Depends: $DEPENDS"
[[ "$(dpkg-deb -f "$DEB" Recommends)" == *libdecor-0-plugin-1-cairo* ]] || e2e_fail "the libdecor plugin is not recommended"

e2e_init
ROOT="$E2E_STATE/root"
dpkg -x "$DEB" "$ROOT"
for FILE in usr/bin/glimmerax usr/lib/glimmerax/glimmerax usr/share/glimmerax/chrome.bmp \
  usr/share/glimmerax/background.bmp usr/share/applications/glimmerax.desktop \
  usr/share/icons/hicolor/48x48/apps/glimmerax.png usr/share/icons/hicolor/256x256/apps/glimmerax.png \
  usr/share/doc/glimmerax/copyright usr/share/man/man6/glimmerax.6.gz \
  usr/libexec/xscreensaver/glimmerax-saver usr/share/xscreensaver/config/glimmerax-saver.xml \
  usr/share/applications/screensavers/glimmerax.desktop; do
  [ -f "$ROOT/$FILE" ] || e2e_fail "the package has no /$FILE"
done
[ -x "$ROOT/usr/bin/glimmerax" ] || e2e_fail "the launcher is not executable"
DESKTOP="$ROOT/usr/share/applications/glimmerax.desktop"
grep -qx 'Exec=glimmerax' "$DESKTOP" || e2e_fail "the desktop entry does not start glimmerax"
grep -qx 'Icon=glimmerax' "$DESKTOP" || e2e_fail "the desktop entry names no icon"
[ "$(identify -format '%wx%h' "$ROOT/usr/share/icons/hicolor/48x48/apps/glimmerax.png")" = 48x48 ] ||
  e2e_fail "the 48x48 icon is not 48x48"

# From an unrelated folder, through the launcher: it finds the program and
# the pictures beside itself.
ELSEWHERE="$E2E_STATE/elsewhere"
mkdir "$ELSEWHERE"
package_run_and_escape "$ELSEWHERE" "$ROOT/usr/bin/glimmerax"

# The XScreenSaver mode finds the pictures from its own folder, and SIGTERM
# (as the daemon ends it) ends it with 0.
grep -q '<command arg="--root"/>' "$ROOT/usr/share/xscreensaver/config/glimmerax-saver.xml" ||
  e2e_fail "the mode's settings layout does not start it on the root window"
grep -qx 'Exec=/usr/libexec/xscreensaver/glimmerax-saver --root' "$ROOT/usr/share/applications/screensavers/glimmerax.desktop" ||
  e2e_fail "the screensaver entry does not start the mode"
e2e_start_program "$ELSEWHERE" "$ROOT/usr/libexec/xscreensaver/glimmerax-saver" --window
ID="$(e2e_wait_window '^Glimmerax' "$E2E_START_TIMEOUT")"
e2e_wait_title "$ID" '^Glimmerax   \[[0-9]+ FPS\]$' >/dev/null
kill -TERM "$E2E_PROGRAM_PID"
e2e_wait_exit
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the mode ended with $E2E_EXIT_CODE after SIGTERM"

command -v lintian >/dev/null || e2e_fail "lintian is not installed (scripts/install-deps.sh --test)"
# Lintian's own exit code also counts warnings on some versions: errors are
# the E: lines.
LINTIAN="$(lintian --tag-display-limit 0 "$DEB" 2>&1 || true)"
echo "$LINTIAN"
if grep -q '^E:' <<<"$LINTIAN"; then e2e_fail "lintian reports errors"; fi
echo "PASS: the Debian package starts through its launcher, and lintian reports no errors"
