#!/usr/bin/env bash
# Draws docs/architecture.svg from docs/architecture.dot with Graphviz (dot,
# Debian package graphviz), and notes in the picture the checksum of the
# source it came from.
#
#   docs/diagram.sh           redraw the picture
#   docs/diagram.sh --check   only say whether the picture is that of the
#                             source as it is (needs no Graphviz; a test)
set -euo pipefail
DOCS="$(cd "$(dirname "$0")" && pwd)"
SOURCE="$DOCS/architecture.dot"
PICTURE="$DOCS/architecture.svg"
SUM="$(sha256sum "$SOURCE" | cut -d' ' -f1)"
MARK="<!-- drawn from architecture.dot, sha256 $SUM -->"

if [ "${1:-}" = --check ]; then
  if grep -qxF -- "$MARK" "$PICTURE"; then
    echo "architecture.svg is drawn from architecture.dot as it is"
    exit 0
  fi
  echo "architecture.svg is not drawn from architecture.dot as it is: run docs/diagram.sh" >&2
  exit 1
fi

command -v dot >/dev/null || { echo "dot not found (Debian: apt-get install graphviz)" >&2; exit 1; }
# The mark goes right after the XML declaration, on a line of its own.
dot -Tsvg "$SOURCE" | sed "1a $MARK" >"$PICTURE.tmp"
mv "$PICTURE.tmp" "$PICTURE"
echo "drew $PICTURE"
