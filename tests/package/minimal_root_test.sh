#!/usr/bin/env bash
# The packages on a bare Debian 12: a minimal root (mmdebstrap's apt
# variant, from the mirror this machine's apt uses). Into one, apt installs
# the Debian package, and glimmerax, started from an unrelated folder on a
# virtual display of this machine, shows its rate in the title and ends on
# Escape with 0. Into another, apt installs the packages the tarball's
# README.txt names (which must cover the package's Depends), and the
# unpacked tarball's launcher does the same from the folder above it.
# Recommends are left out both times: what is depended on must suffice.
#
#   minimal_root_test.sh DEB TARBALL VERSION CACHE_DIR
#
# CACHE_DIR keeps the root as a tarball (made again after a week or when
# the mirror changes) and the downloaded packages, so a rerun needs the
# network only for apt's index. Needs root (chroot, mount namespaces).
set -euo pipefail
shopt -s inherit_errexit
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../e2e/e2e_lib.sh"
source "$HERE/package_lib.sh"
DEB="$1" TARBALL="$2" VERSION="$3" CACHE="$4"
TOP="glimmerax-$VERSION-linux-x86_64"

if [ "$(id -u)" != 0 ]; then
  echo "SKIP: a minimal root needs root (chroot and mounts)"
  exit 77
fi
for TOOL in mmdebstrap unshare chroot; do
  command -v "$TOOL" >/dev/null || e2e_fail "$TOOL is missing (scripts/install-deps.sh --test)"
done

# Debian 12's own suites as this machine's apt reads them, one-line and
# deb822 forms alike; other repositories are left out.
debian_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -E 's/#.*//; s/\[[^]]*\]//' "$file" |
      awk '$1 == "deb" && $3 ~ /^bookworm(-updates|-security)?$/ { print "deb " $2 " " $3 " main" }'
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush(   i, n, u, s) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(uris, u, " "); split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j in s) if (s[j] ~ /^bookworm(-updates|-security)?$/) print "deb " u[i] " " s[j] " main"
        }
        types = uris = suites = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "") }
      key == "types" { types = $0 } key == "uris" { uris = $0 } key == "suites" { suites = $0 }
      key == "enabled" { enabled = tolower($0) }
      END { flush() }' "$file"
  done
}
mapfile -t SOURCES < <(debian_sources | awk '!seen[$0]++')
[ "${#SOURCES[@]}" -gt 0 ] || e2e_fail "apt here names no Debian 12 (bookworm) mirror"
printf 'mirror: %s\n' "${SOURCES[@]}" >&2

# The root, made once and kept: the base is the same for every rerun.
mkdir -p "$CACHE/archives/partial"
BASE="$CACHE/bookworm-apt.tar"
(
  flock 9
  if [ ! -s "$BASE" ] || [ "$(cat "$CACHE/sources" 2>/dev/null)" != "$(printf '%s\n' "${SOURCES[@]}")" ] ||
    [ -n "$(find "$BASE" -mtime +7)" ]; then
    echo "making a minimal Debian 12 root in $BASE" >&2
    rm -f "$BASE"
    mmdebstrap --quiet --variant=apt --skip=cleanup/apt/lists --format=tar bookworm "$BASE.part" "${SOURCES[@]}" ||
      { rm -f "$BASE.part"; exit 1; }
    mv "$BASE.part" "$BASE"
    printf '%s\n' "${SOURCES[@]}" >"$CACHE/sources"
  fi
) 9>"$CACHE/lock" || e2e_fail "mmdebstrap could not make the root"

e2e_init
# The program runs as the first process of its PID namespace, which takes no
# SIGTERM: killing unshare takes the namespace down with it.
root_cleanup() {
  local status=$?
  # Under set -e the status handed on below would end this trap early,
  # before the display is stopped.
  set +e
  if [ -n "$E2E_PROGRAM_PID" ]; then kill -KILL "$E2E_PROGRAM_PID" 2>/dev/null || true; fi
  (exit "$status")
  e2e_cleanup
}
trap root_cleanup EXIT
# The native program starts in a second or two; a box instead of the
# window should not keep the test waiting long.
E2E_START_TIMEOUT=60

