#!/usr/bin/env bash
# Builds the Debian package of the programs into build/ and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh programs
echo "Packaging (a few seconds)..."
(cd build && cpack) | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
