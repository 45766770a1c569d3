#!/usr/bin/env bash
# The command line's conventions through the built program, a table of cases: help,
# --version, unknown commands, write errors on standard output, the report's safe CSV,
# file_bytes and escaped names, inputs that are no regular file or far larger than memory. Each case runs with no
# display in an empty folder of its own and asserts its exit code, the key words of its
# message or output, that the folder stays empty and that no input folder changed.
# Then the manual page and the bash completion: both know every option the usage lists.
#   convention_cases.sh CALORVEX FIXTURES_DIR WORK_DIR
set -u
exe=$1 fixtures=$2 work=$3
source_dir=$(cd "$fixtures/../.." && pwd)
rm -rf "$work" && mkdir -p "$work/inputs"
failed=0 case_failed=0
fail() { echo "FAIL: $*"; failed=1 case_failed=1; }
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

# Inputs: saved evaluations under hostile names and with texts a spreadsheet would compute.
in=$work/inputs
cp "$fixtures/report/textout_moved.da\$" "$in/plain.da\$"
nl_esc=$in/$'bad\n\x1b[31m.da$'
cp "$fixtures/report/damaged_value.da\$" "$nl_esc"
latin=$in/$'caf\xe9.da$'
cp "$fixtures/report/no_results.da\$" "$latin"
sed '2s/.*/=HYPERLINK("http:\/\/x","y")/;3s/^/@/' "$fixtures/report/textout_moved.da\$" >"$in/formula.da\$"
mkfifo "$in/fifo.da\$"
{ cat "$fixtures/report/textout_moved.da\$"; head -c 4096 /dev/zero; } >"$in/tail.da\$"
# Folders of files no station writes: a FIFO, a link to /dev/zero, a saved evaluation that
# goes on as a hole to 1 GB, and 1 GB without a line end. The sparse files take no disk
# space and are removed at the end.
mkdir -p "$in/d_fifo" "$in/d_zero" "$in/d_sparse" "$in/d_noline"
mkfifo "$in/d_fifo/run.da\$"
ln -s /dev/zero "$in/d_zero/run.da\$"
sparse=$in/d_sparse/sparse.da\$ noline=$in/d_noline/noline
trap 'rm -f "$sparse" "$noline"' EXIT
cp "$fixtures/report/textout_moved.da\$" "$sparse" && truncate -s 1G "$sparse"
printf 'DTA measure, Saved, and on' >"$noline" && truncate -s 1G "$noline"
export XDG_DATA_HOME=$work/xdg
# Runs for the kinetics: the fixture's 12 rows at 10.8 K/min, slowed down by a factor
# ($1), with the sample temperature $2 °C on its Temp result's row 7 and that result's mark
# on row $3.
kinetics_run() {
  awk -v f="$1" -v peak="$2" -v mark="$3" '
    NR >= 9 && NR <= 20 { $1 = sprintf("%.16E", $1 * f); if (NR == 15) $3 = sprintf("%.16E", peak); print " " $0; next }
    NR == 28 { print mark; next }
    { print }' "$fixtures/report/textout_moved.da\$" >"$in/kinetics/$4"
}
mkdir -p "$in/kinetics"
kinetics_run 4 150 7 slow.da\$; kinetics_run 2 155 7 mid.da\$; kinetics_run 1 160 7 fast.da\$
kinetics_run 0.5 -300 7 below0K.da\$; kinetics_run 0.5 165 50 row50.da\$
kinetics_run 4 152 7 slow_again.da\$
cp "$fixtures/report/no_results.da\$" "$in/kinetics/no_area.da\$"
# fast.da$ with its reference temperature falling: a cooling run.
awk 'NR >= 9 && NR <= 20 { $4 = sprintf("%.16E", 400 - $4); print " " $0; next } { print }' \
  "$in/kinetics/fast.da\$" >"$in/kinetics/cooling.da\$"
awk 'NR == 12 { $4 = "NaN" } { print }' "$in/kinetics/row50.da\$" | sed '28s/.*/7/' >"$in/kinetics/nan.da\$"
{ sed -n 1,5p "$in/kinetics/fast.da\$"; echo 1; sed -n 7,8p "$in/kinetics/fast.da\$"; sed -n 15p "$in/kinetics/fast.da\$"
  sed -n 21,27p "$in/kinetics/fast.da\$"; echo 1; sed -n '29,$p' "$in/kinetics/fast.da\$"; } >"$in/kinetics/onerow.da\$"
