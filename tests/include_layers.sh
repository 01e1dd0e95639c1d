#!/usr/bin/env bash
# The libraries are linked one way: a folder includes only itself and the folders below it.
#   platform <- storage <- ui <- forms <- sitter;  ui <- utilities;  everything <- shell.
set -u
cd "$(dirname "$0")/../src"
declare -A allowed=(
  [platform]="platform"
  [storage]="platform storage"
  [ui]="platform storage ui"
  [forms]="platform storage ui forms"
  [sitter]="platform storage ui forms sitter"
  [utilities]="platform storage ui utilities"
  [shell]="platform storage ui forms sitter utilities shell"
)
status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file includes $target/, above $folder/"
      status=1
    fi
  done < <(grep -H '#include "[a-z_]*/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null)
done
[ $status -eq 0 ] && echo "include layers: one way"
exit $status
