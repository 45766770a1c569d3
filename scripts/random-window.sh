#!/usr/bin/env bash
# Runs the random-input test of the main window longer than the test suite does.
# Usage: bash scripts/random-window.sh [SECONDS PER SEED (default 300)] [SEEDS (default 1,2,3,4,5)]
#   BUILD=build-asan bash scripts/random-window.sh 600     # under the sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
CALORVEX_RANDOM_SECONDS="${1:-300}" CALORVEX_RANDOM_SEEDS="${2:-1,2,3,4,5}" \
    "./$build/tests/test_randomwindow"
