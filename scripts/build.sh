#!/usr/bin/env bash
# Configures (once) and builds into build/:  scripts/build.sh [programs]
# "programs" builds only what is installed and run (both programs, their dictionaries and the
# database installer); without it everything is built, tests and benchmarks too.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "programs" ]; then
  target=(--target programs)
  what="VymexPeriod and Rovezo"
  first_time="a minute or two"
  built=build/bin/VymexPeriod
else
  target=()
  what="the programs and every test"
  first_time="a few minutes"
  built=build/bin/test_workspace
fi

# Once configured, the build itself reruns CMake when a CMakeLists.txt changes.
if [ ! -f build/build.ninja ]; then
  echo "Configuring the build..."
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYMEX_WERROR=ON >/dev/null
fi
if [ -x "$built" ]; then
  echo "Building what changed in $what..."
else
  echo "Building $what (first time: $first_time)..."
fi
cmake --build build --parallel "$(nproc)" "${target[@]}"
