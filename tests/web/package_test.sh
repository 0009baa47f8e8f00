#!/usr/bin/env bash
# The browser build's zip, as a visitor's host gets it: made by CPack from
# this build, one folder of exactly the page's files, and the page served
# from the unpacked folder starts and shows its title in headless Chromium.
#   package_test.sh BUILD_DIR VERSION NODE BROWSER_TEST
set -euo pipefail
BUILD="$1" VERSION="$2" NODE="$3" BROWSER_TEST="$4"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-web-zip.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

(cd "$BUILD" && cpack -B "$WORK/out" >/dev/null)
ZIP="$WORK/out/glimmerax-$VERSION-web.zip"
[ -f "$ZIP" ] || { echo "FAIL: no $(basename "$ZIP") made: $(ls "$WORK/out")" >&2; exit 1; }
FOLDER="glimmerax-$VERSION-web"
LISTED="$(unzip -Z1 "$ZIP" | grep -v '/$' | sort)"
WANTED="$(printf "$FOLDER/%s\n" LICENSE.txt README.txt apple-touch-icon.png favicon.ico glimmerax-offline.html glimmerax.data glimmerax.js glimmerax.wasm \
  index.html manifest.webmanifest preview.jpg still.jpg portable/glimmerax.js portable/glimmerax.wasm | sort)"
if [ "$LISTED" != "$WANTED" ]; then
  echo "FAIL: the zip holds:" $LISTED "; want:" $WANTED >&2
  exit 1
fi
unzip -q "$ZIP" -d "$WORK/site"
grep -q "Glimmerax $VERSION for the browser" "$WORK/site/$FOLDER/README.txt" || { echo "FAIL: README.txt without its version" >&2; exit 1; }
"$NODE" "$BROWSER_TEST" start "$WORK/site/$FOLDER"
