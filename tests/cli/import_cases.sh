#!/usr/bin/env bash
# Hostile and awkward inputs to `calorvex import` through the built program, one table
# row each: the exit code, the words the message must hold, and what the output folder
# holds afterwards (nothing on a refusal: no station file, no temporary file).
#   import_cases.sh CALORVEX FIXTURES_DIR WORK_DIR
set -u
exe=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work/in"
in=$work/in out=$work/out
failed=0
ta=$fixtures/import/ta2920_cut.txt
setaram=$fixtures/import/setaram_cut.txt
slash=$fixtures/import/slash_units_cut.txt

# expect NAME CODE "WORD|WORD..." "FILES LEFT IN out (sorted, blank-separated)" -- ARGS...
# Runs calorvex import ARGS with -o out in a fresh out folder, with a time limit so that a
# hang fails the case instead of the suite.
expect() {
  local name=$1 want=$2 words=$3 files=$4
  shift 5
  rm -rf "$out" && mkdir -p "$out"
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$exe" import "$@" \
    >"$work/stdout" 2>"$work/stderr" <"${STDIN:-/dev/null}"
  local got=$? problem=""
  [ "$got" -eq "$want" ] || problem="exit code $got, expected $want"
  local IFS='|'
  for w in $words; do
    [ -z "$w" ] || grep -qF -- "$w" "$work/stderr" "$work/stdout" || problem="$problem; no \"$w\" in the messages"
  done
  unset IFS
  local left
  left=$(cd "$out" && ls -A --quoting-style=escape | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
  [ "$left" = "$files" ] || problem="$problem; output folder holds [$left], expected [$files]"
  if [ -n "$problem" ]; then
    echo "FAIL: import case $name: $problem"; sed 's/^/    /' "$work/stderr"; failed=1
  else
    echo "ok: import case $name"
  fi
}

# Inputs made here: a FIFO, a line of 2 MiB, mixed line ends, a 79-digit number with a
# signed exponent, a huge SigN keyword, names with a newline and of 251 bytes.
mkfifo "$in/pipe.txt"
: >"$in/empty.txt"
head -c 2097152 /dev/zero | tr '\0' '7' >"$in/longline.txt"
sed '1,20s/$/\r/' "$ta" >"$in/mixed_ends.txt"
digits=1234567890123456789012345678901234567890123456789012345678901234567890123456789
sed "s/^188.0328\t-21.18072\t/188.0328\t${digits}e+1\t/" "$ta" >"$in/long_number.txt"
sed 's/^Nsig\t3$/Sig99999999999\tTime (min)\nNsig\t3/' "$ta" >"$in/huge_sig.txt"
cp "$ta" "$in/$(printf 'new\nline.txt')"
long=$(printf 'x%.0s' $(seq 247))
cp "$ta" "$in/$long.txt"
mkdir -p "$in/a" "$in/b" && cp "$ta" "$in/a/run.txt" && cp "$ta" "$in/b/run.txt"
sed '/^Size\t/d' "$ta" >"$in/no_mass.txt"
sed 's/^Sig1\tTime (min)$/Sig1\tTime (fortnight)/' "$ta" >"$in/odd_unit.txt"
sed 's#^Temp./K;#Temp./\xc2\xb0F;#' "$slash" >"$in/fahrenheit.txt"
cp "$fixtures/import/spreadsheet_cut.csv" "$in/grouped.csv"

# The export styles made by make_style_cuts.py, a gzip archive, rows no run has, and an
# export that lacks its mass and holds more rows than a station file.
styles=$fixtures/import
gzip -c "$ta" >"$in/run.txt.gz"
awk 'BEGIN { print "Time (s)\tTemperature (C)\tHeat flow (mW)"
             for (k = 0; k < 22801; k++) printf "%d\t%.2f\t-0.25\n", k, 100 + k / 60 }' >"$in/long_no_mass.txt"
awk 'BEGIN { print "Sample mass: 5 mg"; print "Time (s)\tTemperature (C)\tHeat flow (mW)"
             for (k = 0; k < 240; k++) printf "%s\t%.1f\t-0.25\n", (k == 27 ? "1111111111111111111111111111111111111111111111111111111111111111111111111111111e+1" : sprintf("%.1f", k / 2)), 30 + k / 10 }' >"$in/time_spike.txt"
