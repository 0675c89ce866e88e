#!/usr/bin/env bash
# layer_include_test.sh COMPILER INCLUDE-DIRS-FILE FORBIDDEN-HEADER ALLOWED-HEADER
# The allowed header compiles with the layer's include paths; the forbidden one is not found.
set -u
compiler=$1 dirs_file=$2 forbidden=$3 allowed=$4
args=()
while IFS= read -r dir; do [ -n "$dir" ] && args+=("-I$dir"); done <"$dirs_file"
compile() { printf '#include "%s"\n' "$1" | "$compiler" -std=c++20 -fsyntax-only -x c++ "${args[@]}" - 2>&1; }
if ! out=$(compile "$allowed"); then
  echo "FAILED: $allowed should compile in this layer:"; echo "$out" | head -5; exit 1
fi
if out=$(compile "$forbidden"); then
  echo "FAILED: $forbidden compiled in this layer, but it belongs to a layer above"; exit 1
fi
if ! grep -q "$forbidden: No such file" <<<"$out"; then
  echo "FAILED: $forbidden failed for another reason:"; echo "$out" | head -5; exit 1
fi
echo "layer rules: 2 passed, 0 failed"
