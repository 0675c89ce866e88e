#!/usr/bin/env bash
# End-to-end checks of the kitchen-shift program: a headless run of the sample scene, and the
# content checker on good and broken content.
set -u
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

out=$("$program" --headless --scene Sample --frames 600 --seed 7 --data-dir "$data" 2>&1)
rc=$?
check "headless run exits 0" test $rc -eq 0
check "headless run reports its frames" grep -q "ran 600 frames of scene 'Sample'" <<<"$out"
check "log file lands in the data folder" test -s "$data/files/kitchen-shift.log"

out=$("$program" --check-content --content "$source_dir/content" 2>&1)
check "shipped content passes the checker" test $? -eq 0

out=$("$program" --check-content --content "$source_dir/tests/shell/fixtures/broken-content" 2>&1)
rc=$?
check "broken content fails the checker" test $rc -ne 0
check "one error line" test "$(grep -c . <<<"$out")" -eq 1
check "the line names file, object path and field" \
  grep -q "Broken.json: object 'Canvas/Coins': component Counter: field 'limit'" <<<"$out"

out=$("$program" --headless --level 1 --frames 120 --seed 3 --data-dir "$data" 2>&1)
check "a primed shift runs headless" test $? -eq 0
check "the shift opens the level's kitchen" grep -q "scene 'DonutGP'" <<<"$out"
check "the save file lands in the data root" test -s "$data/GameData.dat"
out=$("$program" --headless --level 9999 --frames 1 --data-dir "$data" 2>&1)
check "an unknown level is refused" test $? -ne 0

echo '{"taps": [{"frame": 30, "target": "Wheel"}, {"frame": 40, "viewport": [0.5, 0.5]}]}' >"$data/taps.json"
out=$("$program" --headless --scene Sample --frames 60 --script "$data/taps.json" --data-dir "$data" 2>&1)
check "a tap script replays headless" test $? -eq 0
echo '{"taps": [{"frame": "soon", "target": "Wheel"}]}' >"$data/bad-taps.json"
out=$("$program" --headless --scene Sample --frames 60 --script "$data/bad-taps.json" --data-dir "$data" 2>&1)
check "a bad tap script is refused" test $? -ne 0
check "the refusal names the script" grep -q "bad-taps.json" <<<"$out"

out=$("$program" --headless --scene NoSuchScene --frames 1 --data-dir "$data" 2>&1)
check "a missing scene fails" test $? -ne 0

echo "program: $passed passed, $failed failed"
test $failed -eq 0