# A measurement beside slow.da$: the two are one run.
printf 'DTA measure\n' >"$in/kinetics/slow.dat"
latin_b64=$(printf '%s' "$latin" | base64 -w0)
listing() { (cd "$in" && find . -printf '%p %s %T@\n' | LC_ALL=C sort); }
before=$(listing)

n=0
# check CODE STDOUT KEYS ARG...: STDOUT is "-" (captured) or a file standing for it
# (/dev/full); KEYS are "out:" or "err:" followed by texts separated by "|" that the
# stream must hold, "!" before a text for one it must not hold.
check() {
  local want=$1 target=$2 keys=$3
  shift 3
  n=$((n + 1))
  local dir=$work/case$n
  mkdir -p "$dir/cwd"
  local out=$dir/out
  [ "$target" = - ] || out=$target
  (cd "$dir/cwd" && timeout 20 "${nodisplay[@]}" "$exe" "$@" >"$out" 2>"$dir/err")
  local got=$?
  local what="calorvex $*"
  what=$(printf '%s' "${what//$'\n'/\\n}" | cat -v)
  case_failed=0
  if [ "$got" -ne "$want" ]; then
    fail "$what: exit code $got, expected $want"; sed 's/^/    /' "$dir/err"
  fi
  local stream=${keys%%:*} key
  local file=$dir/$stream
  IFS='|' read -ra wanted <<<"${keys#*:}"
  for key in "${wanted[@]}"; do
    if [ "${key:0:1}" = '!' ]; then
      grep -qF -- "${key:1}" "$file" && fail "$what: $stream holds \"${key:1}\""
    else
      grep -qF -- "$key" "$file" || { fail "$what: $stream lacks \"$key\""; sed 's/^/    /' "$file" | head -5; }
    fi
  done
  # Messages never carry a control character but their line ends.
  LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$dir/err" && fail "$what: a raw control character in the message"
  [ -z "$(ls -A "$dir/cwd")" ] || fail "$what: left $(ls -A "$dir/cwd" | head -3) behind"
  [ "$(listing)" = "$before" ] || fail "$what: changed the input folder"
  [ "$case_failed" -eq 0 ] && echo "ok: $what"
}

# code stdout keys command...
check 0 - 'out:calorvex 0.1.0 (commit '                            --version
check 0 - 'out:calorvex 0.1.0 (commit '                            -V
check 0 - 'out:calorvex help [COMMAND]|calorvex --version'         help
check 0 - 'out:calorvex import [OPTIONS] EXPORT...|--every N'      help import
check 0 - 'out:--raw|file_bytes'                                   help report
check 0 - 'out:calorvex report [--json] [--raw]'                   --help
check 2 - 'err:"bogus" is not a command|import, report, calibrate, kinetics, evaluate, cp and help'   help bogus
check 2 - 'err:takes one command at most'                          help import report
check 2 - 'err:"imprt" is not a command|import, report, calibrate, kinetics, evaluate, cp and help|Try "calorvex help"' imprt x.txt
check 2 - 'err:commands are lower case: "report"'                  Report
check 2 - 'err:"list" is not a command'                            list
check 2 - 'err:--version takes no arguments'                       --version import
check 2 - 'err:calorvex report: unknown option --bogus|Try "calorvex report --help"' report --bogus "$in/plain.da\$"
check 2 - 'err:calorvex report: no saved evaluation'               report
check 1 /dev/full 'err:calorvex: standard output could not be written|No space left on device' --help
check 1 /dev/full 'err:standard output could not be written'       --version
check 1 /dev/full 'err:standard output could not be written'       help report
check 1 /dev/full 'err:calorvex import: standard output could not be written' import --help
check 1 /dev/full 'err:calorvex report: standard output could not be written' report --help
check 1 /dev/full 'err:calorvex report: standard output could not be written' report "$in/plain.da\$"
check 1 - 'err:fifo.da$: is a FIFO, not a regular file'            report "$in/fifo.da\$"
check 1 - 'err:tail.da$: line 101: bytes after the last caption group' report "$in/tail.da\$"
check 1 - 'err:fifo.da$: is a FIFO, not a regular file|nothing written' calibrate lab "$in/fifo.da\$"
check 1 - 'err:/dev/zero: is a device, not a regular file'         calibrate lab /dev/zero
check 1 - 'err:sparse.da$: is 1.0 GiB, larger than any saved evaluation (16.0 MiB at most)' calibrate lab "$sparse"
check 1 - 'err:fifo.da$: is a FIFO, not a regular file'            kinetics "$in/fifo.da\$"
check 1 - 'err:/dev/zero: is a device, not a regular file'         kinetics /dev/zero
check 1 - 'err:sparse.da$: is 1.0 GiB, larger than any saved evaluation' kinetics "$sparse"
check 1 - 'err:noline: neither a measurement'                      kinetics "$noline"
k=$in/kinetics
check 0 - 'err:below0K.da$: its Temp result 1 of 1 gives a sample temperature of -300.00 °C, below 0 K|!do not rise' \
  kinetics "$k/slow.da\$" "$k/mid.da\$" "$k/below0K.da\$" "$k/fast.da\$"
