#!/usr/bin/env bash
# `calorvex evaluate` through the built program, a table of cases: each asserts its exit
# code, a key phrase of its output or message, and whether it wrote or replaced a file
# (a refused recipe writes nothing, a refused run leaves no file behind).
#   evaluate_cases.sh CALORVEX EXAMPLES_DIR WORK_DIR
set -u
exe=$1 examples=$2 work=$3
rm -rf "$work" && mkdir -p "$work/in" "$work/out" "$work/xdg/calorvex/recipes" "$work/xdg/calorvex/calibrations"
failed=0
export XDG_DATA_HOME=$work/xdg
cp "$examples/indium.dat" "$examples/tin_heat_cool.dat" "$work/in/"
cp "$examples"/reaction_*.dat "$work/in/"
indium=$work/in/indium.dat heatcool=$work/in/tin_heat_cool.dat

recipe() {  # recipe FILE BODY: a recipe of version 1 with BODY after its version
  printf '{"format": "calorvex-recipe", "version": 1, %s}\n' "$2" >"$1"
}
straight='"baseline": {"kind": "straight", "points": [324.9, 429.9]}'
recipe "$work/xdg/calorvex/recipes/indium.json" \
  "\"axis\": \"time\", $straight, \"results\": [{\"kind\": \"area\", \"points\": [330.4, 424.9]}, {\"kind\": \"peak_temperature\", \"at\": 353.9}]"
printf '{"format": "calorvex-recipe", "version": 1, "axis": \n' >"$work/in/damaged.json"
recipe "$work/in/newer.json" '"axis": "time"' && sed -i 's/"version": 1/"version": 2/' "$work/in/newer.json"
recipe "$work/in/kind.json" "\"axis\": \"time\", $straight, \"results\": [{\"kind\": \"enthalpy\", \"points\": [1, 2]}]"
recipe "$work/in/outside.json" "\"axis\": \"time\", $straight, \"results\": [{\"kind\": \"peak_temperature\", \"at\": 9000}]"
recipe "$work/in/beyond.json" "\"axis\": \"time\", $straight, \"results\": [{\"kind\": \"area\", \"points\": [330, 440]}]"
recipe "$work/in/temperature.json" \
  '"axis": "temperature", "baseline": {"kind": "straight", "points": [150, 170]}, "results": [{"kind": "area", "points": [152, 165]}]'
recipe "$work/in/calibrated.json" "\"axis\": \"time\", $straight, \"results\": [{\"kind\": \"area\", \"points\": [330.4, 424.9]}], \"calibration\": \"bent\""
# A calibration whose quadratic sensitivity through three standards falls below 0 between them.
point() { printf '{"standard": "%s", "reference_temperature_C": %s, "reference_enthalpy_J_per_g": %s, "onset_C": %s, "area_per_mass": %s, "peak_temperature_C": %s, "heating_rate_K_per_min": 10, "saved_evaluation": "x"}' "$@"; }
printf '{"format": "calorvex-calibration", "version": 1, "name": "bent", "date": "2026-12-17", "instrument": "", "signal_unit": "°C", "heating_rate_K_per_min": 10, "temperature_fit": "line", "sensitivity_fit": "quadratic", "points": [%s, %s, %s]}\n' \
  "$(point indium 156.5985 28.62 157.7 -2.862 157.7)" "$(point tin 231.928 60.2 233.2 -6020 233.2)" \
  "$(point zinc 419.527 107.5 421.4 -10.75 421.4)" >"$work/xdg/calorvex/calibrations/bent.json"

listing() { (cd "$work" && find . -type f -name '*$' -printf '%p %s %T@\n' | LC_ALL=C sort); }
case_() {  # case_ DESCRIPTION CODE PHRASE WRITES(yes|no) ARGS...
  local what=$1 want=$2 phrase=$3 writes=$4
  shift 4
  local before
  before=$(listing)
  sleep 0.01
  "$exe" "$@" >"$work/stdout" 2>"$work/stderr"
  local got=$?
  local ok=1
  [ "$got" -eq "$want" ] || { echo "FAIL: $what: exit code $got, expected $want"; ok=0; }
  grep -qF -- "$phrase" "$work/stdout" "$work/stderr" || { echo "FAIL: $what: no \"$phrase\""; ok=0; }
  if [ "$writes" = no ] && [ "$(listing)" != "$before" ]; then
    echo "FAIL: $what: a saved evaluation was written or replaced"; ok=0
  fi
  if [ "$writes" = yes ] && [ "$(listing)" = "$before" ]; then
    echo "FAIL: $what: no saved evaluation was written"; ok=0
  fi
  if [ $ok -eq 1 ]; then echo "ok: $what"; else cat "$work/stderr"; failed=1; fi
}

