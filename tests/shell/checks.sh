# Shared start of the end-to-end scripts (sourced): the program and source folder from the
# command line, a temporary folder removed at exit, and the check counters.
# Usage: source checks.sh "$@"; ... check NAME COMMAND...; ... finish NAME
program=$1
source_dir=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
passed=0
failed=0
check() {  # check NAME CONDITION-COMMAND...
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
finish() {  # finish NAME: the closing count line; fails when any check failed
  echo "$1: $passed passed, $failed failed"
  test $failed -eq 0
}
