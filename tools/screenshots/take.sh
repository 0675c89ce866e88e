#!/usr/bin/env bash
# Takes the README's screenshots with a release build of kitchen-shift:
#   tools/screenshots/take.sh [build/release/src/shell/kitchen-shift]
# Each kitchen is played by a player who has reached its level (so its first stove slots are
# unlocked), has done the first lessons and plays with fewer ads (no advert over a shot): at the
# start of a shift (150 frames), busy mid-shift (the taps in <kitchen>-taps.json, 600 frames)
# and with a burnt item (<kitchen>-burn-taps.json: one raw item left on the stove, 900
# frames); then a win and a loss, each played to its end (the taps of result_taps.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=${1:-$root/build/release/src/shell/kitchen-shift}
shots=$root/docs/screenshots
run() { xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --seed 5 --log-level warn "$@" >/dev/null; }
# The kitchens as a player sees them once the first lessons are behind them.
shift_run() { run --no-tutorials "$@"; }

# A fresh data folder in $data whose player has reached level $1: reach LEVEL; then `again`
# before each run puts its save and preferences back.
reach() {
  data=$(mktemp -d)
  run --level 1 --tier 0 --frames 2 --data-dir "$data" --screenshot "$data/first.png"
  sed -i "s/\(<Country id=\"1\" [^>]*\)currentLevel=\"1\"/\1currentLevel=\"$1\"/" "$data/GameData.dat"
  python3 - "$data/files/prefs.json" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
# Not yet back for a second shift (that one opens with an advert), fewer ads.
prefs["ints"].update(UserEnteredGameplay=0, AdsOff=1)
json.dump(prefs, open(sys.argv[1], "w"), indent=2)
PY
  cp "$data/GameData.dat" "$data/reached.dat"
  cp "$data/files/prefs.json" "$data/reached-prefs.json"
}
again() {
  cp "$data/reached.dat" "$data/GameData.dat"
  cp "$data/reached-prefs.json" "$data/files/prefs.json"
}

# kitchen:level of its shots: the won shift (level, tier, frames) and the lost one (a timed
# tier left alone: level, tier, seconds).
for shot in donut:1:1:0:4300:5:0:90 burger:11:12:0:5000:12:1:100 \
            breakfast:41:41:0:7000:43:2:130 steak:76:76:1:9400:77:0:140; do
  IFS=: read -r kitchen level winLevel winTier winFrames lossLevel lossTier lossSeconds <<<"$shot"
  reach "$level"
  take() {  # frames, picture, [taps]
    again
    shift_run --level "$level" --tier 0 --frames "$1" --data-dir "$data" ${3:+--script "$here/$3"} \
      --screenshot "$shots/$2"
    echo "docs/screenshots/$2"
  }
  take 150 "$kitchen-start.png"
  take 600 "$kitchen-kitchen.png" "$kitchen-taps.json"
  take 900 "$kitchen-burnt.png" "$kitchen-burn-taps.json"
  rm -rf "$data"

  reach "$winLevel"
  python3 "$here/result_taps.py" win "$kitchen" "$data/win.json"
  shift_run --level "$winLevel" --tier "$winTier" --frames "$winFrames" --data-dir "$data" \
    --script "$data/win.json" --screenshot "$shots/$kitchen-win.png"
  echo "docs/screenshots/$kitchen-win.png"
  rm -rf "$data"

  reach "$lossLevel"
  python3 "$here/result_taps.py" loss "$kitchen" "$lossSeconds" "$data/loss.json"
  shift_run --level "$lossLevel" --tier "$lossTier" --frames $((lossSeconds * 60 + 400)) \
    --data-dir "$data" --script "$data/loss.json" --screenshot "$shots/$kitchen-loss.png"
  echo "docs/screenshots/$kitchen-loss.png"
  rm -rf "$data"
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

# The upgrade store and the boost shop, from the window tests that play them with real clicks
# (their pictures are the tests' own: a player with coins and gems to spend).
tests=$root/build/test/tests/window/ks_window_tests
if [ -x "$tests" ]; then
  shots_tmp=$(mktemp -d)
  KS_SDL_TEST_SHOTS=$shots_tmp "$root/tests/support/display/with-display.sh" "$tests" \
    --gtest_filter='MapPlay.TheStoreSells*:MapPlay.TheShopSays*' >/dev/null
  cp "$shots_tmp/map-store-cards.png" "$shots/map-store.png"
  cp "$shots_tmp/map-store-upgraded.png" "$shots/map-store-upgraded.png"
  cp "$shots_tmp/map-shop-bought.png" "$shots/map-boost-shop.png"
  cp "$shots_tmp/map-shop-confirm.png" "$shots/map-shop-confirm.png"
  rm -rf "$shots_tmp"
  echo "docs/screenshots/map-store.png map-store-upgraded.png map-boost-shop.png map-shop-confirm.png"
fi
