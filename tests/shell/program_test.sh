#!/usr/bin/env bash
# End-to-end checks of the kitchen-shift program: a headless run of a kitchen scene, the start
# from the splash through the menu to the map, and the content checker on good and broken
# content (content_folder_test.sh: the content a run reads).
# Usage: program_test.sh PROGRAM SOURCE-DIR [SECTION]: the named section alone (each is a test
# of its own, so ctest runs them side by side), else every section.
set -u
source "$(dirname "$0")/checks.sh" "$@"
only=${3:-}
root=$data
section() {  # section NAME: true when NAME is to run; its files go in a folder of its own
  [[ -z $only || $only == "$1" ]] || return 1
  data="$root/$1"
  mkdir -p "$data"
}

if section kitchen; then
out=$("$program" --headless --scene DonutGP --frames 600 --seed 7 --data-dir "$data" 2>&1)
rc=$?
check "headless run exits 0" test $rc -eq 0
check "headless run reports its frames" grep -q "ran 600 frames of scene 'DonutGP'" <<<"$out"
check "log file lands in the data folder" test -s "$data/files/kitchen-shift.log"

out=$("$program" --check-content --content "$source_dir/content" 2>&1)
check "shipped content passes the checker" test $? -eq 0
fi

if section front; then
# The game starts on the splash, which opens the menu after 7 s; Play there is inert for the
# menu's first 6 s and then opens the map. Links are only recorded without a window.
front="$data/front"
out=$("$program" --headless --frames 60 --data-dir "$front" 2>&1)
check "the game starts on the splash" grep -q "ran 60 frames of scene 'Splash'" <<<"$out"
out=$("$program" --headless --frames 450 --data-dir "$front" 2>&1)
check "the splash opens the menu after 7 s" grep -q "ran 450 frames of scene 'MainMenu'" <<<"$out"
echo '{"taps": [{"frame": 600, "target": "Canvas/Buttons/PlayButton"}]}' >"$data/early-play.json"
out=$("$program" --headless --frames 1000 --script "$data/early-play.json" --data-dir "$front" 2>&1)
check "Play in the menu's first 6 s does nothing" grep -q "of scene 'MainMenu'" <<<"$out"
echo '{"taps": [{"frame": 500, "target": "Canvas/Buttons/PrivacyButton"},
  {"frame": 820, "target": "Canvas/Buttons/PlayButton"}]}' >"$data/play.json"
out=$("$program" --headless --frames 1100 --script "$data/play.json" --data-dir "$front" 2>&1)
check "Play after 6 s opens the map" grep -q "of scene 'SelectionScreen'" <<<"$out"
check "a link without a window is logged, not opened" grep -q \
  "open URL (not opened without a window): https://example.invalid/kitchen-shift/privacy" \
  "$front/files/kitchen-shift.log"
echo '{"taps": [{"frame": 500, "target": "Canvas/Buttons/QuitButton"},
  {"frame": 560, "target": "Canvas/QuitLayer/QuitPopup/YesButton"}]}' >"$data/quit.json"
out=$("$program" --headless --frames 5000 --script "$data/quit.json" --data-dir "$front" 2>&1)
check "quitting from the menu ends the run" test $? -eq 0
check "the run ends at the quit" grep -q "ran 56[0-9] frames of scene 'MainMenu'" <<<"$out"
fi


if section checker; then
out=$("$program" --check-content --content "$source_dir/tests/shell/fixtures/broken-content" 2>&1)
rc=$?
check "broken content fails the checker" test $rc -ne 0
check "one error line" test "$(grep -c . <<<"$out")" -eq 1
check "the line names file, object path and field" \
  grep -q "Broken.json: object 'Canvas/Coins': component Text: field 'fontSize'" <<<"$out"
fi

if section shift; then
out=$("$program" --headless --level 1 --frames 120 --seed 3 --data-dir "$data" 2>&1)
check "a primed shift runs headless" test $? -eq 0
check "the shift opens the level's kitchen" grep -q "scene 'DonutGP'" <<<"$out"
check "the save file lands in the data root" test -s "$data/GameData.dat"
# Normal play keeps the terminal quiet: information lines go to the log file only.
check "no information lines on the terminal" test "$(grep -c '\[info\]' <<<"$out")" -eq 0
check "no error lines in normal play" test "$(grep -c '\[error\]' <<<"$out")" -eq 0
check "information lines in the log file" grep -q "Shift primed" "$data/files/kitchen-shift.log"
# With the level's first tier won, the level alone starts its next tier; --tier 0 replays the first.
sed -i 's/<Level id="1" currentLevel="0"/<Level id="1" currentLevel="1"/' "$data/GameData.dat"
out=$("$program" --headless --level 1 --frames 1 --data-dir "$data" --terminal-log-level info 2>&1)
check "the level alone starts its next tier" grep -q "Shift primed: level 1 tier 1 " <<<"$out"
out=$("$program" --headless --level 1 --tier 0 --frames 1 --data-dir "$data" \
  --terminal-log-level info 2>&1)
