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
# A second run of indium whose onset differs; the standard with 0 rows (no Temp result)
# and with 1 row; a run in mW; an area whose two marks are one row; an area after a result
# of a kind this program does not know (its marks 4 6, the area's 3 9, the peak's 7).
indium2=$work/in/indium2.da\$
sed 's/^154\.05 \[/154.45 [/' "$indium" >"$indium2"
rows() {  # rows N FILE: the fixture cut to its first N rows
  { sed -n 1,5p "$indium"; echo "$1"; sed -n 7,8p "$indium"; [ "$1" -eq 0 ] || sed -n "9,$((8 + $1))p" "$indium"; sed -n '21,$p' "$indium"; } >"$2"
}
zero=$work/in/zero.da\$ one=$work/in/one.da\$
rows 0 "$work/in/zero_temp.da\$"
head -n -20 "$work/in/zero_temp.da\$" | sed '/^Number of texts$/{n;s/3/2/}' >"$zero"
rows 1 "$one"
mw=$work/in/mw.da\$
sed 's/^time \[s\] dt \[C\]     /time [s] dt [mW]    /;s/°Cs\/mg/J\/g/' "$indium" >"$mw"
onerow=$work/in/onerow.da\$
sed '25s/.*/3/' "$indium" >"$onerow"
unknown=$work/in/unknown.da\$
{ sed -n 1,23p "$indium"; printf '4\n6\n3\n9\n7\n'; sed -n 29,40p "$indium"; sed -n 61,80p "$indium" | sed '1s/.*/Mystery=/'
  sed -n 41,60p "$indium"; sed -n '81,$p' "$indium"; } >"$unknown"

