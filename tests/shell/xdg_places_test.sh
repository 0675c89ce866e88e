#!/usr/bin/env bash
# A player's files in their XDG places, and the move of an older version's data folder: the
# older version kept everything under ~/.local/share/kitchen-shift (the save at its root, the
# preferences and the log in "files", the caches in "data"), the layout `--data-dir` still
# makes. A folder made that way by real runs (a shift played, and a window opened when a display
# is there, for the art caches) moves on the first start without `--data-dir`: every file keeps
# its bytes (the log and the preferences go on from theirs), and a second start moves nothing.
set -u
source "$(dirname "$0")/checks.sh" "$@"

home="$data/home"
old="$home/.local/share/kitchen-shift"
mkdir -p "$home"
"$program" --headless --level 1 --frames 300 --seed 5 --data-dir "$old" >/dev/null 2>&1
check "the older layout's run exits 0" test $? -eq 0
if [[ -n "${DISPLAY:-}" ]]; then
  out=$("$program" --scene SelectionScreen --frames 20 --screenshot "$data/map.png" \
    --data-dir "$old" 2>&1)
  check "the window run made the art cache" test -s "$old/data/art-cache.bin"
  # Without a sound card ALSA's library has its own say on stderr unless its handler takes it.
  check "no ALSA lines on the terminal" bash -c "! grep -q '^ALSA lib' <<<\"\$1\"" _ "$out"
fi
printf '{"SERVER_URL": "http://127.0.0.1:9/Tavlora/sample.json"}\n' >"$old/files/addresses.json"
check "the older layout has its preferences" test -s "$old/files/prefs.json"
check "the older layout has its log" test -s "$old/files/kitchen-shift.log"
check "the older layout has the content-check note" test -s "$old/data/content-check.txt"

# What each file held before the move.
declare -A before
while IFS= read -r -d '' f; do
  before[${f#"$old/"}]=$(sha256sum "$f" | cut -d' ' -f1)
done < <(find "$old" -type f ! -name kitchen-shift.lock -print0)
cp "$old/files/kitchen-shift.log" "$data/old.log"
cp "$old/files/analytics-events.jsonl" "$data/old-events.jsonl" 2>/dev/null
cp "$old/files/prefs.json" "$data/old-prefs.json"

run() {
  env -u KITCHEN_SHIFT_DATA_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
    -u XDG_STATE_HOME HOME="$home" "$program" --headless --scene SelectionScreen --frames 30 \
    --seed 5 2>&1
}
out=$(run)
check "the first start of the new layout exits 0" test $? -eq 0
config="$home/.config/kitchen-shift"
cache="$home/.cache/kitchen-shift"
state="$home/.local/state/kitchen-shift"
new_place() {  # new_place OLD-RELATIVE-PATH: where it lives now
  case $1 in
    files/prefs.json | files/addresses.json) echo "$config/${1#files/}" ;;
    files/kitchen-shift.log) echo "$state/kitchen-shift.log" ;;
    data/*) echo "$cache/${1#data/}" ;;
    *) echo "$old/$1" ;;
  esac
}
for f in "${!before[@]}"; do
  now=$(new_place "$f")
  case $f in
    files/kitchen-shift.log)
      check "the log goes on from its old lines" cmp -s -n "$(stat -c %s "$data/old.log")" \
        "$data/old.log" "$now" ;;
    files/analytics-events.jsonl)
      check "the analytics queue goes on from its old events" cmp -s \
        -n "$(stat -c %s "$data/old-events.jsonl")" "$data/old-events.jsonl" "$now" ;;
    files/prefs.json)
      check "every stored preference is kept" python3 - "$data/old-prefs.json" "$now" <<'PY'
import json, sys
old, new = (json.load(open(p)) for p in sys.argv[1:])
# Keys the start itself sets again (the time of this start) may change; nothing goes missing.
sys.exit(0 if all(k in new.get(kind, {}) for kind in old for k in old[kind]) else 1)
PY
      ;;
    GameData.dat)
      check "the save stays in the data folder" test -s "$now" ;;
    *)
      check "$f keeps its bytes at $now" test "$(sha256sum "$now" 2>/dev/null | cut -d' ' -f1)" = \
        "${before[$f]}" ;;
  esac
  if [[ $now != "$old/$f" ]]; then check "$f left its old place" test ! -e "$old/$f"; fi
done
check "the emptied cache folder of the older layout is gone" test ! -e "$old/data"
check "the moves are in the log" grep -q "Moved $old/files/prefs.json to $config/prefs.json" \
  "$state/kitchen-shift.log"
check "the address overrides are read from the config folder" \
  grep -q "Network addresses from $config/addresses.json" "$state/kitchen-shift.log"

moves=$(grep -c "Moved " "$state/kitchen-shift.log")
out=$(run)
check "the second start exits 0" test $? -eq 0
check "the second start moves nothing" test "$(grep -c "Moved " "$state/kitchen-shift.log")" = "$moves"
check "a fresh player's files start in their places" bash -c "
  fresh='$data/fresh'; mkdir -p \"\$fresh\"
  env -u KITCHEN_SHIFT_DATA_DIR HOME=\"\$fresh\" XDG_DATA_HOME=\"\$fresh/d\" XDG_CONFIG_HOME=\"\$fresh/c\" \
    XDG_CACHE_HOME=\"\$fresh/k\" XDG_STATE_HOME=\"\$fresh/s\" '$program' --headless --level 1 --frames 30 >/dev/null 2>&1 &&
  test -s \"\$fresh/d/kitchen-shift/GameData.dat\" -a -s \"\$fresh/c/kitchen-shift/prefs.json\" \
    -a -s \"\$fresh/k/kitchen-shift/content-check.txt\" -a -s \"\$fresh/s/kitchen-shift/kitchen-shift.log\" &&
  test ! -e \"\$fresh/.local\" -a ! -e \"\$fresh/d/kitchen-shift/data\""
finish "XDG places"
