#!/usr/bin/env bash
# The Linux programs in the packages are built hardened as Debian builds its
# own (position-independent, full RELRO with immediate binding, stack
# protector, fortified libc calls) and carry no .comment or .note section;
# lintian --pedantic -I finds no error, no warning and no hardening tag in
# the Debian package.
#   hardening_test.sh DEB TARBALL
set -euo pipefail
DEB="$1" TARBALL="$2"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-hardening.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

mkdir "$WORK/deb" "$WORK/tarball"
dpkg-deb -x "$DEB" "$WORK/deb"
tar -xzf "$TARBALL" -C "$WORK/tarball"

# Functions glibc has a fortified (__*_chk) form of: a program that calls
# some of them but no checked form was built without _FORTIFY_SOURCE.
FORTIFIABLE='^(memcpy|memmove|mempcpy|memset|stpcpy|stpncpy|strcat|strcpy|strncat|strncpy|sprintf|snprintf|vsprintf|vsnprintf|printf|fprintf|vprintf|vfprintf|dprintf|fgets|fread|read|pread|readlink|realpath|getcwd|gets|wcscpy|wmemcpy|poll|recv|recvfrom)$'

PROGRAMS=0
while IFS= read -r -d '' FILE; do
  [ "$(head -c 4 "$FILE" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
  PROGRAMS=$((PROGRAMS + 1))
  NAME="${FILE#"$WORK"/}"
  readelf -hW "$FILE" | grep -q 'Type: *DYN' || fail "$NAME is not position-independent"
  DYNAMIC="$(readelf -dW "$FILE")"
  grep -Eq 'FLAGS_1\).*\bPIE\b' <<<"$DYNAMIC" || fail "$NAME is not marked PIE"
  grep -Eq '\(FLAGS\).*\bBIND_NOW\b|FLAGS_1\).*\bNOW\b' <<<"$DYNAMIC" || fail "$NAME binds lazily (no -z now)"
  readelf -lW "$FILE" | grep -q 'GNU_RELRO' || fail "$NAME has no RELRO segment"
  IMPORTS="$(readelf --dyn-syms -W "$FILE" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)"
  grep -qx '__stack_chk_fail' <<<"$IMPORTS" || fail "$NAME has no stack protector"
  if grep -Eq "$FORTIFIABLE" <<<"$IMPORTS" && ! grep -Eq '^__.*_chk$' <<<"$(grep -vx '__stack_chk_fail' <<<"$IMPORTS")"; then
    fail "$NAME calls $(grep -E "$FORTIFIABLE" <<<"$IMPORTS" | tr '\n' ' ')but no fortified function"
  fi
  SECTIONS="$(readelf -SW "$FILE" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\).*/\1/p')"
  for SECTION in .comment .note; do
    if grep -qxF "$SECTION" <<<"$SECTIONS"; then fail "$NAME has a $SECTION section"; fi
  done
done < <(find "$WORK/deb" "$WORK/tarball" -type f -print0)
[ "$PROGRAMS" -ge 2 ] || fail "found $PROGRAMS programs in the packages, expected the Debian package's and the tarball's"

command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/install-deps.sh --test)" >&2; exit 1; }
LINTIAN="$(lintian --pedantic -I --tag-display-limit 0 "$DEB" 2>&1 || true)"
echo "$LINTIAN"
if grep -q '^[EW]:' <<<"$LINTIAN"; then fail "lintian --pedantic reports errors or warnings"; fi
if grep -Eq '^.: [^ ]+: (hardening-|binary-has-unneeded-section)' <<<"$LINTIAN"; then fail "lintian finds a program not hardened"; fi

[ "$FAILED" = 0 ] || exit 1
echo "PASS: $PROGRAMS programs hardened, no .comment; lintian --pedantic has no error, warning or hardening tag"
