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
  "$root/scripts/check-test-names.sh" "$dir"
}

run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${BROADSIDE_SKIP_SANITIZERS:-0}" != 1 ]; then
  # intercept_tls_get_addr=0: the leak checker's own walk of the dynamic TLS
  # of libraries loaded and unloaded at run time (the GL driver) can read a
  # stale slot and crash at exit, depending on the build's layout. Without
  # it those blocks are simply not scanned; leaks are still found.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DBROADSIDE_SANITIZE=ON -DBROADSIDE_BENCH=OFF
fi
