#!/usr/bin/env bash
# The Windows zip: exactly its files; the program in it carries its icon and
# version and imports only Windows' own DLLs; unzipped into an empty folder,
# it starts under Wine from there and Escape ends it with 0.
#   zip_test.sh ZIP VERSION OBJDUMP WINDRES WINE_RUN WINEPREFIX_FROM
set -euo pipefail
shopt -s inherit_errexit
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../e2e/e2e_lib.sh"
source "$HERE/package_lib.sh"
ZIP="$1" VERSION="$2" OBJDUMP="$3" WINDRES="$4" WINE_RUN="$5" PREFIX_FROM="$6"
TOP="glimmerax-$VERSION-win32"

e2e_init
unzip -Z1 "$ZIP" | grep -v '/$' >"$E2E_STATE/listing"
package_expect_listing "$E2E_STATE/listing" \
  "$TOP/glimmerax.exe" "$TOP/glimmerax.scr" "$TOP/chrome.bmp" "$TOP/background.bmp" "$TOP/README.txt" "$TOP/LICENSE.txt"

UNPACKED="$E2E_STATE/unzipped"
mkdir "$UNPACKED"
(cd "$UNPACKED" && unzip -q "$ZIP")
DIR="$UNPACKED/$TOP"
grep -q "Glimmerax $VERSION" "$DIR/README.txt" || e2e_fail "README.txt does not name version $VERSION"
grep -q "SSE2" "$DIR/README.txt" || e2e_fail "README.txt does not say it needs SSE2"
grep -q $'\r$' "$DIR/README.txt" || e2e_fail "README.txt has no Windows line ends"
grep -q "MIT License" "$DIR/LICENSE.txt" || e2e_fail "LICENSE.txt is not the licence"

bash "$HERE/../e2e/wine/check_imports.sh" "$OBJDUMP" "$DIR/glimmerax.exe"
RESOURCES="$("$WINDRES" -i "$DIR/glimmerax.exe" -O rc)"
IFS=. read -r MAJOR MINOR PATCH <<<"$VERSION"
grep -q "RT_GROUP_ICON" <<<"$RESOURCES" || e2e_fail "no icon in glimmerax.exe"
grep -q "FILEVERSION $MAJOR, $MINOR, $PATCH, 0" <<<"$RESOURCES" || e2e_fail "no version $VERSION in glimmerax.exe"
grep -q "VALUE \"ProductName\", \"Glimmerax\"" <<<"$RESOURCES" || e2e_fail "no product name in glimmerax.exe"
grep -q "VALUE \"ProductVersion\", \"$VERSION\"" <<<"$RESOURCES" || e2e_fail "no product version in glimmerax.exe"
grep -q "VALUE \"FileDescription\"" <<<"$RESOURCES" || e2e_fail "no description in glimmerax.exe"

# The screensaver beside it: its name in the screensaver list (string 1),
# icon and version, and Windows' own DLLs only.
bash "$HERE/../e2e/wine/check_imports.sh" "$OBJDUMP" "$DIR/glimmerax.scr" ADVAPI32.DLL COMDLG32.DLL
RESOURCES="$("$WINDRES" -i "$DIR/glimmerax.scr" -O rc)"
grep -q "RT_GROUP_ICON" <<<"$RESOURCES" || e2e_fail "no icon in glimmerax.scr"
grep -qE '^ *1, *"Glimmerax"$' <<<"$RESOURCES" || e2e_fail "no name as string 1 in glimmerax.scr"
grep -q "FILEVERSION $MAJOR, $MINOR, $PATCH, 0" <<<"$RESOURCES" || e2e_fail "no version $VERSION in glimmerax.scr"
grep -q "VALUE \"OriginalFilename\", \"glimmerax.scr\"" <<<"$RESOURCES" || e2e_fail "glimmerax.scr names another file"

e2e_use_wineprefix_copy "$PREFIX_FROM" "$WINE_RUN"
package_run_and_escape "$DIR" "$WINE_RUN" ./glimmerax.exe
echo "PASS: the zip holds its files and its program runs from where it was unzipped"