check 0 - 'err:row50.da$: its Temp result 1 of 1 lies on row 50, outside its 12 rows' \
  kinetics "$k/slow.da\$" "$k/mid.da\$" "$k/row50.da\$" "$k/fast.da\$"
check 0 - 'err:nan.da$: its time or reference temperature on row 4 is no number|!strays  K' \
  kinetics "$k/slow.da\$" "$k/mid.da\$" "$k/nan.da\$" "$k/fast.da\$"
check 0 - 'err:onerow.da$: it holds 1 data row: a heating rate needs two or more' \
  kinetics "$k/slow.da\$" "$k/mid.da\$" "$k/onerow.da\$" "$k/fast.da\$"
check 2 - 'err:slow.da$ and '"$k"'/./slow.da$ are one file: give each run once' \
  kinetics "$k/slow.da\$" "$k/mid.da\$" "$k/./slow.da\$" "$k/fast.da\$"
check 0 - 'err:slow.da$: the same run as '"$k"'/slow.dat|a run counts once' \
  kinetics "$k/slow.dat" "$k/mid.da\$" "$k/slow.da\$" "$k/fast.da\$"
# The isoconversional methods: α from each run's Area result (rows 3 to 9 of the fixture).
check 0 - 'out:Friedman (ln(dα/dt) against 1/Tα):|Vyazovkin (|0.300	|!Kissinger (' \
  kinetics --method friedman,vyazovkin --alpha 0.3:0.9:0.3 "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$"
check 0 - 'out:Kissinger (|OFW (Doyle) (|OFW (ASTM E1641) (|!ASTM E698 (' \
  kinetics --method kissinger,ofw "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$"
check 0 - 'out:method,alpha,E_kJ_per_mol,E_se,E_low,E_high,r2,runs,mean_T_K,A_per_min,lnA,multi_step|kas,0.5,|!kissinger' \
  kinetics --csv --method kas --alpha 0.25:0.75:0.25 "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$"
check 0 - 'out:"isoconversional": {"vyazovkin_step": 0.02|"method": "kas"' \
  kinetics --json --method kas "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$"
check 0 - 'err:no_area.da$: left out of the isoconversional methods: no Area result|!no Temp result' \
  kinetics --method kas "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$" "$k/no_area.da\$"
check 0 - 'err:cooling.da$: left out of the isoconversional methods: it cools (' \
  kinetics --method kas "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$" "$k/cooling.da\$"
check 1 - 'err:The isoconversional methods need runs at 3 distinct heating rates or more|give 2.|!E [kJ/mol]' \
  kinetics --method friedman "$k/slow.da\$" "$k/fast.da\$"
check 1 - 'err:need runs at 3 distinct heating rates or more, each with an Area result; the runs that take part give 2.' \
  kinetics --method vyazovkin "$k/slow.da\$" "$k/slow_again.da\$" "$k/fast.da\$"
check 1 - 'err:give 2.|no_area.da$: left out of the isoconversional methods: no Area result' \
  kinetics --method friedman "$k/slow.da\$" "$k/fast.da\$" "$k/no_area.da\$"
check 2 - 'err:--alpha 0:0.5:0.1: α must lie between 0 and 1|Try "calorvex kinetics --help"' \
  kinetics --method kas --alpha 0:0.5:0.1 "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$"
check 2 - 'err:--alpha 0.5:0.55:0.1: the grid from FROM to TO by STEP holds one point' \
  kinetics --method kas --alpha 0.5:0.55:0.1 "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$"
