#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs the whole
# suite: as built for release checks, without the window (as the web and
# phone ports build it), under the address and undefined-behaviour
# sanitizers, and last in a browser (scripts/test-web.sh). In between it
# checks that an optimised, link-time build of the game simulates to the
# same bits as the test build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh"
# shellcheck source=release-options.sh
source "$root/scripts/release-options.sh"

configure() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
}
run_tests() {
  local dir="$1"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
  "$root/scripts/check-test-names.sh" "$dir"
}
run_suite() {
  local dir="$1"; shift
  configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  run_tests "$dir"
}

# The formatter first: it takes two seconds and a miss is the cheapest to mend.
"$root/scripts/check-format.sh"

run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Same bits: the release build's flags without its profile training (which
# would cost minutes), against the test build, on every arena and a bench run.
configure "$root/build/same-bits" "${release_options[@]}" -DCMAKE_CXX_FLAGS=
cmake --build "$root/build/same-bits" -j "$jobs" --target broadside
"$root/scripts/same-bits.sh" "$root/build/test/broadside" "$root/build/same-bits/broadside"

# Without the window: only what its tests need (no bench), optimised lightly
# and without debug information, which compiles in less than half the time
# of the test build's flags and still runs the suite quickly.
configure "$root/build/no-window" -DBROADSIDE_WINDOW=OFF -DBROADSIDE_BENCH=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE=-O1
cmake --build "$root/build/no-window" -j "$jobs" --target broadside_tests platform_tests
run_tests "$root/build/no-window"

if [ "${BROADSIDE_SKIP_SANITIZERS:-0}" != 1 ]; then
  # intercept_tls_get_addr=0: the leak checker's own walk of the dynamic TLS
  # of libraries loaded and unloaded at run time (the GL driver) can read a
  # stale slot and crash at exit, depending on the build's layout. Without
  # it those blocks are simply not scanned; leaks are still found.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DBROADSIDE_SANITIZE=ON -DBROADSIDE_BENCH=OFF
fi

# The browser test last: it needs the test build's game for the headless
# match its page must equal. BROADSIDE_SKIP_WEB=1 leaves it out.
if [ "${BROADSIDE_SKIP_WEB:-0}" != 1 ]; then
  BROADSIDE_NATIVE="$root/build/test/broadside" BROADSIDE_JOBS="$jobs" "$root/scripts/test-web.sh"
fi
