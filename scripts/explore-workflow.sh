#!/usr/bin/env bash
# Explores the evaluation workflow deeper than the test suite does: every sequence of user
# actions up to DEPTH (default 7) from each start state, with the same checks.
# Usage: bash scripts/explore-workflow.sh [DEPTH]   (after a build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
CALORVEX_EXPLORE_DEPTH="${1:-7}" ./build/tests/core_tests --gtest_filter='FromEachStart/WorkflowExploration.*'
