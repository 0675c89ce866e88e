#!/usr/bin/env bash
# The display wrapper passes on every result of the program it runs, except a crash of the leak
# checker's tracer after every test passed.
s="$(dirname "$0")/with-display.sh"
fails=0
expect() {  # NAME WANTED-STATUS SCRIPT
  DISPLAY=:none "$s" bash -c "$3" >/dev/null 2>&1
  local got=$?
  if [[ $got -ne $2 ]]; then echo "FAILED: $1: status $got, wanted $2"; fails=$((fails + 1)); fi
}
expect "passed" 0 'echo "[  PASSED  ] 3 tests."; exit 0'
expect "a failed test" 1 'echo "[  FAILED  ] A.B"; echo "Tracer caught signal 11"; exit 1'
expect "the tracer crashed after every test passed" 0 \
  'echo "[  PASSED  ] 3 tests."; echo "Tracer caught signal 11: addr=0x0 pc=0x1"; exit 1'
expect "a leak found" 23 \
  'echo "[  PASSED  ] 3 tests."; echo "==7==ERROR: LeakSanitizer: detected memory leaks"; exit 23'
expect "another crash" 139 'echo "[  PASSED  ] 3 tests."; kill -SEGV $$'
[[ $fails -eq 0 ]] && echo "with_display: all cases passed"
exit "$fails"
