#!/usr/bin/env bash
# Sets up the machine, builds the two programs and starts VymexPeriod; its first start
# installs the database. "./run.sh repair" starts Rovezo, the table repair utility, instead.
set -euo pipefail
cd "$(dirname "$0")"

program=VymexPeriod
[ "${1:-}" = "repair" ] && program=Rovezo

scripts/setup.sh
scripts/build.sh programs
echo "Starting $program..."
exec "build/bin/$program"
