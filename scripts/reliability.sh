#!/usr/bin/env bash
# The long forms of the profile's reliability harnesses (the test suite runs
# short ones): 1,000 killed writers and 1,000 damaged profiles by default.
# Usage: scripts/reliability.sh [BUILD_DIR] (default build/test, built first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
cmake --build "$build" --target broadside_tests >/dev/null
BROADSIDE_KILLED_WRITES="${BROADSIDE_KILLED_WRITES:-1000}" \
BROADSIDE_DAMAGED_FILES="${BROADSIDE_DAMAGED_FILES:-1000}" \
  "$build/tests/broadside_tests" --gtest_filter='KilledWrites.*:DamagedProfiles.*'