awk 'BEGIN { print "Sample mass: 5 mg"; print "Time (s)\tTemperature (C)\tHeat flow (mW)"
             print "-999\t30.0\t0"; for (k = 1; k < 240; k++) printf "%.1f\t%.1f\t-0.25\n", k / 2, 30 + k / 10 }' >"$in/marker_row.txt"

expect table_asks_for_mass 1 "table_style.txt: the export gives no sample mass; give it with --mass MG" "" -- -o "$out" "$styles/table_style.txt"
expect table_with_mass 0 "40 rows; 1 trailing line left out" "table_style.dat" -- -o "$out" --mass 6.5 "$styles/table_style.txt"
expect microdsc_with_mass 0 "30 rows" "microdsc_style.dat" -- -o "$out" --mass 530.6 "$styles/microdsc_style.txt"
expect nanodsc_power_as_microwatt 0 "30 rows; the signal \"power\" taken as" "nanodsc_style.dat" -- -o "$out" --mass 1 "$styles/nanodsc_style.txt"
expect sta_first_try 0 "30 rows; the mass column \"Mass(subtr.2)/%\" (TG, in %) left out" "sta_style.dat" -- -o "$out" "$styles/sta_style.csv"
expect sta_mass_given 0 "30 rows; --mass 5 replaces the export's 4.05 mg" "sta_style.dat" -- -o "$out" --mass 5 "$styles/sta_style.csv"
expect stepped_zero_mass 1 "a sample mass of 0 mg, which is no mass|--mass MG" "" -- -o "$out" "$styles/stepped_style.txt"
expect curve_values_refused 1 "no time or temperature" "" -- -o "$out" "$styles/curvevalues_style.txt"
expect zip_refused 1 "a binary file (a zip archive)|export the run as text" "" -- -o "$out" "$styles/binary_style.ngb"
expect gzip_refused 1 "run.txt.gz: a binary file (a gzip archive)" "" -- -o "$out" "$in/run.txt.gz"
expect mass_and_thinning_at_once 1 "gives no sample mass; give it with --mass MG; and from line 20002 on|--every 2" "" -- -o "$out" "$in/long_no_mass.txt"
expect mass_and_thinning_given 0 "11401 rows, every 2. row kept" "long_no_mass.dat" -- -o "$out" --mass 1 --every 2 "$in/long_no_mass.txt"
expect time_spike_refused 1 "time_spike.txt:30: the time jumps from 13 to 1.1111111111111111e+79" "" -- -o "$out" "$in/time_spike.txt"
expect marker_row_names_header_lines 1 "marker_row.txt:4: the time jumps from -999|give --header-lines 3" "" -- -o "$out" "$in/marker_row.txt"
expect marker_row_left_out 0 "239 rows" "marker_row.dat" -- -o "$out" --header-lines 3 "$in/marker_row.txt"
# -o makes the folder it names, never its parents, and none for a refused export.
expect output_folder_made 0 "28 rows" "new" -- -o "$out/new" "$ta"
[ -f "$out/new/ta2920_cut.dat" ] || { echo "FAIL: -o new did not get the station file"; failed=1; }
expect output_parent_missing 1 "cannot make the folder: No such file or directory" "" -- -o "$out/a/b" "$ta"
expect refusal_makes_no_folder 1 "has digit grouping" "" -- -o "$out/new" --mass 34 "$in/grouped.csv"

