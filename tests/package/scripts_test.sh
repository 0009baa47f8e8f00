#!/usr/bin/env bash
# The scripts answer before they act: for each, --help prints its usage and
# exits 0, and an unknown flag or an option without its value gets one line
# naming it and a non-zero exit, all without installing or building
# anything (apt-get, sudo, cmake, ctest and cpack are stand-ins that note
# each call). Relative --out, --build-dir and --screenshot are taken from
# the caller's folder.
#   scripts_test.sh SOURCE_DIR
set -euo pipefail
ROOT="$1"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-scripts.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

# Stand-ins: each notes its call (folder and arguments) and succeeds;
# dpkg-query says every package is there; cmake makes the -B folder, as a
# configure does, and fails on --build (unless STUB_BUILDS is set), so a
# script stops after its first configure.
STUBS="$WORK/bin"
CALLS="$WORK/calls"
mkdir "$STUBS"
for TOOL in apt-get sudo ctest cpack; do
  printf '#!/bin/sh\necho "%s $(pwd): $*" >>"%s"\n' "$TOOL" "$CALLS" >"$STUBS/$TOOL"
done
cat >"$STUBS/cmake" <<EOF
#!/bin/sh
echo "cmake \$(pwd): \$*" >>"$CALLS"
previous=""
for arg in "\$@"; do
  [ "\$previous" = -B ] && mkdir -p "\$arg"
  [ "\$arg" = --build ] && [ -z "\${STUB_BUILDS:-}" ] && exit 1
  previous="\$arg"
done
exit 0
EOF
printf '#!/bin/sh\necho "install ok installed"\n' >"$STUBS/dpkg-query"
# No virtual display: a headless run stops where it would start one.
printf '#!/bin/sh\necho "Xvfb: $*" >>"%s"\nexit 1\n' "$CALLS" >"$STUBS/Xvfb"
chmod +x "$STUBS"/*
export PATH="$STUBS:$PATH"

CALLER="$WORK/caller"
mkdir "$CALLER"
SCRIPTS=(run.sh test.sh package.sh fuzz.sh soak.sh bench-engine.sh bench-frame.sh bench-web.sh bench-saver.sh install-deps.sh)

# run_script NAME ARGS...: runs it from the caller's folder with no display;
# sets CODE, OUT, ERR.
run_script() {
  local name="$1"
  shift
  : >"$CALLS"
  CODE=0
  (cd "$CALLER" && env -u DISPLAY -u WAYLAND_DISPLAY bash "$ROOT/scripts/$name" "$@") \
    >"$WORK/out" 2>"$WORK/err" </dev/null || CODE=$?
  OUT="$(cat "$WORK/out")"
  ERR="$(cat "$WORK/err")"
}
acted() { [ -s "$CALLS" ]; }

for NAME in "${SCRIPTS[@]}"; do
  for HELP in --help -h; do
    run_script "$NAME" "$HELP"
    [ "$CODE" = 0 ] || fail "$NAME $HELP exited $CODE"
    grep -q "scripts/$NAME" <<<"$OUT" || fail "$NAME $HELP printed no usage naming scripts/$NAME"
    if acted; then fail "$NAME $HELP ran: $(cat "$CALLS")"; fi
  done
  run_script "$NAME" --no-such-flag
  [ "$CODE" != 0 ] || fail "$NAME --no-such-flag exited 0"
  [ "$(wc -l <<<"$ERR")" = 1 ] && grep -q -- '--no-such-flag' <<<"$ERR" ||
    fail "$NAME --no-such-flag: not one line naming it: '$ERR'"
  if acted; then fail "$NAME --no-such-flag ran: $(cat "$CALLS")"; fi
done

# Options that take a value, last on the line or followed by another option.
while read -r NAME OPTION; do
  for TAIL in "" --wine; do
    run_script "$NAME" "$OPTION" $TAIL
    [ "$CODE" != 0 ] || fail "$NAME $OPTION $TAIL without a value exited 0"
    [ "$(wc -l <<<"$ERR")" = 1 ] && grep -q -- "$OPTION" <<<"$ERR" ||
      fail "$NAME $OPTION $TAIL: not one line naming $OPTION: '$ERR'"
    if acted; then fail "$NAME $OPTION $TAIL ran: $(cat "$CALLS")"; fi
  done
done <<'OPTIONS'
run.sh --seconds
run.sh --screenshot
run.sh --build-dir
package.sh --out
bench-engine.sh --benchmark_filter
bench-engine.sh --kernels
bench-web.sh --kernels
bench-frame.sh --benchmark_filter
bench-saver.sh --seconds
bench-saver.sh --delay
OPTIONS

# Bad values, each refused in one line that names what is wrong.
while IFS='|' read -r NAME ARGS NAMED; do
  # shellcheck disable=SC2086
  run_script "$NAME" $ARGS
  [ "$CODE" != 0 ] && [ "$(wc -l <<<"$ERR")" = 1 ] && grep -qF -- "$NAMED" <<<"$ERR" ||
    fail "$NAME $ARGS: exit $CODE, '$ERR' (should name $NAMED)"
  if acted; then fail "$NAME $ARGS ran: $(cat "$CALLS")"; fi
done <<'VALUES'
run.sh|--seconds -3|--seconds
run.sh|--seconds soon|soon
run.sh|stray|stray
fuzz.sh|0|SECONDS
fuzz.sh|10 no_such_fuzzer|no_such_fuzzer
soak.sh|./no-such-build 60|no-such-build
soak.sh|. 1.5|1.5
soak.sh|. 60 extra|extra
test.sh|native|native
bench-engine.sh|--kernels avx2|avx2
bench-web.sh|--kernels AVX|AVX
bench-saver.sh|--rounds 0|--rounds
bench-saver.sh|--delay soon|soon
VALUES

# Relative paths are the caller's: the stand-in configure shows where.
run_script package.sh --out rel-packages
[ -d "$CALLER/rel-packages" ] || fail "package.sh --out rel-packages did not make $CALLER/rel-packages"
if grep -q "$ROOT/rel-packages" "$CALLS"; then fail "package.sh took --out from the repository"; fi
run_script run.sh --headless --build-dir rel-build
grep -q -- "-B $CALLER/rel-build" "$CALLS" || fail "run.sh --build-dir rel-build: $(cat "$CALLS")"
if [ -e "$ROOT/rel-build" ]; then fail "run.sh made rel-build in the repository"; fi

# The screenshot's folder is made before the display starts.
STUB_BUILDS=1 run_script run.sh --headless --build-dir rel-build --screenshot shots/frame.png
[ -d "$CALLER/shots" ] || fail "run.sh --screenshot shots/frame.png made no $CALLER/shots: $ERR"
if [ -e "$ROOT/shots" ]; then fail "run.sh took --screenshot from the repository"; fi

[ "$FAILED" = 0 ] || exit 1
echo "PASS: ${#SCRIPTS[@]} scripts answer --help, name a wrong argument in one line, and take paths from the caller's folder"