case_ "a recipe by name, saved beside the run" 0 'in/indium.da$,ok,' yes evaluate --recipe indium "$indium"
case_ "an existing evaluation is kept without --force" 1 "exists: give --force to replace it" no \
  evaluate --recipe indium "$indium"
case_ "--force replaces it" 0 "peak temperature" yes evaluate --recipe indium --force "$indium"
case_ "-o writes into a folder, as JSON" 0 '"kind": "area"' yes evaluate --recipe indium -o "$work/out" --json "$indium"
case_ "a damaged recipe" 1 "not a JSON document" no evaluate --recipe "$work/in/damaged.json" -f "$indium"
case_ "a newer recipe" 1 "newer than this program reads" no evaluate --recipe "$work/in/newer.json" -f "$indium"
case_ "an unknown kind" 1 '"enthalpy", which this program does not know' no evaluate --recipe "$work/in/kind.json" -f "$indium"
case_ "a point outside the run" 1 "the point 9000 s of result 1 (peak temperature) lies outside the run" no \
  evaluate --recipe "$work/in/outside.json" -f "$indium"
case_ "a baseline point beyond a result's" 1 "lies beyond the baseline's point 429.9" no \
  evaluate --recipe "$work/in/beyond.json" -f "$indium"
case_ "a calibration whose K falls to 0" 1 "the sensitivity falls to" no \
  evaluate --recipe "$work/in/calibrated.json" -f "$indium"
case_ "--calibration wins over the recipe's, and says so" 1 'in place of the recipe'"'"'s "bent"' no \
  evaluate --recipe "$work/in/calibrated.json" --calibration none -f "$indium"
case_ "a run heated and cooled refuses a temperature point; the other goes on" 1 \
  "tin_heat_cool.dat: the point 150 °C of the baseline lies on the temperature axis" yes \
  evaluate --recipe "$work/in/temperature.json" -o "$work/mixed" "$heatcool" "$indium"
[ -e "$work/mixed/tin_heat_cool.da\$" ] && { echo "FAIL: a refused run left a file"; failed=1; }
grep -q '^.*indium.da\$,ok,' "$work/stdout" || { echo "FAIL: the run that fits was not reported"; failed=1; }
case_ "a saved evaluation is no measurement" 1 "is a saved evaluation" no \
  evaluate --recipe indium -o "$work/other" "$work/in/indium.da\$"
case_ "two runs that would give one name" 2 "would both be saved as" no \
  evaluate --recipe indium -o "$work/out" "$indium" "$work/in/../in/indium.dat"
case_ "no recipe" 2 "no recipe given" no evaluate "$indium"
case_ "--jobs 0" 2 "--jobs 0: not a whole number from 1 to 256" no evaluate --recipe indium --jobs 0 "$indium"
case_ "help evaluate" 0 "--recipe RECIPE" no help evaluate

# Six runs on two threads report in the order given, the same bytes as on one.
recipe "$work/in/reaction.json" \
  '"axis": "temperature", "baseline": {"kind": "straight", "points": ["first", "last"]}, "results": [{"kind": "peak_temperature", "peak_between": ["first", "last"]}]'
# Runs of several lengths, so that a job's evaluation carries nothing from its run before.
cp "$examples/polymer.dat" "$work/in/"
runs=("$work"/in/reaction_20Kmin.dat "$indium" "$work"/in/reaction_02Kmin.dat "$work/in/polymer.dat"
      "$work"/in/reaction_10Kmin.dat "$work"/in/reaction_05Kmin.dat)
case_ "six runs on one thread" 0 "reaction_20Kmin.da\$" yes evaluate --recipe "$work/in/reaction.json" -o "$work/one" "${runs[@]}"
cp "$work/stdout" "$work/one.csv"
case_ "six runs on two threads" 0 "reaction_20Kmin.da\$" yes evaluate --recipe "$work/in/reaction.json" -o "$work/two" -j 2 "${runs[@]}"
sed "s#$work/two/#$work/one/#g" "$work/stdout" | cmp -s - "$work/one.csv" || { echo "FAIL: two threads changed the output"; failed=1; }
for f in "$work"/one/*; do cmp -s "$f" "$work/two/$(basename "$f")" || { echo "FAIL: two threads changed $f"; failed=1; }; done
case_ "kinetics of the evaluated runs" 0 "Kissinger" no kinetics "$work"/two/reaction_*.da\$
exit $failed
