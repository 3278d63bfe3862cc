#!/usr/bin/env bash
# Builds a second tree with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the whole test suite in it. The first error of either stops the
# process that has it, so the test fails; leaks are checked when each process ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
echo "Configuring build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer..."
# The benchmarks measure speed, which a sanitizer build does not show.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYMEX_BENCHMARKS=OFF -DVYMEX_WERROR=ON \
  "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" >/dev/null
echo "Building build-sanitize/ (first time: a few minutes)..."
cmake --build build-sanitize --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
echo "Running every test under the sanitizers (a few minutes)..."
cd build-sanitize
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
