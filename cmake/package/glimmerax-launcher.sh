#!/bin/sh
# glimmerax -- starts the demo in the folder that holds its pictures: the
# program reads chrome.bmp and background.bmp from its working directory.
# Paths are taken from where this script lies, so it serves both layouts:
# the unpacked tarball (pictures beside this script, the program in
# lib/glimmerax/) and the installed package (this in bin/, the program in
# lib/glimmerax/, the pictures in share/glimmerax/).
set -e
here=$(dirname "$(readlink -f "$0")")
if [ -x "$here/lib/glimmerax/glimmerax" ]; then
  program="$here/lib/glimmerax/glimmerax"
  pictures="$here"
else
  prefix=$(dirname "$here")
  program="$prefix/lib/glimmerax/glimmerax"
  pictures="$prefix/share/glimmerax"
fi
if [ ! -x "$program" ] || [ ! -r "$pictures/chrome.bmp" ] || [ ! -r "$pictures/background.bmp" ]; then
  echo "glimmerax: the program or its pictures are missing beside $here; reinstall or unpack it again" >&2
  exit 127
fi
cd "$pictures"
exec "$program" "$@"
