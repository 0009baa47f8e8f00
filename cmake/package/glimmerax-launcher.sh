#!/bin/sh
# glimmerax -- starts the demo in the folder that holds its pictures: the
# program reads chrome.bmp and background.bmp from its working directory.
# Paths are taken from where this script lies, so an unpacked copy of the
# package runs as well as an installed one.
set -e
prefix=$(dirname "$(dirname "$(readlink -f "$0")")")
cd "$prefix/share/glimmerax"
exec "$prefix/lib/glimmerax/glimmerax" "$@"