expect fifo_refused 1 "pipe.txt|FIFO" "" -- -o "$out" "$in/pipe.txt"
expect empty_refused 1 "empty.txt: the file is empty" "" -- -o "$out" "$in/empty.txt"
expect folder_refused 1 "a folder" "" -- -o "$out" "$in/a"
expect device_refused 1 "/dev/null|a device" "" -- -o "$out" /dev/null
expect missing_file 1 "cannot read: No such file" "" -- -o "$out" "$in/none.txt"
expect long_line_refused 1 "longline.txt:1: a line of more than 1 MiB|--eol" "" -- -o "$out" "$in/longline.txt"
expect mixed_line_ends_read 0 "28 rows" "mixed_ends.dat" -- -o "$out" "$in/mixed_ends.txt"
# A temperature of 1.2e79 C is no reading: refused at its row (once read as it stood).
expect long_number_refused 1 "long_number.txt:38: the sample temperature 1.2345678901234568e+79|lies outside -273.15 to 3000" "" -- -o "$out" "$in/long_number.txt"
expect huge_sig_number_read 0 "28 rows" "huge_sig.dat" -- -o "$out" "$in/huge_sig.txt"
expect one_column_two_roles 2 "--time 1 and --signal 1 name the same column|Try \"calorvex import --help\"" "" -- -o "$out" --time 1 --signal 1 "$ta"
expect no_such_column 2 "--signal Heat: no such column|Try \"calorvex import --help\"" "" -- -o "$out" --signal Heat "$ta"
expect same_target_twice 2 "would both become run.dat" "" -- -o "$out" --force "$in/a/run.txt" "$in/b/run.txt"
expect no_mass 1 "gives no sample mass|--mass MG" "" -- -o "$out" "$in/no_mass.txt"
expect signal_without_unit 1 "signal column \"HeatFlow\" gives no unit|--signal-unit" "" -- -o "$out" "$setaram"
expect signal_unit_given 0 "20 rows" "setaram_cut.dat" -- -o "$out" --signal-unit mW "$setaram"
expect unknown_time_unit 1 "has the unit \"fortnight\"|--time-unit" "" -- -o "$out" "$in/odd_unit.txt"
expect slash_units_read 0 "400 rows" "slash_units_cut.dat" -- -o "$out" "$slash"
expect fahrenheit_read 0 "400 rows" "fahrenheit.dat" -- -o "$out" "$in/fahrenheit.txt"
expect grouping_says_what_to_do 1 "has digit grouping|--decimal" "" -- -o "$out" --mass 34 "$in/grouped.csv"
expect bad_signal_unit_option 2 "--signal-unit mV: not mW" "" -- -o "$out" --signal-unit mV "$ta"
expect name_with_newline 0 'new\nline.txt' 'new\nline.dat' -- -o "$out" "$in/$(printf 'new\nline.txt')"
expect name_of_251_bytes 0 "28 rows" "$long.dat" -- -o "$out" "$in/$long.txt"
expect stdin_needs_name 2 "needs --name NAME" "" -- -o "$out" -
STDIN=$ta expect stdin_read 0 "standard input -> |run7.dat: 28 rows" "run7.dat" -- -o "$out" --name run7 -
expect stdout_writes_no_file 0 "" "" -- --stdout "$ta"
head -1 "$work/stdout" | grep -qx "DTA measure" || { echo "FAIL: --stdout wrote no station file"; failed=1; }
expect stdout_takes_one_export 2 "--stdout writes one measurement file" "" -- --stdout "$ta" "$setaram"
# A write error on standard output is a failure, not a silent loss.
"$exe" import --stdout "$ta" >/dev/full 2>"$work/stderr"
[ $? -eq 1 ] && grep -q "standard output" "$work/stderr" ||
  { echo "FAIL: import --stdout to a full device"; failed=1; }

# The header of the file whose name held a newline: the name escaped, on line 2 only.
rm -rf "$out" && mkdir -p "$out"
"$exe" import -o "$out" "$in/$(printf 'new\nline.txt')" >/dev/null 2>&1
station=$(ls "$out"/*.dat)
sed -n 2p "$station" | grep -qF 'Imported from new\nline.txt by calorvex import' &&
  sed -n 4p "$station" | grep -q '^Start temperature = ' ||
  { echo "FAIL: a newline in the export's name reached the header"; failed=1; }
# The slash-unit cut: minutes, kelvin and mW/mg come out as s, °C and mW.
rm -rf "$out" && mkdir -p "$out"
"$exe" import -o "$out" "$slash" >/dev/null 2>&1
grep -qx '3.0000 -11.19871748 50.01769 50.01769 0' "$out/slash_units_cut.dat" ||
  { echo "FAIL: the slash-unit cut's second row"; sed -n 10,12p "$out/slash_units_cut.dat"; failed=1; }
exit $failed
