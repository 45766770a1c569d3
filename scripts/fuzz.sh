#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60), one after the
# other, growing the corpus in fuzz/corpus/<target>; crashes land in fuzz/crashes/.
# Afterwards each corpus is minimised in place. Needs clang and libclang-rt-14-dev (Debian).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#   FUZZ_BUILD=/elsewhere scripts/fuzz.sh 600 fuzz_measfile   (build folder, default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_measfile fuzz_firstline fuzz_savedfile fuzz_import fuzz_report fuzz_commandline fuzz_calibration)
build=${FUZZ_BUILD:-build-fuzz}
# Inputs stay small, and so does the corpus kept in the repository: a header with a few
# hundred rows reaches every path of the readers.
max_len=16384
CXX=clang++ cmake -S fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null
mkdir -p fuzz/crashes
for t in "${targets[@]}"; do
  corpus=fuzz/corpus/$t
  mkdir -p "$corpus"
  # Seeds: the small example runs and test fixtures whole, and the head of every larger one
  # (a run cut short is a good start for a mutation as well).
  if [ "$t" = fuzz_commandline ]; then
    # Argument lists, NUL between the arguments, in the target's folder with e.txt and s.da$.
    i=0
    for args in 'import\0-o\0.\0e.txt' 'import\0--force\0--time=1\0--signal\0Heat\0e.txt' \
                'report\0--json\0s.da$' 'report\0--raw\0.' 'help\0import' '--version' 'imprt'; do
      i=$((i + 1))
      [ -e "$corpus/seed-args-$i" ] || printf -- "$args" >"$corpus/seed-args-$i"
    done
  else
    find examples tests/fixtures -type f 2>/dev/null | while read -r f; do
      seed="$corpus/seed-$(basename "$f")"
      [ -e "$seed" ] && continue
      head -c 8192 "$f" >"$seed" 2>/dev/null || true
    done
  fi
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  echo "== $t for ${seconds}s"
  "$build/$t" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$PWD/fuzz/crashes/$t-" -print_final_stats=1 2>&1 |
    grep -E 'stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb|ERROR|SUMMARY' ||
    true
  tmp=$(mktemp -d)
  "$build/$t" -merge=1 -max_len="$max_len" "$tmp" "$corpus" >/dev/null 2>&1 || true
  rm -rf "$corpus" && mv "$tmp" "$corpus" && chmod 755 "$corpus"
  # The command line's target works in a scratch folder that libFuzzer's exit (and the
  # merge's) leaves behind; one whose process still runs (another fuzz.sh) stays.
  for d in /dev/shm/calorvex-fuzz-cli-* /tmp/calorvex-fuzz-cli-*; do
    [ -d "$d" ] && ! kill -0 "${d##*-}" 2>/dev/null && rm -rf "$d"
  done
  echo "   corpus: $(ls "$corpus" | wc -l) files, $(( $(cat "$corpus"/* 2>/dev/null | wc -c) / 1024 )) KB"
done
# Every crash becomes a fixture of the ordinary tests before its file is removed here.
if [ -n "$(ls -A fuzz/crashes)" ]; then
  echo "open crashes:"; ls fuzz/crashes; exit 1
fi
echo "no open crashes"