check "--tier 0 replays the first tier" grep -q "Shift primed: level 1 tier 0 " <<<"$out"
out=$("$program" --headless --level 9999 --frames 1 --data-dir "$data" 2>&1)
check "an unknown level is refused" test $? -ne 0

out=$("$program" --headless --scene SelectionScreen --frames 60 --data-dir "$data" 2>&1)
check "the map runs headless" grep -q "ran 60 frames of scene 'SelectionScreen'" <<<"$out"
echo '{"taps": [{"frame": 10, "target": "Canvas/FirstTime/Welcome/StartButton"}]}' >"$data/first.json"
out=$("$program" --headless --scene SelectionScreen --frames 300 --script "$data/first.json" \
  --data-dir "$(mktemp -d -p "$data")" 2>&1)
check "the map's first-time control plays level 1" grep -q "of scene 'DonutGP'" <<<"$out"
fi

if section checker; then
# A map pin with two tiers is reported with the file, the pin and the field.
cp -r "$source_dir/content" "$data/content"
python3 - "$data/content/scenes/SelectionScreen.json" <<'PY'
import json, sys
path = sys.argv[1]
marker, body = open(path).read().split("\n", 1)
scene = json.loads(body)
def walk(o):
    for c in o.get("components", []):
        if c["type"] == "LevelInfo" and c["fields"]["id"] == 5:
            del c["fields"]["_Tiers"][2]
            return True
    return any(walk(k) for k in o.get("children", []))
assert any(walk(o) for o in scene["objects"])
open(path, "w").write(marker + "\n" + json.dumps(scene))
PY
out=$("$program" --check-content --content "$data/content" 2>&1)
check "a pin of two tiers fails the checker" test $? -ne 0
check "the line names the map, the pin and its tiers" grep -q \
  "SelectionScreen.json: object 'Canvas/MapView/MapContent/District1/Pins/Pin5/Button': component LevelInfo: field '_Tiers': 2 tiers, 3 needed" \
  <<<"$out"

# A bakery with four levels of details and a star badge past the last level are reported the same way.
cp -r "$source_dir/content" "$data/rewards-content"
python3 - "$data/rewards-content/scenes/SelectionScreen.json" <<'PY'
import json, sys
path = sys.argv[1]
marker, body = open(path).read().split("\n", 1)
scene = json.loads(body)
def walk(o):
    for c in o.get("components", []):
        if c["type"] == "CupCakeInfo":
            del c["fields"]["_CupCakeDetails"][4]
    return any([walk(k) for k in o.get("children", [])])
for o in scene["objects"]:
    walk(o)
open(path, "w").write(marker + "\n" + json.dumps(scene))
PY
out=$("$program" --check-content --content "$data/rewards-content" 2>&1)
check "a bakery of four levels fails the checker" test $? -ne 0
check "the line names the map, the bakery and its details" grep -q \
  "SelectionScreen.json: object 'Canvas/Bakery': component CupCakeInfo: field '_CupCakeDetails': 4 levels of details, 5 needed" \
  <<<"$out"
fi

if section scripts; then
echo '{"taps": [{"frame": 30, "target": "FryerBin"}, {"frame": 40, "viewport": [0.5, 0.5]}]}' >"$data/taps.json"
out=$("$program" --headless --scene DonutGP --frames 60 --script "$data/taps.json" --data-dir "$data" 2>&1)
check "a tap script replays headless" test $? -eq 0
echo '{"taps": [{"frame": "soon", "target": "FryerBin"}]}' >"$data/bad-taps.json"
out=$("$program" --headless --scene DonutGP --frames 60 --script "$data/bad-taps.json" --data-dir "$data" 2>&1)
check "a bad tap script is refused" test $? -ne 0
check "the refusal names the script" grep -q "bad-taps.json" <<<"$out"

out=$("$program" --headless --scene NoSuchScene --frames 1 --data-dir "$data" 2>&1)
check "a missing scene fails" test $? -ne 0
fi

if section folder; then
# One copy of the game per data folder: a second one says so and leaves the save alone.
one="$data/one"
"$program" --headless --scene DonutGP --frames 100000000 --data-dir "$one" >/dev/null 2>&1 &
first=$!
for _ in $(seq 1 1200); do  # up to 60 s: a loaded machine starts slowly
  [[ -s "$one/GameData.dat" && "$(cat "$one/kitchen-shift.lock" 2>/dev/null)" == "$first" ]] && break
  sleep 0.05
