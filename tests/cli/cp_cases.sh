#!/usr/bin/env bash
# `calorvex cp` through the built program, a table of cases on the example triple and
# runs made from it: each asserts its exit code, a key phrase of its output or message,
# and whether a CSV was written; a refused call leaves the output folder as it was.
#   cp_cases.sh CALORVEX EXAMPLES_DIR WORK_DIR
set -u
exe=$1 examples=$2 work=$3
rm -rf "$work" && mkdir -p "$work/in" "$work/out"
failed=0
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
in=$work/in out=$work/out
cp "$examples/cp/blank.dat" "$examples/cp/sapphire.dat" "$examples/cp/sample.dat" "$in/"
b=$in/blank.dat z=$in/sapphire.dat s=$in/sample.dat
# Runs made from the examples: the sapphire's header without a mass, the sample's programme
# 10 K higher (its reference and sample temperatures), a file that is no measurement.
sed '8s/.*/Sample mass = 0 mg/' "$z" >"$in/nomass.dat"
awk 'NR > 10 { $3 = sprintf("%.3f", $3 + 10); $4 = sprintf("%.3f", $4 + 10) } { print }' "$s" >"$in/shifted.dat"
printf 'temperature,heat flow\n1,2\n' >"$in/table.csv"

listing() { (cd "$out" && find . -type f -printf '%p %s %T@\n' | LC_ALL=C sort); }
case_() {  # case_ DESCRIPTION CODE PHRASE WRITES(yes|no) ARGS...
  local what=$1 want=$2 phrase=$3 writes=$4
  shift 4
  local before
  before=$(listing)
  "${nodisplay[@]}" "$exe" "$@" >"$work/stdout" 2>"$work/stderr"
  local got=$? ok=1
  [ "$got" -eq "$want" ] || { echo "FAIL: $what: exit code $got, expected $want"; ok=0; }
  grep -qF -- "$phrase" "$work/stdout" "$work/stderr" || { echo "FAIL: $what: no \"$phrase\""; ok=0; }
  if [ "$writes" = no ] && [ "$(listing)" != "$before" ]; then
    echo "FAIL: $what: a file was written or replaced"; ok=0
  fi
  if [ "$writes" = yes ] && [ "$(listing)" = "$before" ]; then
    echo "FAIL: $what: no file written"; ok=0
  fi
  if [ $ok -eq 1 ]; then echo "ok: $what"; else cat "$work/stderr"; failed=1; fi
}

case_ "the example triple" 0 "written to $out/sample_cp.csv" yes cp --blank "$b" --sapphire "$z" -o "$out" "$s"
if [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 -c '
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
assert rows[0] == ["temperature [C]", "c_p [J/(g K)]", "sample [C]", "sapphire [C]", "blank [C]"], rows[0]
worst = max(abs(float(r[1]) / (1.2 + 0.4 * (float(r[0]) - 100) / 300) - 1) for r in rows[1:])
assert len(rows) > 3000 and worst < 0.01, (len(rows), worst)
' "$out/sample_cp.csv" || { echo "FAIL: the CSV of the example"; failed=1; }
fi
case_ "an existing CSV is kept" 1 "exists already (--force replaces it)" no cp --blank "$b" --sapphire "$z" -o "$out" "$s"
case_ "--force replaces it" 0 "written to" yes cp --force --blank "$b" --sapphire "$z" -o "$out" "$s"
case_ "JSON, the CSV beside the sample" 0 '"stepped": false' no cp --json --blank "$b" --sapphire "$z" "$s"
if [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 -c '
import json, sys
[r] = json.load(open(sys.argv[1], encoding="utf-8"))
assert r["sapphire_mass_mg"] == 25 and r["sample_mass_mg"] == 15 and r["csv"].endswith("in/sample_cp.csv"), r
assert r["ramps"] == 1 and r["holds"] == 2 and abs(r["rate_K_per_min"] - 10) < 0.05
assert all(abs(x["cp"] / (1.2 + 0.4 * (x["temperature"] - 100) / 300) - 1) < 0.01 for x in r["rows"])
' "$work/stdout" || { echo "FAIL: the JSON of the example"; failed=1; }
fi
[ -f "$in/sample_cp.csv" ] || { echo "FAIL: no CSV beside the sample"; failed=1; }
rm -f "$in/sample_cp.csv"
case_ "a sapphire of 0 mg asks for its mass" 1 "the sapphire's mass is not known (0.00 mg is no mass): give it in mg (--sapphire-mass MG)" no \
  cp --blank "$b" --sapphire "$in/nomass.dat" -o "$out" "$s"
case_ "--sapphire-mass gives it" 0 "mean c_p" yes cp --force --blank "$b" --sapphire "$in/nomass.dat" --sapphire-mass 25 -o "$out" "$s"
case_ "the sapphire given as the blank" 1 "the sapphire's signal is no larger than the blank's" no \
  cp --force --blank "$in/nomass.dat" --sapphire "$z" -o "$out" "$s"
case_ "blank and sapphire swapped" 1 "the sapphire's signal is no larger than the blank's" no \
  cp --force --blank "$z" --sapphire "$b" --sapphire-mass 25 -o "$out" "$s"
case_ "another programme" 1 "the start differs" no cp --force --blank "$b" --sapphire "$z" -o "$out" "$in/shifted.dat"
case_ "one bad sample of two writes nothing" 1 "nothing written" no \
  cp --force --blank "$b" --sapphire "$z" -o "$out" "$s" "$in/shifted.dat"
case_ "no measurement file" 1 "table.csv: not a measurement file" no cp --blank "$b" --sapphire "$z" -o "$out" "$in/table.csv"
case_ "no such output folder" 1 "no such folder; nothing written" no cp --blank "$b" --sapphire "$z" -o "$out/none" "$s"
case_ "no blank" 2 "no blank run given (--blank FILE)" no cp --sapphire "$z" "$s"
case_ "no sample" 2 "no sample given" no cp --blank "$b" --sapphire "$z"
case_ "one file as blank and sapphire" 2 "is given as the blank and the sapphire" no cp --blank "$b" --sapphire "$in/../in/blank.dat" "$s"
case_ "a mass that is none" 2 "--sapphire-mass 0: not a mass in mg above 0" no cp --blank "$b" --sapphire "$z" --sapphire-mass 0 "$s"
case_ "an unknown option" 2 "unknown option --mass" no cp --mass 3 --blank "$b" --sapphire "$z" "$s"
case_ "help cp" 0 "--sapphire-mass MG" no help cp
exit $failed
