#!/usr/bin/env bash
# Runs every fuzz program in BUILD/fuzzers for SECONDS each, seeded from fuzz/corpus/<name> and
# the folders listed in fuzz/corpus/<name>.dirs.
# Fails on the first crash, hang, leak or sanitizer report (libFuzzer exits non-zero).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${2:-45}
found=0
for bin in "$build"/fuzzers/*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue
  name=$(basename "$bin")
  found=1
  work=$(mktemp -d)
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  # A .dirs file names further seed folders of the repository, read in place (never written).
  if [ -f "fuzz/corpus/$name.dirs" ]; then
    while IFS= read -r d; do [ -n "$d" ] && [ -d "$d" ] && seeds+=("$d"); done < "fuzz/corpus/$name.dirs"
  fi
  echo "fuzz: $name for ${seconds}s"
  # New inputs go to the scratch folder; the committed seeds stay untouched.
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work" "${seeds[@]}" 2>"$work/log" || {
      tail -n 60 "$work/log"; echo "fuzz: $name FAILED (artifacts in $work)"; exit 1; }
  grep -E "stat::number_of_executed_units" "$work/log" || true
  rm -rf "$work"
done
[ "$found" -eq 1 ] || echo "fuzz: no fuzz programs built"
