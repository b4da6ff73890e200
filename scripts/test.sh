#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test:
#   1. the normal build and all tests (GUI tests on Qt's offscreen platform),
#   2. the non-GUI code and tests again under AddressSanitizer + UndefinedBehaviorSanitizer,
#   3. the runtime's threaded pieces (frame ring, mirror server) under ThreadSanitizer,
#   4. each libFuzzer target for a short, bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
[ "$jobs" -gt 12 ] && jobs=12

echo "== build (default)"
cmake --preset default
cmake --build --preset default -j "$jobs"
echo "== tests (default)"
ctest --preset default

echo "== build (asan + ubsan)"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
echo "== tests (asan + ubsan)"
ctest --preset asan

echo "== build (tsan: frame ring, mirror server and mirror frames tests only)"
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
echo "== tests (tsan)"
ctest --preset tsan

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz"
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  bash scripts/fuzz.sh build/fuzz "${TARN_FUZZ_SECONDS:-45}"
fi
echo "== all tests passed"
