#!/usr/bin/env bash
# Formats every C++ source as .clang-format says; with --check, changes nothing and fails
# on a file that the style would change. Works in a clone and in an unpacked release alike.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -e .git ]; then
  mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
  # No git (an unpacked release): every source outside the build trees.
  mapfile -t sources < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
# Without files clang-format would read standard input, and a check of nothing would pass.
if [ ${#sources[@]} -eq 0 ]; then
  echo "scripts/format.sh: no C++ sources found under $PWD" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  echo "Checking the style of ${#sources[@]} sources..."
  clang-format --dry-run --Werror "${sources[@]}" </dev/null
else
  clang-format -i "${sources[@]}" </dev/null
fi
