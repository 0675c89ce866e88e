#!/usr/bin/env bash
# Takes the README's kitchen screenshots with a release build of kitchen-shift:
#   tools/screenshots/take.sh [build/rel/src/shell/kitchen-shift]
# Each kitchen is played by a player who has reached its level (so its first stove slots are
# unlocked), with the taps in <kitchen>-taps.json, and drawn after 600 frames.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=${1:-$root/build/rel/src/shell/kitchen-shift}
run() { xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --seed 5 --log-level warn "$@" >/dev/null; }
for shot in donut:1 burger:11 breakfast:41 steak:76; do
  kitchen=${shot%%:*} level=${shot##*:}
  data=$(mktemp -d)
  run --level 1 --tier 0 --frames 2 --data-dir "$data" --screenshot "$data/first.png"
  sed -i "s/\(<Country id=\"1\" [^>]*\)currentLevel=\"1\"/\1currentLevel=\"$level\"/" "$data/GameData.dat"
  run --level "$level" --tier 0 --frames 600 --data-dir "$data" --script "$here/$kitchen-taps.json" \
    --screenshot "$root/docs/screenshots/$kitchen-kitchen.png"
  rm -rf "$data"
  echo "docs/screenshots/$kitchen-kitchen.png"
done

# The map of a player on level 6 who has finished level 1, won two shifts of level 2 and one
# of levels 3 to 5 (the first-time flows are behind them).
data=$(mktemp -d)
run --scene SelectionScreen --frames 2 --data-dir "$data"
sed -i -e "s/\(<Country id=\"1\" [^>]*\)currentLevel=\"1\"/\1currentLevel=\"6\"/" \
  -e 's/<Level id="1" currentLevel="0" gotCommentCard="False"/<Level id="1" currentLevel="3" gotCommentCard="True"/' \
  -e 's/<Level id="2" currentLevel="0" gotCommentCard="False"/<Level id="2" currentLevel="2" gotCommentCard="True"/' \
  -e 's/<Level id="\([345]\)" currentLevel="0"/<Level id="\1" currentLevel="1"/' "$data/GameData.dat"
printf '{"floats": {}, "ints": {"loadfirsttime": 1, "Level1Done": 1, "FirstTimeSelection": 0}, "texts": {}}\n' \
  >"$data/files/prefs.json"
run --scene SelectionScreen --frames 150 --data-dir "$data" --screenshot "$root/docs/screenshots/map.png"
rm -rf "$data"
echo "docs/screenshots/map.png"

# The splash 3 s in, and the main menu once Play has come alive (a new player's, with the
# daily gift waiting).
data=$(mktemp -d)
run --frames 180 --data-dir "$data" --screenshot "$root/docs/screenshots/splash.png"
run --scene MainMenu --frames 420 --data-dir "$data" --screenshot "$root/docs/screenshots/menu.png"
rm -rf "$data"
echo "docs/screenshots/splash.png docs/screenshots/menu.png"
