#!/usr/bin/env bash
# Builds Calorvex and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCALORVEX_SANITIZE=ON >/dev/null
cmake --build build-asan
cd build-asan
# Qt's own libraries are not instrumented; leaks inside them are not ours to chase.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure --timeout 900
