#!/usr/bin/env bash
# Every C++ source keeps the layout of .clang-format. Tracked files when this is a checkout, else every source.
set -euo pipefail
cd "$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
else
  mapfile -t files < <(find HookHelper Skerrow SkerrowKit bench tests \( -name '*.h' -o -name '*.cpp' \) -type f)
fi
((${#files[@]})) || { echo "no sources found in $1" >&2; exit 1; }
clang-format --dry-run -Werror "${files[@]}"
