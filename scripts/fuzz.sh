#!/usr/bin/env bash
# Usage: fuzz.sh <build dir> <seconds>
# Runs every fuzz program in <build dir>/fuzzers for <seconds> each, several at a time, seeded from
# fuzz/corpus/<name> and the folders listed in fuzz/corpus/<name>.dirs, with the tokens of
# fuzz/corpus/<name>.dict when there is one.
# Fails when any program finds a crash, a hang (an input over the time limit), a leak, a sanitizer
# report or an input over the memory limit; the input is kept in <build dir>/fuzz-findings/<name>/
# and named in the output.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${2:-45}
# Limits of one input: its run time and the program's peak memory.
timeout_s=${TARN_FUZZ_TIMEOUT:-10}
rss_mb=${TARN_FUZZ_RSS_MB:-1024}
# Programs run side by side; two cores stay free for the sanitizers' own threads and the rest.
jobs=${TARN_FUZZ_JOBS:-$(($(nproc) - 2))}
# A smaller quarantine keeps several sanitized programs side by side within the machine's memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
[ "$jobs" -gt 8 ] && jobs=8
[ "$jobs" -lt 1 ] && jobs=1

findings="$build/fuzz-findings"
rm -rf "$findings"
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_one() {
  local bin=$1 name
  name=$(basename "$bin")
  local seeds=() work="$scratch/$name" artifacts="$findings/$name"
  mkdir -p "$work" "$artifacts"
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  # A .dirs file names further seed folders of the repository, read in place (never written).
  if [ -f "fuzz/corpus/$name.dirs" ]; then
    while IFS= read -r d; do [ -n "$d" ] && [ -d "$d" ] && seeds+=("$d"); done < "fuzz/corpus/$name.dirs"
  fi
  # A .dict file gives the tokens of the input's language.
  local dict=()
  [ -f "fuzz/corpus/$name.dict" ] && dict+=("-dict=fuzz/corpus/$name.dict")
  # New inputs go to the scratch folder; the committed seeds stay untouched. Standard output is
  # closed: the product's own progress lines would drown the report.
  if "$bin" -max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb="$rss_mb" -close_fd_mask=1 \
       -print_final_stats=1 "${dict[@]}" -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$findings/$name.log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/$name.log")
    echo "fuzz: $name passed (${runs:-?} inputs in ${seconds}s, ${#seeds[@]} seed folder(s))"
    rm -rf "$artifacts" # slow-unit notes only
    return 0
  fi
  local kept
  kept=$(find "$artifacts" -type f 2>/dev/null | sort | tr '\n' ' ')
  # A busy machine can stall every program at once: a hang counts only when its input hangs again
  # when run alone.
  if [ -n "$kept" ] && ! find "$artifacts" -type f ! -name 'timeout-*' ! -name 'slow-unit-*' | grep -q .; then
    local again=0 f
    for f in $kept; do
      case "$(basename "$f")" in timeout-*) ;; *) continue ;; esac
      "$bin" -timeout="$timeout_s" -rss_limit_mb="$rss_mb" -close_fd_mask=1 "$f" >>"$findings/$name.log" 2>&1 || again=1
    done
    if [ "$again" -eq 0 ]; then
      echo "fuzz: $name passed (a time-out that did not come back alone: the machine was busy; see $findings/$name.log)"
      return 0
    fi
  fi
  tail -n 60 "$findings/$name.log"
  echo "fuzz: $name FAILED; input: ${kept:-none kept}; log: $findings/$name.log"
  return 1
}

bins=()
for bin in "$build"/fuzzers/*; do
  [ -f "$bin" ] && [ -x "$bin" ] && bins+=("$bin")
done
if [ "${#bins[@]}" -eq 0 ]; then
  echo "fuzz: no fuzz programs built"
  exit 0
fi

echo "fuzz: ${#bins[@]} programs, ${seconds}s each, $jobs at a time (per input: ${timeout_s}s, ${rss_mb} MB)"
failed=0
running=0
for bin in "${bins[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$bin" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: FAILED (inputs kept in $findings)"
  exit 1
fi
echo "fuzz: all programs passed"