done
before=$(sha1sum <"$one/GameData.dat")
out=$("$program" --headless --scene DonutGP --frames 10 --data-dir "$one" 2>&1)
rc=$?
check "a second copy on the same data folder is refused" test $rc -eq 3
check "the refusal says another copy holds the folder" \
  grep -q "another copy of the game (process $first) is using the data folder $one" <<<"$out"
check "the second copy leaves the save alone" test "$(sha1sum <"$one/GameData.dat")" == "$before"
kill -9 $first 2>/dev/null
wait $first 2>/dev/null
out=$("$program" --headless --scene DonutGP --frames 10 --data-dir "$one" 2>&1)
check "the folder is free again once the first copy is gone" test $? -eq 0

# Temporary files of killed writes go at start; nothing else does.
printf 'half' >"$one/GameData.dat.tmp.Ab3xY9"
printf 'half' >"$one/files/prefs.json.tmp.Zz9yX8"
printf 'mine' >"$one/GameData.dat.tmp.notmine"
out=$("$program" --headless --scene DonutGP --frames 10 --data-dir "$one" 2>&1)
check "stale temporaries are removed" test ! -e "$one/GameData.dat.tmp.Ab3xY9" -a ! -e "$one/files/prefs.json.tmp.Zz9yX8"
check "other files stay" test -e "$one/GameData.dat.tmp.notmine"
check "the removal is logged" grep -q "Removed $one/GameData.dat.tmp.Ab3xY9" "$one/files/kitchen-shift.log"
fi

if section files; then
# Links where the game writes are never written through.
links="$data/links"
mkdir -p "$links/files"
printf 'precious' >"$data/victim"
ln -s "$data/victim" "$links/GameData.dat.firstrun"
ln -s "$data/victim" "$links/files/kitchen-shift.log"
out=$("$program" --headless --scene DonutGP --frames 10 --data-dir "$links" 2>&1)
check "a run with links in its data folder still runs" test $? -eq 0
check "the links' target keeps its bytes" test "$(cat "$data/victim")" == "precious"
check "the log link is reported" grep -q "symbolic link" <<<"$out"

# A damaged save is kept as it is, copied aside, and reported.
bad="$data/bad"
mkdir -p "$bad"
printf '<root><UserStats><Energy value="abc"/></UserStats></root>' >"$bad/GameData.dat"
out=$("$program" --headless --scene DonutGP --frames 10 --data-dir "$bad" 2>&1)
check "a damaged save does not stop the game" test $? -eq 0
copies=("$bad"/GameData.dat.bad-*)
check "one copy of the damaged save" test ${#copies[@]} -eq 1 -a -f "${copies[0]}"
check "the copy holds the damaged bytes" cmp -s "${copies[0]}" "$bad/GameData.dat"
check "the damaged save is untouched" grep -q 'value="abc"' "$bad/GameData.dat"
check "the log names the copy" grep -q "a copy of the file is at ${copies[0]}" <<<"$out"
fi

if section bot; then
# Without a display, `make play` lets the steady bot play level 1 headless and exits 0,
# leaving the player's save alone.
play="$data/play"
mkdir -p "$play"
out=$(DISPLAY= WAYLAND_DISPLAY= "$program" --level 1 --tier 0 --bot-without-display \
  --data-dir "$play" 2>&1)
check "play without a display exits 0" test $? -eq 0
check "play without a display says how to get a window" grep -q "For a window" <<<"$out"
check "the bot's shift is told as it goes" grep -q "served a plate (1)" <<<"$out"
check "the bot's shift ends with a result" grep -q "^Level 1, first tier: \(won\|lost\)" <<<"$out"
check "the player's save is not touched" test ! -e "$play/GameData.dat"
# A machine without any desktop (no X display, no Wayland socket folder) is told so quietly:
# no library's error line reaches the terminal.
out=$(env -u XDG_RUNTIME_DIR DISPLAY= WAYLAND_DISPLAY= "$program" --level 1 --tier 0 \
  --bot-without-display --data-dir "$play" 2>&1 >/dev/null)
check "play without any desktop writes nothing to stderr" test -z "$out"

fi
# The balance simulator writes its table and report files.
if section sim; then
out=$("$program" --simulate --levels 1 --tiers 1 --runs 1 --profiles steady --jobs 2 \
  --out "$data/balance" 2>&1)
check "a simulation exits 0" test $? -eq 0
check "a simulation prints its table" grep -q "^    1    1 DonutGP     coins" <<<"$out"
check "a simulation writes CSV, JSON and SVG" \
  test -s "$data/balance/balance.csv" -a -s "$data/balance/balance.json" -a -s "$data/balance/balance.svg"
out=$("$program" --simulate --levels 0-200 2>&1)
check "a bad level list is refused" test $? -eq 2
check "a bad level list names the option" grep -q -- "--levels" <<<"$out"
fi

data=$root
finish "program${only:+ ($only)}"
