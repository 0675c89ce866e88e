#!/usr/bin/env bash
# The commit-msg hook takes a short subject with or without a body and refuses a subject over
# 72 characters, an empty one and a body that starts on the second line.
hook="$(dirname "$0")/commit-msg"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
expect() {  # NAME WANTED-STATUS MESSAGE
  printf '%b' "$3" >"$dir/msg"
  bash "$hook" "$dir/msg" 2>/dev/null
  local got=$?
  if [[ $got -ne $2 ]]; then echo "FAILED: $1: status $got, wanted $2"; fails=$((fails + 1)); fi
}
s72=$(printf 'Store: %065d' 0)  # 72 characters
expect "a short subject" 0 'Store: items show their price\n'
expect "a subject and a body" 0 'Store: items show their price\n\nThe price was only in the popup.\n'
expect "72 characters" 0 "$s72\n"
expect "73 characters" 1 "${s72}x\n"
expect "72 letters beyond ASCII" 0 "$(printf 'Café: %066d' 0)\n"
expect "git's comment lines are not the message" 0 '# Please enter the message\nStore: items show their price\n'
expect "an empty subject" 1 '\n\nbody\n'
expect "a body on the second line" 1 'Store: items show their price\nand why\n'
[[ $fails -eq 0 ]] && echo "commit-msg: all cases passed"
exit "$fails"
