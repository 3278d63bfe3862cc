#!/usr/bin/env bash
# Formats every C++ source as .clang-format says; with --check, changes nothing and fails
# on a file that the style would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${sources[@]}"
else
  clang-format -i "${sources[@]}"
fi
