#!/usr/bin/env bash
# Formats every tracked C++ file with the repository's .clang-format.
# With --check it only reports the files that are not formatted, and fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || { echo "$f"; bad=1; }
  done
  exit "$bad"
fi
clang-format -i "${files[@]}"
