#!/usr/bin/env bash
# The packages are reproducible: the builds scripts/package.sh makes (the
# run-cross and run presets, and the browser build without its tests), each
# configured, built and packed twice in separate folders under a different
# umask, time zone and locale, give the same bytes for all five packages:
# the zip, the installer, the tarball, the Debian package and the web zip.
# cpack itself runs under umask 022, as package.sh runs it: CPack's Debian
# writer gives the package's own control members the umask's modes.
# Their time stamps are the last commit's, or SOURCE_DATE_EPOCH when it is
# set, or the release date when there is no git. The second set also goes
# through the hardening check.
#   reproducible_test.sh SOURCE_DIR VERSION
set -euo pipefail
SOURCE="$1" VERSION="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-reproducible.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
unset SOURCE_DATE_EPOCH
fail() { echo "FAIL: $*" >&2; exit 1; }

# make_packages DIR UMASK TZ LOCALE: the three builds into DIR/out.
make_packages() {
  local dir="$1" preset options
  mkdir -p "$dir/out"
  for preset in run-cross run web; do
    options=()
    # As scripts/package.sh builds the page: its tests need Chromium.
    [ "$preset" != web ] || options=(-DGLIMMERAX_TESTS=OFF)
    (
      umask "$2"
      export TZ="$3" LC_ALL="$4"
      cd "$SOURCE"
      cmake --preset "$preset" -B "$dir/$preset" "${options[@]}" >"$dir/$preset.log" 2>&1 &&
        cmake --build "$dir/$preset" --parallel 2 >>"$dir/$preset.log" 2>&1 &&
        cd "$dir/$preset" && (umask 022 && cpack -B "$dir/out") >>"$dir/$preset.log" 2>&1
    ) || { cat "$dir/$preset.log" >&2; fail "the $preset packages could not be made in $dir"; }
  done
  rm -rf "$dir/out/_CPack_Packages"
}

# A POSIX time-zone string needs no tzdata: 12:45 ahead of UTC.
make_packages "$WORK/first" 022 UTC0 C
make_packages "$WORK/second copy, elsewhere" 002 XYZ-12:45 C.UTF-8
FIRST="$WORK/first/out"
SECOND="$WORK/second copy, elsewhere/out"

PACKAGES=("glimmerax-$VERSION-win32.zip" "glimmerax-$VERSION-win32-setup.exe"
  "glimmerax-$VERSION-linux-x86_64.tar.gz" "glimmerax_${VERSION}_amd64.deb" "glimmerax-$VERSION-web.zip")
[ "$(ls "$FIRST")" = "$(printf '%s\n' "${PACKAGES[@]}" | LC_ALL=C sort)" ] || fail "the packages made: $(ls "$FIRST" | tr '\n' ' ')"
for PACKAGE in "${PACKAGES[@]}"; do
  if ! cmp "$FIRST/$PACKAGE" "$SECOND/$PACKAGE"; then
    case "$PACKAGE" in
      *.tar.gz) diff <(tar --utc --full-time -tvzf "$FIRST/$PACKAGE") <(tar --utc --full-time -tvzf "$SECOND/$PACKAGE") >&2 || true ;;
      *.deb) diff <(dpkg-deb -c "$FIRST/$PACKAGE") <(dpkg-deb -c "$SECOND/$PACKAGE") >&2 || true ;;
      *.zip) diff <(unzip -Zv "$FIRST/$PACKAGE") <(unzip -Zv "$SECOND/$PACKAGE") >&2 || true ;;
    esac
    fail "$PACKAGE differs between two builds of one commit"
  fi
  echo "same bytes: $PACKAGE ($(stat -c %s "$FIRST/$PACKAGE") bytes)"
done

# stamps TARBALL: the distinct time stamps of its entries, in seconds.
stamps() { tar --utc --full-time -tvzf "$1" | awk '{ print $4 " " $5 }' | sort -u | while read -r STAMP; do date -u -d "$STAMP" +%s; done; }
stamps_deb() { dpkg-deb --fsys-tarfile "$1" | tar --utc --full-time -tv | awk '{ print $4 " " $5 }' | sort -u | while read -r STAMP; do date -u -d "$STAMP" +%s; done; }

TARBALL="glimmerax-$VERSION-linux-x86_64.tar.gz"
DEB="glimmerax_${VERSION}_amd64.deb"
if git -C "$SOURCE" rev-parse --git-dir >/dev/null 2>&1; then
  COMMIT_TIME="$(git -C "$SOURCE" log -1 --format=%ct)"
  [ "$(stamps "$FIRST/$TARBALL")" = "$COMMIT_TIME" ] || fail "the tarball's time stamps are not the commit's ($COMMIT_TIME): $(stamps "$FIRST/$TARBALL" | tr '\n' ' ')"
  [ "$(stamps_deb "$FIRST/$DEB")" = "$COMMIT_TIME" ] || fail "the Debian package's time stamps are not the commit's ($COMMIT_TIME)"
  echo "time stamps: the commit's, $(date -u -d "@$COMMIT_TIME")"
fi

# The other two sources of the time, on the tarball alone.
RELEASE_DATE="$(sed -n 's/^set(GLIMMERAX_RELEASE_DATE "\([0-9-]*\)")$/\1/p' "$SOURCE/cmake/packaging.cmake")"
RELEASE_TIME="$(date -u -d "$RELEASE_DATE" +%s)"
for CASE in "SOURCE_DATE_EPOCH=1000000000:1000000000" "GIT_DIR=/nonexistent:$RELEASE_TIME"; do
  SETTING="${CASE%:*}" EXPECTED="${CASE##*:}"
  rm -rf "$WORK/again"
  (cd "$WORK/first/run" && env "$SETTING" cpack -G TGZ -B "$WORK/again" >"$WORK/again.log" 2>&1) ||
    { cat "$WORK/again.log" >&2; fail "cpack with $SETTING failed"; }
  [ "$(stamps "$WORK/again/$TARBALL")" = "$EXPECTED" ] || fail "with $SETTING the time stamps are not $EXPECTED: $(stamps "$WORK/again/$TARBALL" | tr '\n' ' ')"
  echo "time stamps with $SETTING: $(date -u -d "@$EXPECTED")"
done

bash "$HERE/hardening_test.sh" "$SECOND/$DEB" "$SECOND/$TARBALL"
echo "PASS: two builds of one commit give the same bytes for all five packages"
