#!/usr/bin/env bash
# `calorvex calibrate` and `report --calibration` through the built program, a table of
# cases: each asserts its exit code, a key phrase of its message, and that a refused call
# wrote or replaced no calibration file.
#   calibrate_cases.sh CALORVEX FIXTURES_DIR WORK_DIR
set -u
exe=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work/in" "$work/xdg"
failed=0
export XDG_DATA_HOME=$work/xdg
calibrations=$work/xdg/calorvex/calibrations

# Saved evaluations of standards: the fixture names indium in its identification line and
# holds an area and an onset; a copy names no metal; one holds no results.
indium=$work/in/indium.da\$
cp "$fixtures/report/textout_moved.da\$" "$indium"
sample=$work/in/sample.da\$
sed '2s/.*/Sample 3, 5.21 mg/' "$indium" >"$sample"
empty=$work/in/empty.da\$
sed '2s/.*/Zinc, 9 mg/' "$fixtures/report/no_results.da\$" >"$empty"
damaged=$work/in/damaged.da\$
cp "$fixtures/report/damaged_value.da\$" "$damaged"
printf '{"name": "x", "points": []}\n' >"$work/in/foreign.json"
printf '{"format": "calorvex-calibration", "version": 7}\n' >"$work/in/newer.json"

listing() { (cd "$work/xdg" && find . -type f -printf '%p %s %T@\n' | LC_ALL=C sort); }
case_() {  # case_ DESCRIPTION CODE PHRASE WRITES(yes|no) ARGS...
  local what=$1 want=$2 phrase=$3 writes=$4
  shift 4
  local before
  before=$(listing)
  "$exe" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local ok=1
  [ "$got" -eq "$want" ] || { echo "FAIL: $what: exit code $got, expected $want"; ok=0; }
  grep -qF -- "$phrase" "$work/out" "$work/err" || { echo "FAIL: $what: no \"$phrase\""; ok=0; }
  if [ "$writes" = no ] && [ "$(listing)" != "$before" ]; then
    echo "FAIL: $what: a calibration file was written or replaced"; ok=0
  fi
  if [ $ok -eq 1 ]; then echo "ok: $what"; else cat "$work/err"; failed=1; fi
}

case_ "one standard: an offset and a constant" 0 "temperature correction (offset)" yes \
  calibrate lab "$indium"
[ -f "$calibrations/lab.json" ] || { echo "FAIL: no lab.json in the data folder"; failed=1; }
case_ "an existing name is kept without --force" 1 "give --force" no calibrate lab "$indium"
case_ "--force replaces it" 0 "saved to" yes calibrate --force --name "lab 2" lab "$indium"
grep -q '"name": "lab 2"' "$calibrations/lab.json" || { echo "FAIL: --force did not replace"; failed=1; }
case_ "a line from one standard" 1 "as a line needs 2 standards; 1 given" no \
  calibrate --temperature-fit line other "$indium"
case_ "two points at one temperature" 1 "at different temperatures" no \
  calibrate --temperature-fit line other "$indium" "$indium"
case_ "a file naming no metal" 1 "--standard" no calibrate other "$sample"
case_ "--standard names it" 0 "tin" yes calibrate --standard tin "$work/path.json" "$sample"
case_ "a metal not known" 2 "not a reference metal" no calibrate --standard gallium other "$sample"
case_ "no onset and no area" 1 "holds no onset and no area" no calibrate other "$empty"
case_ "a damaged file" 1 "damaged at line" no calibrate other "$damaged"
case_ "one bad file of two writes nothing" 1 "nothing written" no calibrate other "$indium" "$empty"
case_ "a name reaching outside the folder" 2 "is no calibration name" no calibrate ../up "$indium"
case_ "an unknown fit" 2 "not offset, line or quadratic" no calibrate --temperature-fit cubic x "$indium"

case_ "report with a calibration" 0 "calibration_warning" no report --calibration lab "$indium"
grep -q ',lab 2,' "$work/out" || { echo "FAIL: the report names no calibration"; failed=1; }
case_ "report with a foreign file" 1 "not a calibration of this program" no \
  report --calibration "$work/in/foreign.json" "$indium"
case_ "report with a newer version" 1 "newer than this program reads" no \
  report --calibration "$work/in/newer.json" "$indium"
case_ "report with a missing calibration" 1 "no such file" no report --calibration nothere "$indium"
exit $failed
