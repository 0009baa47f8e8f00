# The saver's frame hook as its end-to-end cases read it: a run started with
# GLIMMERAX_SAVER_FRAMES=FILE writes a line to FILE for every frame it draws.
# Sourced after e2e_lib.sh.
#
#   saver_frames FILE
#       The frames drawn so far (0 before the first).
#   saver_wait_frames FILE COUNT
#       Waits until FILE holds COUNT frames; fails when the saver ends first
#       or E2E_TIMEOUT passes.
#   saver_still_running FILE MESSAGE
#       Waits for SAVER_SETTLE_FRAMES more frames from now and fails with
#       MESSAGE if the saver ended instead: "nothing ended it" is only worth
#       saying once it has drawn on past what was done to it.

SAVER_SETTLE_FRAMES="${SAVER_SETTLE_FRAMES:-30}"

saver_frames() {
  local have=0
  if [ -f "$1" ]; then have="$(wc -l <"$1")"; fi
  echo "$have"
}

saver_wait_frames() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) have
  while :; do
    have="$(saver_frames "$1")"
    [ "$have" -ge "$2" ] && return 0
    e2e_program_running || e2e_fail "the saver ended after $have frames"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "only $have of $2 frames within ${E2E_TIMEOUT}s"
    sleep 0.1
  done
}

saver_still_running() {
  local want=$(($(saver_frames "$1") + SAVER_SETTLE_FRAMES)) deadline=$((SECONDS + E2E_TIMEOUT)) have
  while :; do
    have="$(saver_frames "$1")"
    [ "$have" -ge "$want" ] && break
    e2e_program_running || e2e_fail "$2"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "only $have of $want frames within ${E2E_TIMEOUT}s (waiting to see: $2)"
    sleep 0.1
  done
  e2e_program_running || e2e_fail "$2"
}
