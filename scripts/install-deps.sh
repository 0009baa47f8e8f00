#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, when missing. Works as root or
# through sudo. Only a profile that needs 32-bit Wine adds the i386
# architecture.
#
#   scripts/install-deps.sh [--print] [PROFILE...]
#
#   native    the Linux program: compiler, CMake, Ninja, SDL2, GL and GLU headers (the default)
#   headless  what a run on a virtual display needs: Xvfb, xdotool, ImageMagick
#   wine      the Windows program: the MinGW-w64 i686 cross compiler and 32-bit Wine
#   package   what scripts/package.sh needs: all three programs' builds, dpkg-dev, nsis, zip
#   web       the browser build and its run: emscripten, node and npm, Chromium (headless runs and tests)
#   fuzz      scripts/fuzz.sh: the native build, clang with its sanitizer runtimes, GoogleTest
#   frame-bench  scripts/bench-frame.sh: the native build, Google Benchmark, OSMesa, GoogleTest
#   saver-bench  scripts/bench-saver.sh: the native build, a virtual display, XScreenSaver's GL modes
#   test      everything the test command needs (all of the above and the test libraries,
#             mmdebstrap for the packages' run on a minimal Debian 12)
#   bench     scripts/bench-engine.sh: the test profile, VTK (the engine's peer), gnuplot (its plot) and
#             gcc's 32-bit libraries (the engine as 32-bit Linux code)
#
#   --native, --headless, --wine, --package, --web, --fuzz, --frame-bench, --saver-bench, --test, --bench
#             the same as the bare names
#   --print   print the profiles' packages, one a line, and install nothing
set -euo pipefail
source "$(dirname "$0")/lib/args.sh"

# libpng: the picture generator writes the icon's PNGs with it. libstb-dev:
# the picture reader's PNG and JPEG decoder, one header for every target.
BASE=(build-essential cmake ninja-build pkg-config libpng-dev libstb-dev)
NATIVE=("${BASE[@]}" libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev libx11-dev)
HEADLESS=(xvfb xfonts-base xdotool x11-utils imagemagick)
CROSS=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686)
WINE=("${BASE[@]}" "${CROSS[@]}"
  wine wine32:i386 wine64 libgl1-mesa-dri:i386 libglx-mesa0:i386 libgl1:i386)
# The browser build: emscripten (its system libraries come prebuilt, so it
# needs no download), node for its tools and the test driver, npm for the
# driver's one package, Chromium to run the page headless. A node that
# brings its own npm needs no npm package.
WEB=("${BASE[@]}" emscripten nodejs chromium)
if ! command -v npm >/dev/null; then WEB+=(npm); fi
# CPack's DEB generator reads the program's shared libraries with file and
# dpkg-shlibdeps; its NSIS generator runs makensis for the Windows installer;
# the zips are written again with zip, in name order (cmake/cpack-archive.cmake).
PACKAGE=("${NATIVE[@]}" "${CROSS[@]}" emscripten nodejs dpkg-dev file nsis zip)
# The sanitize preset configures the tests (GoogleTest, X11's headers).
FUZZ=("${NATIVE[@]}" clang libclang-rt-dev googletest libgtest-dev libx11-dev)
FRAME_BENCH=("${NATIVE[@]}" googletest libgtest-dev libbenchmark-dev libosmesa6-dev)
# lavalite and gears, the stock modes the mode's CPU is weighed against.
SAVER_BENCH=("${NATIVE[@]}" "${HEADLESS[@]}" xscreensaver-gl procps)
TEST=("${NATIVE[@]}" "${HEADLESS[@]}" "${WINE[@]}" "${PACKAGE[@]}" "${WEB[@]}" "${FUZZ[@]}" "${FRAME_BENCH[@]}"
  "${SAVER_BENCH[@]}"
  git python3 util-linux procps
  lintian zip unzip weston libdecor-0-plugin-1-cairo ffmpeg mmdebstrap
  xscreensaver xscreensaver-data xscreensaver-gl)
BENCH=("${TEST[@]}" libvtk9-dev gnuplot-nox g++-multilib)

PRINT=0
PROFILES=()
for ARG in "$@"; do
  case "$ARG" in
    --print) PRINT=1 ;;
    --native | native) PROFILES+=(native) ;;
    --headless | headless) PROFILES+=(headless) ;;
    --wine | wine) PROFILES+=(wine) ;;
    --package | package) PROFILES+=(package) ;;
    --web | web) PROFILES+=(web) ;;
    --fuzz | fuzz) PROFILES+=(fuzz) ;;
    --frame-bench | frame-bench) PROFILES+=(frame-bench) ;;
    --saver-bench | saver-bench) PROFILES+=(saver-bench) ;;
    --test | test) PROFILES+=(test) ;;
    --bench | bench) PROFILES+=(bench) ;;
    -h | --help) args_usage; exit 0 ;;
    *) args_fail "unknown profile: $ARG" ;;
  esac
done
# headless alone means the native program on a virtual display.
if [ "${#PROFILES[@]}" -eq 0 ] || [ "${PROFILES[*]}" = headless ]; then PROFILES+=(native); fi

PACKAGES=()
for PROFILE in "${PROFILES[@]}"; do
  case "$PROFILE" in
    native) PACKAGES+=("${NATIVE[@]}") ;;
    headless) PACKAGES+=("${HEADLESS[@]}") ;;
    wine) PACKAGES+=("${WINE[@]}") ;;
    package) PACKAGES+=("${PACKAGE[@]}") ;;
    web) PACKAGES+=("${WEB[@]}") ;;
    fuzz) PACKAGES+=("${FUZZ[@]}") ;;
    frame-bench) PACKAGES+=("${FRAME_BENCH[@]}") ;;
    saver-bench) PACKAGES+=("${SAVER_BENCH[@]}") ;;
    test) PACKAGES+=("${TEST[@]}") ;;
    bench) PACKAGES+=("${BENCH[@]}") ;;
  esac
done
mapfile -t PACKAGES < <(printf '%s\n' "${PACKAGES[@]}" | awk '!seen[$0]++')

if [ "$PRINT" = 1 ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if printf '%s\n' "${PACKAGES[@]}" | grep -q ':i386$' &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture for 32-bit Wine"
  $SUDO dpkg --add-architecture i386
fi

MISSING=()
for PACKAGE in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q "install ok installed"; then
    MISSING+=("$PACKAGE")
  fi
done

if [ "${#MISSING[@]}" -eq 0 ]; then
  exit 0
fi

echo "Installing: ${MISSING[*]}"
# Two runs side by side (two checkouts, say) take turns at dpkg's lock
# rather than the second failing at once.
$SUDO apt-get -o DPkg::Lock::Timeout=600 update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${MISSING[@]}"
