#!/usr/bin/env bash
# Runs every fuzz target for a while (FUZZ_SECONDS each, 600 by default) from its kept seeds
# and what earlier runs found, and prints how far each got.
set -euo pipefail
build=$(realpath "${1:-build/test}")
seconds=${FUZZ_SECONDS:-600}
cd "$(dirname "$0")/.."
seeds=$(pwd)/tests/fuzz/corpus # absolute: a target may work in a folder of its own
for target in "$build"/tests/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$build/tests/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name: $seconds s"
  "$target" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 "$corpus" \
    "$seeds/${name%_fuzz}" 2>&1 | grep -E "^stat::(number_of_executed_units|peak_rss_mb)|cov:|Done" | tail -4 || true
done
