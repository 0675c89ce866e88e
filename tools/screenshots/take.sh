#!/usr/bin/env bash
# Takes the README's screenshots with a release build of kitchen-shift:
#   tools/screenshots/take.sh [build/rel/src/shell/kitchen-shift]
# Each kitchen is played by a player who has reached its level (so its first stove slots are
# unlocked): at the start of a shift (150 frames), busy mid-shift (the taps in
# <kitchen>-taps.json, 600 frames) and with a burnt item (<kitchen>-burn-taps.json: one raw item
# left on the stove, 900 frames); then a win and a loss, each played to its end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=${1:-$root/build/rel/src/shell/kitchen-shift}
shots=$root/docs/screenshots
run() { xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --seed 5 --log-level warn "$@" >/dev/null; }
for shot in donut:1:DonutGP burger:11:BurgerGP breakfast:41:BreakfastGP steak:76:SteakGP; do
  IFS=: read -r kitchen level scene <<<"$shot"
  data=$(mktemp -d)
  run --level 1 --tier 0 --frames 2 --data-dir "$data" --screenshot "$data/first.png"
  sed -i "s/\(<Country id=\"1\" [^>]*\)currentLevel=\"1\"/\1currentLevel=\"$level\"/" "$data/GameData.dat"
  cp "$data/GameData.dat" "$data/reached.dat"
  take() {  # frames, picture, [taps]
    cp "$data/reached.dat" "$data/GameData.dat"
    run --level "$level" --tier 0 --frames "$1" --data-dir "$data" ${3:+--script "$here/$3"} \
      --screenshot "$shots/$2"
    echo "docs/screenshots/$2"
  }
  take 150 "$kitchen-start.png"
  take 600 "$kitchen-kitchen.png" "$kitchen-taps.json"
  take 900 "$kitchen-burnt.png" "$kitchen-burn-taps.json"
  rm -rf "$data"
done

# A win and a loss played to the end: the donut shift served by donut-win-taps.json, the timed
# breakfast shift left alone until its time is up (the extra-time offer declined).
for shot in donut:1:4300:win breakfast:41:7000:loss; do
  IFS=: read -r kitchen level frames result <<<"$shot"
  data=$(mktemp -d)
  run --level 1 --tier 0 --frames 2 --data-dir "$data" --screenshot "$data/first.png"
  sed -i "s/\(<Country id=\"1\" [^>]*\)currentLevel=\"1\"/\1currentLevel=\"$level\"/" "$data/GameData.dat"
  run --level "$level" --tier 0 --frames "$frames" --data-dir "$data" \
    --script "$here/$kitchen-$result-taps.json" --screenshot "$shots/$kitchen-$result.png"
  rm -rf "$data"
  echo "docs/screenshots/$kitchen-$result.png"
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

# The splash 3 s in, and the main menu once Play has come alive: a new player's first start,
# through the splash, with the daily gift waiting (a later start brings the launch ad over
# the menu).
for shot in splash:180 menu:840; do
  IFS=: read -r name frames <<<"$shot"
  data=$(mktemp -d)
  run --frames "$frames" --data-dir "$data" --screenshot "$root/docs/screenshots/$name.png"
  rm -rf "$data"
done
echo "docs/screenshots/splash.png docs/screenshots/menu.png"
