#!/usr/bin/env bash
# The volumes a player sets on the map's settings survive a restart: a first run opens the
# settings popup and presses the music slider a tenth along and the effects slider a half
# along; the second run starts with those volumes (the first-start defaults are not written
# again) and plays the menu track at the music slider's volume.
set -u
source "$(dirname "$0")/checks.sh" "$@"

# The popup's sliders, in viewport units (the reference screen is 1920 x 1080, the popup in
# its middle): a slider's track runs from x = -40 to 380 reference pixels.
cat >"$data/volumes.json" <<'JSON'
{"taps": [{"frame": 10, "target": "Canvas/SettingsButton"},
          {"frame": 70, "viewport": [0.5010, 0.6481]},
          {"frame": 90, "viewport": [0.5885, 0.5648]}]}
JSON
prefs="$data/files/prefs.json"
# A player past the first-time welcome (which covers the map until level 1 is done).
mkdir -p "$data/files"
printf '{"floats": {}, "ints": {"Level1Done": 1, "FirstTimeSelection": 0}, "texts": {}}\n' >"$prefs"

out=$("$program" --headless --scene SelectionScreen --frames 120 --script "$data/volumes.json" \
  --data-dir "$data" 2>&1)
check "the first run exits 0" test $? -eq 0
check "the preferences were written" test -s "$prefs"
volume() {  # volume KEY: the stored float
  python3 -c 'import json,sys; print(round(json.load(open(sys.argv[1]))["floats"][sys.argv[2]], 2))' \
    "$prefs" "$1"
}
check "the music slider stored a tenth" test "$(volume MusicVolume)" = 0.1
check "the effects slider stored a half" test "$(volume SoundsVolume)" = 0.5

out=$("$program" --headless --scene SelectionScreen --frames 30 --data-dir "$data" \
  --terminal-log-level debug 2>&1)
check "the second run exits 0" test $? -eq 0
check "the stored volumes are kept" test "$(volume MusicVolume)/$(volume SoundsVolume)" = 0.1/0.5
check "the menu track plays at the stored music volume" \
  grep -q "BG NAME :::: MenuMusicBG VOLUME ::::0.45" <<<"$out"
finish "volumes survive a restart"
