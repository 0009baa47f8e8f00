#!/usr/bin/env bash
# Makes a build's packages with CPack into OUT_DIR and checks their names.
#   make_packages.sh BUILD_DIR OUT_DIR FILE...
set -euo pipefail
BUILD="$1"
OUT="$2"
shift 2
rm -rf "$OUT"
mkdir -p "$OUT"
# As scripts/package.sh does: CPack gives the Debian package's control
# members the umask's modes.
(umask 022 && cd "$BUILD" && cpack -B "$OUT")
STATUS=0
for FILE in "$@"; do
  if [ -s "$OUT/$FILE" ]; then
    echo "made $FILE ($(stat -c %s "$OUT/$FILE") bytes)"
  else
    echo "FAIL: no $FILE in $OUT" >&2
    STATUS=1
  fi
done
exit "$STATUS"
