#!/usr/bin/env bash
# The one-energy video played through the program, headless, with its taps scripted: a player
# out of energy taps the first pin, asks for the video in the out-of-energy popup and closes the
# house ad's card when its close control shows; the energy is then read back from GameData.dat.
# The ad services' own lines are at debug, so the run logs at debug.
set -u
source "$(dirname "$0")/checks.sh" "$@"

"$program" --headless --scene SelectionScreen --frames 2 --data-dir "$data" >/dev/null 2>&1
sed -i 's/<Energy value="[0-9]*"/<Energy value="0"/' "$data/GameData.dat"
printf '{"floats": {}, "ints": {"loadfirsttime": 1, "Level1Done": 1, "FirstTimeSelection": 0}, "texts": {}}\n' \
  >"$data/files/prefs.json"
# The ads are ready about 4.5 s after the start (frame 270); the card's close shows 3 s after it
# opened.
cat >"$data/video.json" <<'JSON'
{"taps": [
  {"frame": 360, "target": "Canvas/MapView/MapContent/District1/Pins/Pin1/Button"},
  {"frame": 420, "target": "Canvas/OutOfEnergyLayer/OutOfEnergyPopup/VideoButton"},
  {"frame": 500, "target": "FullScreenAd/Dim/Card/CloseButton"},
  {"frame": 640, "target": "FullScreenAd/Dim/Card/CloseButton"}
]}
JSON
out=$("$program" --headless --scene SelectionScreen --frames 700 --script "$data/video.json" --log-level debug \
  --data-dir "$data" 2>&1)
check "the scripted run exits 0" test $? -eq 0
log="$data/files/kitchen-shift.log"
check "both ad networks started" grep -q "MAX SDK Initialized" "$log"
check "the out-of-energy popup opened" grep -q "MoveIn OutOfEnergyPopup" "$log"
check "the card was closed" grep -q "Interstitial dismissed" "$log"
check "the tap before the close showed was not a close" test "$(grep -c 'Interstitial dismissed' "$log")" -eq 1
check "one energy in the save file" grep -q '<Energy value="1"' "$data/GameData.dat"
check "no error lines" test "$(grep -c '\[error\]' <<<"$out")" -eq 0
finish "House ads program test"
