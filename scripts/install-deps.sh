#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Works as root or through sudo; adds the i386 architecture for 32-bit Wine.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-dev
  googletest libgtest-dev libbenchmark-dev
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev libsdl2-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  wine wine32:i386 wine64
  libgl1-mesa-dri:i386 libglx-mesa0:i386 libgl1:i386
  xvfb xfonts-base xdotool x11-utils libx11-dev imagemagick
  util-linux procps
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture for 32-bit Wine"
  $SUDO dpkg --add-architecture i386
  NEED_UPDATE=1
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
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${MISSING[@]}"
