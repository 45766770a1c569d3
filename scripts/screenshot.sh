#!/usr/bin/env bash
# Starts Calorvex in a private X server, accepts the start-up directory dialog on a
# chosen folder, and saves a screenshot of the main window.
#   scripts/screenshot.sh BUILD_DIR MEASUREMENT_DIR OUT.png [SECONDS]
set -euo pipefail
build=${1:?build folder}; dir=${2:?measurement folder}; out=${3:?output png}; wait_s=${4:-3}
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display HOME=${HOME:-/root}
"$build/calorvex" >/dev/null 2>&1 &
app=$!
sleep 2
# The directory dialog has the keyboard focus in its file name field: type the folder
# and confirm.
xdotool type --delay 5 "$dir"
xdotool key Return
sleep "$wait_s"
import -display "$display" -window root -crop 1191x804+0+0 "$out"
