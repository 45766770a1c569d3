#!/usr/bin/env bash
# Builds Calorvex and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (or the folder in SANITIZE_BUILD) and runs every test there.
#   SANITIZE_BUILD=/elsewhere bash scripts/test-sanitize.sh [CTEST ARGUMENTS, e.g. -R badinput]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${SANITIZE_BUILD:-build-asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCALORVEX_SANITIZE=ON >/dev/null
cmake --build "$build"
cd "$build"
# Qt's own libraries are not instrumented; leaks inside them are not ours to chase.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The workflow exploration runs every path once more, 13 times slower here: one step less
# deep than in the plain build keeps it to a minute or two.
export CALORVEX_EXPLORE_DEPTH=${CALORVEX_EXPLORE_DEPTH:-5}
ctest --output-on-failure --timeout 900 "$@"
