#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test:
#   1. the normal build and all tests (GUI tests on Qt's offscreen platform),
#   2. the non-GUI code and tests again under AddressSanitizer + UndefinedBehaviorSanitizer,
#   3. the runtime's threaded pieces (frame ring, mirror server) under ThreadSanitizer,
#   4. each libFuzzer target for a short, bounded time.
# Each phase prints how long it took; the first failing phase stops the run with a non-zero exit
# and is named. Every test has a time limit (ctest names a test that hit it as "Timeout").
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
[ "$jobs" -gt 12 ] && jobs=12
# About 1 GiB of free memory a compile job (the Boost.Beast units take that much): a machine short
# of memory builds with fewer jobs instead of having compilers killed.
mem_jobs=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || echo 0)
[ "${mem_jobs:-0}" -ge 1 ] && [ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
echo "== building with $jobs jobs"

started=$SECONDS
timings=()

duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

summary() {
  echo "== phase times"
  local line
  for line in "${timings[@]}"; do echo "   $line"; done
  echo "   $(printf '%-14s' total) $(duration $((SECONDS - started)))"
}

# phase NAME FUNCTION: runs FUNCTION, records its time, stops the whole run if it fails.
phase() {
  local name=$1 t0=$SECONDS rc
  echo "== $name"
  # A subshell outside any test (where errexit would be ignored): a failing command ends the phase.
  set +e
  (set -euo pipefail; "$2")
  rc=$?
  set -e
  timings+=("$(printf '%-14s' "$name") $(duration $((SECONDS - t0)))")
  echo "== $name: $(duration $((SECONDS - t0)))"
  if [ "$rc" -ne 0 ]; then
    summary
    echo "== FAILED: phase \"$name\" (exit $rc)"
    exit "$rc"
  fi
}

deps() { bash scripts/install-deps.sh; }
default_build() {
  cmake --preset default
  cmake --build --preset default -j "$jobs"
}
default_tests() { ctest --preset default; }
asan() {
  cmake --preset asan
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan
}
# The frame ring, mirror server and mirror frames tests only.
tsan() {
  cmake --preset tsan
  cmake --build --preset tsan -j "$jobs"
  ctest --preset tsan
}
fuzz() {
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  bash scripts/fuzz.sh build/fuzz "${TARN_FUZZ_SECONDS:-45}"
}

phase deps deps
phase "default build" default_build
phase "default tests" default_tests
phase asan asan
phase tsan tsan
if [ -f fuzz/CMakeLists.txt ]; then
  phase fuzz fuzz
fi
summary
echo "== all tests passed"
