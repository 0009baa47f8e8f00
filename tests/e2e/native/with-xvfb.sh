#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb picks a free number),
# so tests can run side by side; the display ends with the command.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/display.sh"
STATE="$(mktemp -d)"
cleanup() {
  display_stop
  rm -rf "$STATE"
}
trap cleanup EXIT
display_start "$STATE" || exit 1
"$@"
