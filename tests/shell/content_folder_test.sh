#!/usr/bin/env bash
# End-to-end checks of the content folder a run of kitchen-shift reads: one folder, resolved once,
# for every table, and no start on content the checker refuses. Each case runs on its own copy
# of the shipped content in a temporary folder.
set -u
source "$(dirname "$0")/checks.sh" "$@"

# One content folder for everything: with --content, the level pins and the customer orders come
# from that folder too, never from the environment variable or the source tree.
copy() {  # copy NAME: a fresh copy of the shipped content in $data/NAME
  rm -rf "${data:?}/$1"
  cp -r "$source_dir/content" "$data/$1"
}
copy pins
# Level 1's first tier becomes a 3-second timer shift.
sed -i '0,/"type": "Customer"/s//"type": "Timer"/; 0,/"countDown": 5/s//"countDown": 3/' \
  "$data/pins/levels/level-pins.json"
out=$(KITCHEN_SHIFT_CONTENT_DIR=/nonexistent "$program" --headless --content "$data/pins" --no-tutorials --level 1 \
  --tier 0 --frames 600 --seed 3 --data-dir "$data/d-pins" --terminal-log-level debug 2>&1)
check "a shift runs on the --content folder's pins" test $? -eq 0
check "the changed pin is the one played" grep -q "Timer started" <<<"$out"
check "the timer shift ends within its 3 seconds" grep -q "Level Complete" <<<"$out"

copy orders
# Level 1's first tier gets customers who wait one second.
sed -i -E '0,/"customerPatience": [0-9]+/s//"customerPatience": 1/' "$data/orders/data/customer-orders.json"
out=$(KITCHEN_SHIFT_CONTENT_DIR=/nonexistent "$program" --headless --content "$data/orders" --no-tutorials \
  --level 1 --tier 0 --frames 900 --seed 3 --data-dir "$data/d-orders" --terminal-log-level debug \
  2>&1)
check "a shift runs on the --content folder's orders" test $? -eq 0
check "the changed orders are the ones played" grep -q "Customer Gone Count" <<<"$out"

# The game refuses to start on content the checker refuses, with the checker's line, before it
# touches the save.
copy bad-data
sed -i '0,/"tagline"/s//"slogan"/' "$data/bad-data/data/game-data.json"
out=$("$program" --headless --content "$data/bad-data" --level 1 --frames 60 \
  --data-dir "$data/d-bad-data" 2>&1)
check "broken game data refuses the start" test $? -ne 0
check "the refusal is the checker's line" \
  grep -q "bad-data/data/game-data.json: field '_Achievement\[0\].tagline': missing" <<<"$out"
check "a refused start writes no save" test ! -e "$data/d-bad-data/GameData.dat"
check "a refused start leaves no note of a passed check" \
  test ! -e "$data/d-bad-data/data/content-check.txt"

copy bad-template
sed -i '0,/"orderCode": 102/s//"orderCode": "102"/' "$data/bad-template/templates/Order_102.json"
out=$("$program" --headless --content "$data/bad-template" --scene DonutGP --frames 60 \
  --data-dir "$data/d-bad-template" 2>&1)
check "a broken template refuses the start, even of a scene without it" test $? -ne 0
check "the refusal names the template and the field" \
  grep -q "templates/Order_102.json: .*field 'orderCode': expected a whole number" <<<"$out"

# Content that passed the check once is not checked again at start (the note in the data
# folder), but only while every byte of it is the same: an edit that keeps the file's size and
# time is still refused.
copy kept
out=$("$program" --headless --content "$data/kept" --scene DonutGP --frames 10 \
  --data-dir "$data/d-kept" 2>&1)
check "a start on good content runs" test $? -eq 0
check "the passed check leaves its note" test -s "$data/d-kept/data/content-check.txt"
out=$("$program" --headless --content "$data/kept" --scene DonutGP --frames 10 \
  --data-dir "$data/d-kept" 2>&1)
check "the next start on the same content runs" test $? -eq 0
order="$data/kept/templates/Order_102.json"
touch -r "$order" "$data/kept-order-time"
sed -i '0,/"orderCode": 102/s//"orderCode":"12"/' "$order"
touch -r "$data/kept-order-time" "$order"
out=$("$program" --headless --content "$data/kept" --scene DonutGP --frames 10 \
  --data-dir "$data/d-kept" 2>&1)
check "an edit of the same size and time refuses the start" test $? -ne 0
check "the refusal is the checker's line" \
  grep -q "templates/Order_102.json: .*field 'orderCode': expected a whole number" <<<"$out"

finish content_folder
