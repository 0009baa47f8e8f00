#!/usr/bin/env bash
# The dependency profiles, read without installing anything: what the run
# command asks for holds no Wine, no cross compiler, no i386 package and no
# test library unless it runs the Windows program; the test profile covers
# every other; every package named is one apt knows.
#   profiles_test.sh SOURCE_DIR
set -euo pipefail
ROOT="$1"
DEPS="$ROOT/scripts/install-deps.sh"
RUN="$ROOT/scripts/run.sh"
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

list() { "$@" | sort -u; }
# holds_none NAME LIST PATTERN...: no package of LIST matches a pattern.
holds_none() {
  local name="$1" packages="$2" pattern
  shift 2
  for pattern in "$@"; do
    if grep -Eq "$pattern" <<<"$packages"; then
      fail "$name holds $(grep -E "$pattern" <<<"$packages" | tr '\n' ' ')(/$pattern/)"
    fi
  done
}
holds_all() {
  local name="$1" packages="$2" package
  shift 2
  for package in "$@"; do
    grep -qx -- "$package" <<<"$packages" || fail "$name lacks $package"
  done
}

WINE_PATTERNS=('^wine' 'mingw' ':i386$')
TEST_PATTERNS=('gtest|googletest' 'benchmark' '^clang' 'osmesa' 'lintian' 'weston' 'ffmpeg')
HEADLESS_PATTERNS=('^xvfb$' '^xdotool$' '^imagemagick$')

NATIVE="$(list "$DEPS" --print native)"
HEADLESS="$(list "$DEPS" --print headless)"
WINE="$(list "$DEPS" --print wine)"
PACKAGE="$(list "$DEPS" --print package)"
WEB="$(list "$DEPS" --print web)"
TEST="$(list "$DEPS" --print test)"
[ "$(list "$DEPS" --print)" = "$NATIVE" ] || fail "the default profile is not the native one"

holds_all native "$NATIVE" build-essential cmake ninja-build libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev
holds_none native "$NATIVE" "${WINE_PATTERNS[@]}" "${TEST_PATTERNS[@]}" "${HEADLESS_PATTERNS[@]}"
holds_all headless "$HEADLESS" xvfb xdotool imagemagick libsdl2-dev
holds_none headless "$HEADLESS" "${WINE_PATTERNS[@]}" "${TEST_PATTERNS[@]}"
holds_all wine "$WINE" g++-mingw-w64-i686-posix wine wine32:i386
holds_none wine "$WINE" "${TEST_PATTERNS[@]}" 'libsdl2'
holds_all package "$PACKAGE" g++-mingw-w64-i686-posix libsdl2-dev dpkg-dev nsis zip
holds_none package "$PACKAGE" '^wine' ':i386$' "${TEST_PATTERNS[@]}"
holds_all package "$PACKAGE" emscripten
holds_all web "$WEB" emscripten nodejs chromium cmake ninja-build
holds_none web "$WEB" "${WINE_PATTERNS[@]}" "${TEST_PATTERNS[@]}" "${HEADLESS_PATTERNS[@]}" 'libsdl2'
# The scripts beside the test command install only what they use.
FUZZ="$(list "$DEPS" --print fuzz)"
FRAME_BENCH="$(list "$DEPS" --print frame-bench)"
SAVER_BENCH="$(list "$DEPS" --print saver-bench)"
holds_all fuzz "$FUZZ" clang libclang-rt-dev libgtest-dev libsdl2-dev
holds_none fuzz "$FUZZ" "${WINE_PATTERNS[@]}" 'lintian' 'weston' 'ffmpeg' 'vtk' 'gnuplot'
holds_all frame-bench "$FRAME_BENCH" libbenchmark-dev libosmesa6-dev libgtest-dev libsdl2-dev
holds_none frame-bench "$FRAME_BENCH" "${WINE_PATTERNS[@]}" 'vtk' 'gnuplot' 'lintian' 'weston'
holds_all saver-bench "$SAVER_BENCH" xscreensaver-gl xvfb libsdl2-dev
holds_none saver-bench "$SAVER_BENCH" "${WINE_PATTERNS[@]}" "${TEST_PATTERNS[@]}"
holds_all native "$NATIVE" libpng-dev
holds_all wine "$WINE" libpng-dev
for OTHER in "$NATIVE" "$HEADLESS" "$WINE" "$PACKAGE" "$WEB" "$FUZZ" "$FRAME_BENCH" "$SAVER_BENCH"; do
  holds_all test "$TEST" $OTHER
done
holds_all test "$TEST" libgtest-dev libbenchmark-dev libosmesa6-dev lintian weston libdecor-0-plugin-1-cairo ffmpeg zip unzip mmdebstrap

# What the run command itself asks for, shown or headless, native or Wine.
RUN_SHOWN="$(DISPLAY= WAYLAND_DISPLAY=wayland-test list "$RUN" --print-deps)"
RUN_HEADLESS="$(list "$RUN" --headless --print-deps)"
RUN_WINE="$(list "$RUN" --wine --headless --print-deps)"
RUN_WEB="$(list "$RUN" --web --headless --print-deps)"
[ "$RUN_SHOWN" = "$NATIVE" ] || fail "run.sh on a display asks for more than the native profile: $(comm -13 <(echo "$NATIVE") <(echo "$RUN_SHOWN") | tr '\n' ' ')"
holds_none "run.sh --headless" "$RUN_HEADLESS" "${WINE_PATTERNS[@]}" "${TEST_PATTERNS[@]}"
holds_all "run.sh --headless" "$RUN_HEADLESS" xvfb xdotool imagemagick
holds_none "run.sh --wine" "$RUN_WINE" "${TEST_PATTERNS[@]}"
holds_all "run.sh --wine" "$RUN_WINE" wine32:i386 g++-mingw-w64-i686-posix xvfb
[ "$RUN_WEB" = "$WEB" ] || fail "run.sh --web asks for other than the web profile: $(echo $RUN_WEB)"

# Every name is one the package lists know (a typo would only show on a
# fresh machine).
# shellcheck disable=SC2086
if command -v apt-cache >/dev/null && ! apt-cache show $TEST >/dev/null 2>&1; then
  for PACKAGE_NAME in $TEST; do
    apt-cache show "$PACKAGE_NAME" >/dev/null 2>&1 || fail "apt knows no package $PACKAGE_NAME"
  done
fi

[ "$FAILED" = 0 ] || exit 1
echo "PASS: native $(wc -l <<<"$NATIVE"), headless $(wc -l <<<"$HEADLESS"), wine $(wc -l <<<"$WINE"), package $(wc -l <<<"$PACKAGE"), web $(wc -l <<<"$WEB"), test $(wc -l <<<"$TEST") packages listed"