check 2 - 'err:--method: "ozawa" is not a method' kinetics --method ozawa "$k/slow.da\$"
check 1 /dev/full 'err:calorvex kinetics: standard output could not be written' kinetics --help
check 0 - 'err:d_fifo: no saved evaluations in this folder'        report "$in/d_fifo"
check 0 - 'err:d_zero: no saved evaluations in this folder'        report "$in/d_zero"
check 1 - 'err:sparse.da$: is 1.0 GiB, larger than any saved evaluation' report "$in/d_sparse"
check 0 - 'err:d_noline: no saved evaluations in this folder'      report "$in/d_noline"
check 1 - 'err:sparse.da$: is 1.0 GiB'                             report --partial "$in/d_sparse"
check 1 - 'err:bad\n\x1b[31m.da$: line 13: not a number'          report "$nl_esc"
check 0 - "out:\"file_bytes\": \"$latin_b64\"|\"file_bytes\": null" report --json "$latin" "$in/plain.da\$"
check 0 - "out:'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"|\"'@From|,-2.85°Cs/mg,|!,=HYP" report "$in/formula.da\$"
check 0 - 'out:,"=HYPERLINK(""http://x"",""y"")",|"@From|!'"'"'='      report --raw "$in/formula.da\$"

# Without --method the kinetics print what --method kissinger,e698 prints, to the byte.
for format in "" --json; do
  "$exe" kinetics $format "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$" >"$work/default" 2>/dev/null
  "$exe" kinetics $format --method e698,kissinger "$k/slow.da\$" "$k/mid.da\$" "$k/fast.da\$" >"$work/both" 2>/dev/null
  cmp -s "$work/default" "$work/both" || fail "kinetics $format --method kissinger,e698 differs from the default"
done

# Built from a git checkout, the version names its commit.
if git -C "$source_dir" rev-parse HEAD >/dev/null 2>&1; then
  "$exe" --version | grep -qE '^calorvex [0-9.]+ \(commit [0-9a-f]{12}\)$' ||
    fail "--version names no commit: $("$exe" --version)"
fi

# The manual page (built beside the program) and the completion know every option that
# the usage texts list, and list no import option the import lacks but those announced.
man_page=$(dirname "$exe")/calorvex.1
completion=$source_dir/data/calorvex.bash-completion
if [ ! -f "$man_page" ]; then
  fail "no manual page $man_page"
else
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
  else
    echo "skipped: rendering the manual page (man-db is not installed)"
  fi
  for command in import report calibrate kinetics evaluate cp; do
    "$exe" "$command" --help | grep -oE -- '(^|[ ,])--?[a-zA-Z][a-z-]*' | tr -d ' ,' | sort -u >"$work/usage-$command"
    while read -r option; do
      grep -qF -- "*$option*" "$source_dir/data/calorvex.1.scd" || fail "the manual page lacks $command $option"
      grep -qE -- "(^|[ \"])$option( |\"|$)" "$completion" || fail "the completion lacks $command $option"
    done <"$work/usage-$command"
  done
  announced="--signal-unit --name --stdout"
  sed -n '/^; Import options/,/^; End of the import options/p' "$source_dir/data/calorvex.1.scd" |
    grep -oE -- '^\*--?[a-z-]+\*|^\*-[a-z]\*, \*--[a-z-]+\*' | grep -oE -- '--?[a-z-]+' | sort -u |
    while read -r option; do
      grep -qx -- "$option" "$work/usage-import" || [[ " $announced " == *" $option "* ]] ||
        echo "FAIL: the manual page lists import $option, which the import does not take"
    done | tee "$work/extra" | grep -q FAIL && { cat "$work/extra"; failed=1; }
  [ "$failed" -eq 0 ] && echo "ok: the manual page and the completion list every option"
fi

# The completion, loaded as bash-completion loads it, offers commands, options and values.
complete_words() {  # complete_words WORD... -> what the completion offers for the last word
  bash -c '
    [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
    . "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _calorvex calorvex "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$completion" "$@"
}
completion_case() {  # completion_case EXPECTED WORD...
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$want" ] || fail "completion of \"$*\": \"$got\", expected \"$want\""
}
completion_case 'import ' calorvex im
completion_case '--version ' calorvex --v
completion_case '--encoding ' calorvex import --enc
completion_case 'cr crlf ' calorvex import --eol cr
completion_case '--raw ' calorvex report --r
completion_case 'calibrate cp evaluate help import kinetics report ' calorvex help ''
completion_case '--raw --recipe ' calorvex evaluate --r
completion_case '--sample-mass --sapphire --sapphire-mass ' calorvex cp --sa
completion_case '--sensitivity-fit --standard ' calorvex calibrate --s
completion_case 'line offset quadratic ' calorvex calibrate --temperature-fit ''
completion_case '--peak ' calorvex kinetics --p
completion_case '--signal --signal-unit ' calorvex import --sig
[ "$failed" -eq 0 ] && echo "ok: the completion"
exit $failed
