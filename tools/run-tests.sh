#!/usr/bin/env bash
# Installs what the build needs, then builds and runs the whole test suite
# twice: a normal build and an AddressSanitizer + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh

jobs=$(nproc)
run_pass() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

run_pass build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_pass build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTIN_SANITIZE=ON -DKESTIN_BENCH=OFF
echo "All tests passed (normal and sanitizer builds)."
