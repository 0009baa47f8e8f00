#!/usr/bin/env bash
# The texts that ship (the READMEs of the packages, the manual pages, the
# settings layout, the menu entries) and the README say nothing that was
# found untrue: each line of the table is a phrase and why it is wrong.
#   texts_test.sh SOURCE_DIR
set -euo pipefail
SOURCE="$1"
TEXTS=("$SOURCE"/cmake/package/* "$SOURCE/README.md")

# phrase (extended regex, any case) | what is true instead
FALSE_PHRASES=(
  'nothing to set|the screensaver has settings: its dialog on Windows, its options and panel on Linux'
  'Advanced tab|xscreensaver-settings has no tab that adds a program'
  'GL: *glimmerax\\?-saver|without a quoted name XScreenSaver lists the mode as GLImmerax-saver'
  'backdrop as outlines|in wireframe nothing of the backdrop shows'
  'removes all of it, and nothing else\.|the uninstaller also removes the user'"'"'s screensaver settings, or nothing at all'
  'once, so that `?~/\.xscreensaver`? exists|~/.xscreensaver is written only when a setting is changed'
)

FOUND=0
for ENTRY in "${FALSE_PHRASES[@]}"; do
  PHRASE="${ENTRY%%|*}" TRUTH="${ENTRY#*|}"
  if grep -inE -- "$PHRASE" "${TEXTS[@]}" >&2; then
    echo "FAIL: the lines above say /$PHRASE/: $TRUTH" >&2
    FOUND=1
  fi
done
[ "$FOUND" = 0 ] || exit 1
echo "PASS: no shipped text says any of ${#FALSE_PHRASES[@]} phrases found untrue"
