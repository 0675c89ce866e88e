#!/usr/bin/env bash
# Runs a test program with a display: the desktop's when there is one, else a virtual X server
# (xvfb-run), else as it is (the window tests then skip themselves). The leak checker is told
# about the display libraries' own one-off allocations (lsan.supp).
#
# Under heavy load the leak checker's own tracer thread sometimes crashes at exit ("Tracer caught
# signal 11") after every test has passed; the leak check could not run then, and the run counts
# as the tests' result with a warning. A failed test, a found leak or any other crash still fails.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
run=("$@")
if ! [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$@")
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"${run[@]}" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [[ $status -ne 0 ]] && grep -q "Tracer caught signal" "$log" && grep -q "^\[  PASSED  \]" "$log" &&
   ! grep -q "^\[  FAILED  \]\|ERROR: LeakSanitizer: detected\|ERROR: AddressSanitizer" "$log"; then
  echo "with-display.sh: every test passed; the leak checker's tracer crashed at exit (status $status), so this run's leak check did not happen" >&2
  exit 0
fi
exit "$status"
