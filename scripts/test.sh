#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs the whole
# suite twice: once as built for release checks, once under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh"

run_suite() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${BROADSIDE_SKIP_SANITIZERS:-0}" != 1 ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DBROADSIDE_SANITIZE=ON -DBROADSIDE_BENCH=OFF
fi
