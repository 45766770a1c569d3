#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60), growing the
# corpus in fuzz/corpus/<target>; crashes land in fuzz/crashes/. Afterwards the corpus is
# minimised in place. Needs clang and libclang-rt-14-dev (Debian).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_measfile fuzz_firstline fuzz_savedfile)
build=build-fuzz
CXX=clang++ cmake -S fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null
mkdir -p fuzz/crashes
for t in "${targets[@]}"; do
  corpus=fuzz/corpus/$t
  mkdir -p "$corpus"
  # Seeds: the example runs and the test fixtures (small files only).
  find examples tests/fixtures -type f -size -64k 2>/dev/null | while read -r f; do
    cp -n "$f" "$corpus/seed-$(basename "$f")" 2>/dev/null || true
  done
  echo "== $t for ${seconds}s"
  "$build/$t" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -artifact_prefix=fuzz/crashes/"$t"- -print_final_stats=1 2>&1 |
    grep -E 'stat::number_of_executed_units|stat::new_units_added|ERROR|SUMMARY' || true
  tmp=$(mktemp -d)
  "$build/$t" -merge=1 "$tmp" "$corpus" >/dev/null 2>&1 || true
  rm -rf "$corpus" && mv "$tmp" "$corpus"
done
ls fuzz/crashes