# new_root NAME: a fresh copy of the base under the state folder.
new_root() {
  local root="$E2E_STATE/$1"
  mkdir "$root"
  tar -xf "$BASE" -C "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$root/tmp/.X11-unix" "$root/srv/elsewhere"
  echo "$root"
}

# in_root ROOT DIR COMMAND...: runs COMMAND in DIR inside ROOT, in mount and
# PID namespaces of its own (so nothing stays mounted and nothing outlives
# it), with /dev, /proc, the X sockets of this machine and the package cache.
# An array, not a function, so the end-to-end driver can start it.
IN_ROOT=(unshare --mount --pid --fork --kill-child bash -c '
  set -e
  root="$1" dir="$2" cache="$3"
  shift 3
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  mount --bind "$cache" "$root/var/cache/apt/archives"
  exec chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root \
    DISPLAY="${DISPLAY:-}" LP_NUM_THREADS="${LP_NUM_THREADS:-2}" DEBIAN_FRONTEND=noninteractive \
    /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$dir" "$@"
' in-root)
in_root() {
  local root="$1" dir="$2"
  shift 2
  "${IN_ROOT[@]}" "$root" "$dir" "$CACHE/archives" "$@"
}

apt_in_root() {
  local root="$1"
  shift
  in_root "$root" / apt-get -qq -o DPkg::Lock::Timeout=1200 update >&2 || e2e_fail "apt-get update failed in the root"
  in_root "$root" / apt-get -qq -y --no-install-recommends -o DPkg::Lock::Timeout=1200 install "$@" >&2 ||
    e2e_fail "apt-get install $* failed in the root"
}

e2e_start_display
unset WAYLAND_DISPLAY

# The Debian package, as a user installs it.
ROOT="$(new_root deb)"
cp "$DEB" "$ROOT/tmp/"
apt_in_root "$ROOT" "/tmp/$(basename "$DEB")"
in_root "$ROOT" / test -x /usr/bin/glimmerax || e2e_fail "apt installed no /usr/bin/glimmerax"
package_run_and_escape "$E2E_STATE" "${IN_ROOT[@]}" "$ROOT" /srv/elsewhere "$CACHE/archives" glimmerax
e2e_note "the installed package runs in a minimal Debian 12 root"

# The tarball's README names what it needs; every package the .deb depends
# on (beyond what any Debian system has) must be among them.
mkdir "$E2E_STATE/unpacked"
tar -xzf "$TARBALL" -C "$E2E_STATE/unpacked"
README="$E2E_STATE/unpacked/$TOP/README.txt"
LISTED="$(sed -nE 's/^ *sudo apt-get install (.*)$/\1/p' "$README")"
[ -n "$LISTED" ] || e2e_fail "README.txt names no packages to install"
read -r -a LISTED_PACKAGES <<<"$LISTED"
DEPENDS="$(dpkg-deb -f "$DEB" Depends)"
IFS=',' read -r -a DEPENDENCIES <<<"$DEPENDS"
for DEPENDENCY in "${DEPENDENCIES[@]}"; do
  NAME="$(sed -E 's/^ *//; s/[ (|].*//' <<<"$DEPENDENCY")"
  case "$NAME" in libc6 | libgcc-s1 | libstdc++6) continue ;; esac
  printf '%s\n' "${LISTED_PACKAGES[@]}" | grep -qx -- "$NAME" ||
    e2e_fail "README.txt does not name $NAME, which the package depends on ($LISTED)"
done
e2e_note "README.txt names: $LISTED"

ROOT="$(new_root tarball)"
apt_in_root "$ROOT" "${LISTED_PACKAGES[@]}"
cp -a "$E2E_STATE/unpacked/$TOP" "$ROOT/srv/"
package_run_and_escape "$E2E_STATE" "${IN_ROOT[@]}" "$ROOT" /srv "$CACHE/archives" "./$TOP/glimmerax"
echo "PASS: on a minimal Debian 12, the package installed by apt and the tarball with the packages its README names both run"
