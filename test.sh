#!/usr/bin/env bash
# Sets up the machine, builds everything, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh clang-format
scripts/format.sh --check
scripts/build.sh
echo "Running every test (a minute or less)..."
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
