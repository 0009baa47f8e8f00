# Shared pieces of the package tests: a program started from the folder a
# package put it in, watched from outside with the end-to-end driver's
# functions. Meant to be sourced after e2e_lib.sh.

READY_TITLE='^Glimmerax by Tessevan   \[[1-9][0-9]* FPS\]     GridSize=25$'

# package_run_and_escape DIR COMMAND...: starts COMMAND in DIR on a virtual
# display of its own (started on the first call), waits for the title with
# the frame rate and GridSize, then holds Escape and expects exit code 0.
package_run_and_escape() {
  local dir="$1" id title
  shift
  [ -n "$DISPLAY_XVFB_PID" ] || e2e_start_display
  export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
  e2e_start_program "$dir" "$@"
  id="$(e2e_wait_window '^Glimmerax by Tessevan' "$E2E_START_TIMEOUT")"
  title="$(e2e_wait_title "$id" "$READY_TITLE")"
  e2e_note "title: '$title'"
  e2e_keydown "$id" Escape
  e2e_wait_exit
  [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Escape, expected 0"
  e2e_note "Escape ended it with exit code 0"
}

# package_expect_listing ACTUAL_FILE EXPECTED...: the archive holds exactly
# these files, no more and no fewer.
package_expect_listing() {
  local actual="$1"
  shift
  local expected
  expected="$(printf '%s\n' "$@" | sort)"
  if [ "$(sort "$actual")" != "$expected" ]; then
    echo "--- expected" >&2
    echo "$expected" >&2
    echo "--- found" >&2
    sort "$actual" >&2
    e2e_fail "the archive does not hold exactly its files"
  fi
}
