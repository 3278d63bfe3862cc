#!/usr/bin/env bash
# Sets up the machine, builds, installs the database on first use and starts VymexPeriod.
# "./run.sh repair" starts Rovezo, the table repair utility, instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh

program=VymexPeriod
[ "${1:-}" = "repair" ] && program=Rovezo

if [ ! -x "build/bin/$program" ]; then
  echo "$program is not built yet: this version of the system does not contain it."
  exit 1
fi
if [ -x build/bin/InstallDatabase ]; then
  build/bin/InstallDatabase
fi
exec "build/bin/$program"
