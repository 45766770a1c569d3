#!/usr/bin/env bash
# The command-line modes through the built program: they answer without a display (a Qt
# platform that cannot start is set, so starting Qt would abort), write the same station
# file under a decimal-comma locale as under C, and report valid JSON.
#   commands.sh CALORVEX FIXTURES_DIR WORK_DIR
set -u
exe=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work/c" "$work/comma"
failed=0
check() {  # check DESCRIPTION EXPECTED_CODE COMMAND...
  local what=$1 want=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit code $got, expected $want"; cat "$work/err"; failed=1
  else
    echo "ok: $what"
  fi
}
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

check "--help without a display" 0 "${nodisplay[@]}" "$exe" --help
grep -q "calorvex import" "$work/out" || { echo "FAIL: --help printed no usage"; failed=1; }
check "import --help without a display" 0 "${nodisplay[@]}" "$exe" import --help
check "a wrong command line" 2 "${nodisplay[@]}" "$exe" import --no-such-option x
check "import under C" 0 "${nodisplay[@]}" LC_ALL=C "$exe" import -o "$work/c" "$fixtures/import/ta2920_cut.txt"
check "import under a comma locale" 0 "${nodisplay[@]}" LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 \
  "$exe" import -o "$work/comma" "$fixtures/import/ta2920_cut.txt"
cmp "$work/c/ta2920_cut.dat" "$work/comma/ta2920_cut.dat" || { echo "FAIL: the locale changed the station file"; failed=1; }
check "import refuses to replace" 1 "${nodisplay[@]}" "$exe" import -o "$work/c" "$fixtures/import/ta2920_cut.txt"
bash "$(dirname "$0")/import_cases.sh" "$exe" "$fixtures" "$work/import_cases" || failed=1
check "report with damaged files" 1 "${nodisplay[@]}" "$exe" report --json "$fixtures/report"
if [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 -c '
import json, sys
rows = json.load(open(sys.argv[1], encoding="utf-8"))
assert len(rows) == 8, len(rows)
assert [r["status"] for r in rows].count("damaged") == 3
assert rows[-3]["marks"] == [3, 9] and rows[-3]["captions"][2]["value"] == -2.85
' "$work/out" || { echo "FAIL: the JSON report"; failed=1; }
  check "report as CSV" 0 "$exe" report "$fixtures/report/textout_moved.da\$"
  /usr/bin/python3 -c '
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8", newline="")))
assert len(rows) == 3 and rows[0]["identification"] == "Indium \"B\", 5.21 mg", rows[0]
assert rows[0]["caption_3_value"] == "-2.85" and rows[2]["mark_row_1"] == "7"
' "$work/out" || { echo "FAIL: the CSV report"; failed=1; }
fi
# ---- report --partial: the fraction of each saved area reached, row by row ----
check "partial areas of a saved area" 0 "${nodisplay[@]}" LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 \
  "$exe" report --partial "$fixtures/report/textout_moved.da\$" "$fixtures/report/no_results.da\$"
grep -q "no_results.da\$: no area to give partial areas of" "$work/err" \
  || { echo "FAIL: a file without an area is not named"; failed=1; }
if [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 -c '
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8", newline="")))
assert list(rows[0]) == ["file", "result", "temperature", "time", "alpha"], list(rows[0])
# The area between marks 3 and 9: seven rows, alpha from 0 to 1 and never falling back.
assert len(rows) == 7 and {r["result"] for r in rows} == {"1"}, rows
alpha = [float(r["alpha"]) for r in rows]
assert alpha[0] == 0 and alpha[-1] == 1 and alpha == sorted(alpha), alpha
times = [float(r["time"]) for r in rows]
assert times == sorted(times) and "," not in rows[0]["temperature"]
' "$work/out" || { echo "FAIL: the partial areas"; failed=1; }
fi
check "partial areas refuse --json" 2 "${nodisplay[@]}" "$exe" report --partial --json "$fixtures/report/textout_moved.da\$"
grep -q -- "--partial writes CSV only" "$work/err" || { echo "FAIL: --partial --json gives no reason"; failed=1; }
check "partial areas of a damaged file" 1 "${nodisplay[@]}" "$exe" report --partial "$fixtures/report/damaged_value.da\$"

# Specific heat from the example triple.
bash "$(dirname "$0")/cp_cases.sh" "$exe" "$fixtures/../../examples" "$work/cp_cases" || failed=1
# Calibrations built and used.
bash "$(dirname "$0")/calibrate_cases.sh" "$exe" "$fixtures" "$work/calibrate_cases" || failed=1
# Measurements evaluated by recipes.
bash "$(dirname "$0")/evaluate_cases.sh" "$exe" "$(dirname "$0")/../../examples" "$work/evaluate_cases" || failed=1
# The conventions' table of cases.
bash "$(dirname "$0")/convention_cases.sh" "$exe" "$fixtures" "$work/conventions" || failed=1
exit $failed
