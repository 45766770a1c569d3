#!/usr/bin/env bash
# CTest's entry to the end-to-end test: skips it (exit code 77) on a machine that cannot run
# a private X server, and otherwise runs it.
#   tests/e2e/run.sh CALORVEX MEASUREMENT_FILE OUT_DIR
set -u
for tool in Xvfb xdotool /usr/bin/python3 /usr/bin/import /usr/bin/convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (bash scripts/setup.sh installs it)"
    exit 77
  fi
done
exec /usr/bin/python3 "$(dirname "$0")/test_workflow.py" "$@"
