#!/usr/bin/env bash
# The Linux tarball: exactly its files; unpacked into an empty folder, the
# program starts from there and Escape ends it with 0.
#   tarball_test.sh TARBALL VERSION
set -euo pipefail
shopt -s inherit_errexit
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../e2e/e2e_lib.sh"
source "$HERE/package_lib.sh"
TARBALL="$1" VERSION="$2"
TOP="glimmerax-$VERSION-linux-x86_64"

e2e_init
tar -tzf "$TARBALL" | grep -v '/$' >"$E2E_STATE/listing"
package_expect_listing "$E2E_STATE/listing" "$TOP/glimmerax" "$TOP/lib/glimmerax/glimmerax" \
  "$TOP/chrome.bmp" "$TOP/background.bmp" "$TOP/README.txt" "$TOP/LICENSE.txt"

UNPACKED="$E2E_STATE/unpacked"
mkdir "$UNPACKED"
tar -xzf "$TARBALL" -C "$UNPACKED"
DIR="$UNPACKED/$TOP"
[ -x "$DIR/glimmerax" ] || e2e_fail "glimmerax is not executable"
grep -q "Glimmerax $VERSION" "$DIR/README.txt" || e2e_fail "README.txt does not name version $VERSION"
if grep -q $'\r' "$DIR/README.txt"; then e2e_fail "README.txt has Windows line ends"; fi

package_run_and_escape "$DIR" ./glimmerax
# The launcher finds the pictures from any folder, here the one above.
package_run_and_escape "$UNPACKED" "./$TOP/glimmerax"
sed "s/@PROJECT_VERSION@/$VERSION/g" "$HERE/../../cmake/package/glimmerax-launcher.sh.in" | cmp -s - "$DIR/glimmerax" ||
  e2e_fail "not the package's launcher"

# The launcher answers these itself, at once, without starting the demo
# (no display either, so a demo started by mistake fails rather than waits).
LAUNCHER_CASES=(
  "--help|^usage: glimmerax \[--help \| --version\]$"
  "-h|^usage: glimmerax "
  "--version|^glimmerax $VERSION$"
)
for CASE in "${LAUNCHER_CASES[@]}"; do
  OPTION="${CASE%%|*}" PATTERN="${CASE#*|}"
  STATUS=0
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$DIR/glimmerax" "$OPTION" >"$E2E_STATE/out" 2>"$E2E_STATE/err" || STATUS=$?
  [ "$STATUS" = 0 ] || e2e_fail "glimmerax $OPTION: exit code $STATUS, expected 0 ($(cat "$E2E_STATE/err"))"
  [ ! -s "$E2E_STATE/err" ] || e2e_fail "glimmerax $OPTION wrote on stderr: $(cat "$E2E_STATE/err")"
  head -n 1 "$E2E_STATE/out" | grep -Eq -- "$PATTERN" || e2e_fail "glimmerax $OPTION printed: $(head -n 3 "$E2E_STATE/out")"
done
[ "$(wc -l <"$E2E_STATE/out")" = 1 ] || e2e_fail "--version printed more than one line"
echo "PASS: the tarball holds its files, its launcher starts the program from its folder and from the one above and answers --help and --version"