prefix=()  # a command the program runs under (env -u HOME ...)
listing() { (cd "$work/xdg" && find . -type f -printf '%p %s %T@\n' | LC_ALL=C sort); }
case_() {  # case_ DESCRIPTION CODE PHRASE WRITES(yes|no) ARGS...
  local what=$1 want=$2 phrase=$3 writes=$4
  shift 4
  local before
  before=$(listing)
  "${prefix[@]}" "$exe" "$@" >"$work/out" 2>"$work/err"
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
cp "$indium" "$work/in/copy.da\$"
case_ "two points at one temperature" 1 "at different temperatures" no \
  calibrate --temperature-fit line other "$indium" "$work/in/copy.da\$"
case_ "one file given three times" 2 "are one file: give each standard's saved evaluation once" no \
  calibrate other "$indium" "$indium2" "$work/in/../in/indium.da\$"
case_ "two runs of one metal: an offset" 0 "temperature correction (offset): T = Tm + 2.3485" yes \
  calibrate twice "$indium" "$indium2"
case_ "two runs of one metal as a line" 1 "needs standards of 2 different reference temperatures; the points give 1" no \
  calibrate --temperature-fit line other "$indium" "$indium2"
case_ "a standard of 0 rows" 1 "zero.da\$: holds 0 data rows" no calibrate other "$zero"
case_ "a report of 0 rows names the marks outside" 0 "zero.da\$: result 1: its marks (rows 3 and 9) lie outside the file's 0 data rows" no \
  report "$zero"
case_ "a standard of 0 rows with a Temp result" 1 "holds 0 data rows" no calibrate other "$work/in/zero_temp.da\$"
case_ "a standard of 1 row" 1 "one.da\$: holds 1 data row" no calibrate other "$one"
head -n -20 "$indium" | sed '/^Number of texts$/{n;s/3/2/}' | sed '24s/.*/30/;25s/.*/90/' >"$work/in/beyond.da\$"
case_ "a standard whose area lies beyond its rows, without Temp" 1 "beyond.da\$: gives no peak temperature" no \
  calibrate other "$work/in/beyond.da\$"
case_ "a calibrated area whose marks lie beyond its rows" 0 "result 1: not calibrated: the area's peak temperature is not known" no \
  report --calibration lab "$work/in/beyond.da\$"
awk 'NR == 12 { $1 = "Inf" } { print }' "$indium" >"$work/in/inf.da\$"
case_ "a standard whose time is infinite" 1 "inf.da\$: its time or reference temperature on row 4 is no number" no \
  calibrate other "$work/in/inf.da\$"
case_ "a file naming no metal" 1 "--standard" no calibrate other "$sample"
case_ "--standard names it" 0 "tin" yes calibrate --standard tin "$work/path.json" "$sample"
case_ "a metal not known" 2 "not a reference metal" no calibrate --standard gallium other "$sample"
case_ "no onset and no area" 1 "holds no onset and no area" no calibrate other "$empty"
case_ "a damaged file, named as given" 1 "$damaged: damaged at line" no calibrate other "$damaged"
case_ "one bad file of two writes nothing" 1 "nothing written" no calibrate other "$indium" "$empty"
case_ "a name reaching outside the folder" 2 "is no calibration name" no calibrate ../up "$indium"
case_ "an unknown fit" 2 "not offset, line or quadratic" no calibrate --temperature-fit cubic x "$indium"

case_ "report with a calibration" 0 "calibration_warning" no report --calibration lab "$indium"
grep -q ',lab 2,' "$work/out" || { echo "FAIL: the report names no calibration"; failed=1; }
case_ "a °C calibration on a mW run says why its area stays" 0 \
  "mw.da\$: result 1: not calibrated: the area is in J/g, the calibration takes areas in °Cs/mg" no \
  report --calibration lab "$mw"
grep -q 'area not calibrated: the area is in J/g' "$work/out" || { echo "FAIL: no warning in the CSV"; failed=1; }
case_ "an area after a result of an unknown kind is calibrated" 0 "result 1: a kind of result this program does not know" no \
  report --calibration lab "$unknown"
grep -q ',area,3,9,.*,J/g,' "$work/out" || { echo "FAIL: the area after an unknown result has no J/g"; failed=1; }
case_ "--partial with a calibration" 2 "no calibration changes: leave out --calibration" no \
  report --partial --calibration lab "$indium"
case_ "--partial after a result of an unknown kind" 0 "unknown.da\$: result 1: a kind of result" no \
  report --partial "$unknown"
[ "$(grep -c '^[^,]*,2,' "$work/out")" -eq 7 ] || { echo "FAIL: --partial gives no rows of the area after it"; failed=1; }
case_ "--partial on an area of one row" 0 "result 1: its two marks lie on one row (3)" no report --partial "$onerow"
case_ "a name with ESC and a JSON name with NUL are escaped in the CSV" 0 'lab\x1b[31m' yes \
  calibrate --name $'lab\x1b[31m' "$work/esc.json" "$indium"
sed 's/"name": "lab\\u001b\[31m"/"name": "nul\\u0000x"/' "$work/esc.json" >"$work/nul.json"
for json in esc nul; do
  "$exe" report --calibration "$work/$json.json" "$indium" >"$work/out" 2>&1
  LC_ALL=C grep -qaP '[\x00\x1b]' "$work/out" && { echo "FAIL: a raw control character in the CSV ($json)"; failed=1; }
done
grep -qF ',nul\x00x,' "$work/out" || { echo "FAIL: the NUL is not escaped"; failed=1; }
case_ "a line through indium and a run named tin" 0 "temperature correction (line)" yes \
  calibrate --standard indium --standard tin "$work/line.json" "$indium" "$indium2"
sed "s/^154\.05 \[/1$(printf '0%.0s' $(seq 307)) [/" "$indium" >"$work/in/far.da\$"
case_ "an onset the calibration takes beyond any number" 0 "lies beyond the calibration" no \
  report --json --calibration "$work/line.json" "$work/in/far.da\$"
if [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$work/out" ||
    { echo "FAIL: the calibrated report is no JSON"; failed=1; }
fi
sed 's/"onset_C": [^,]*/"onset_C": 1e200/' "$calibrations/lab.json" >"$work/in/huge.json"
case_ "a calibration of 1e200 onsets" 1 "the onset of indium (point 1, $indium), 1e+200 °C, lies outside -200…2000 °C" no \
  report --calibration "$work/in/huge.json" "$indium"
sed 's/"temperature_fit": "automatic"/"temperature_fit": "line"/' "$calibrations/twice.json" >"$work/in/twice_line.json"
case_ "a calibration of two indium points as a line" 1 "needs standards of 2 different reference temperatures" no \
  report --calibration "$work/in/twice_line.json" "$indium"
"$exe" calibrate full "$indium" >/dev/full 2>"$work/err"
code=$? saved=$calibrations/full.json
if [ $code -eq 1 ] && grep -qF "$saved: the calibration is saved; only its printout could not be written" "$work/err" &&
  [ -f "$saved" ]; then echo "ok: calibrate > /dev/full says the calibration is saved"
else echo "FAIL: calibrate > /dev/full: exit $code"; cat "$work/err"; failed=1; fi

case_ "report with a foreign file" 1 "not a calibration of this program" no \
  report --calibration "$work/in/foreign.json" "$indium"
case_ "report with a newer version" 1 "newer than this program reads" no \
  report --calibration "$work/in/newer.json" "$indium"
case_ "report with a missing calibration" 1 "no such file" no report --calibration nothere "$indium"
case_ "report with an empty --calibration=" 2 "--calibration needs a calibration's name" no report --calibration= "$indium"

# The data folder and the file name.
prefix=(env XDG_DATA_HOME="$indium/below")
case_ "a data folder that cannot be made" 1 "the folder $indium/below/calorvex/calibrations cannot be made: Not a directory" no \
  calibrate lab "$indium"
mkdir -p "$work/cwd"
prefix=(env -C "$work/cwd" -u HOME -u XDG_DATA_HOME)
case_ "neither HOME nor XDG_DATA_HOME" 1 "neither XDG_DATA_HOME nor HOME is set" no calibrate lab "$indium"
[ -z "$(ls -A "$work/cwd")" ] || { echo "FAIL: a calibration was written below the current folder"; failed=1; }
prefix=()
long=$work/$(printf 'a%.0s' $(seq 235)).json
case_ "a name of 240 bytes" 0 "saved to" yes calibrate "$long" "$indium"
[ -f "$long" ] || { echo "FAIL: the 240-byte name was not written"; failed=1; }
exit $failed
