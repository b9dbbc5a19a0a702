#!/usr/bin/env bash
# Builds the release binary in build/release, guided by a profile: an
# instrumented build first plays a few headless matches and bench runs, then
# the compiler builds again laying out the hot paths from what it saw. The
# simulation runs a tenth to a sixth faster. The profile may change how the
# code is laid out, never what it computes: the script checks that the final
# binary gives the same state hashes as the instrumented one, a build without
# the profile (scripts/same-bits.sh).
# The profile is made again only when the sources or this script change.
# BROADSIDE_PGO=0 builds plainly, without the training.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build/release"
# shellcheck source=release-options.sh
source "$root/scripts/release-options.sh"
common=(-S "$root" -B "$dir" "${release_options[@]}")

if [ "${BROADSIDE_PGO:-1}" = 0 ]; then
  cmake "${common[@]}" -DCMAKE_CXX_FLAGS= >/dev/null
  cmake --build "$dir" --target broadside
  exit 0
fi

# What the profile was made from: every source, asset and build file, and the scripts that set the build.
sources_hash() {
  (cd "$root" && find src assets CMakeLists.txt scripts/build-release.sh scripts/release-options.sh -type f -print0 |
    sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
}

stamp="$dir/pgo-trained-from"
want="$(sources_hash)"
# Changed sources no longer match their profile: use what still does.
use_flags="-fprofile-use -fprofile-correction -Wno-missing-profile -Wno-error=coverage-mismatch"

if [ -x "$dir/broadside" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  cmake "${common[@]}" -DCMAKE_CXX_FLAGS="$use_flags" >/dev/null
  cmake --build "$dir" --target broadside
  exit 0
fi

echo "Building an instrumented binary to train the optimiser..."
rm -f "$stamp"
find "$dir" -name '*.gcda' -delete 2>/dev/null || true
cmake "${common[@]}" -DCMAKE_CXX_FLAGS="-fprofile-generate" >/dev/null
cmake --build "$dir" --target broadside

echo "Training: headless matches on every arena, and bench runs..."
train() { "$dir/broadside" "$@" >/dev/null; }
for scene in 1 2 3; do
  for seed in 1 2; do train --headless --autopilot --scene "$scene" --seed "$seed" --json; done
done
train bench --ships 10
train bench --ships 100
train bench --ships 1000 --seconds 15
# The instrumented binary's hashes, its counts kept out of the profile.
reference="$(mktemp)"
trap 'rm -f "$reference"; rm -rf "$reference.counts"' EXIT
GCOV_PREFIX="$reference.counts" "$root/scripts/same-bits.sh" hashes "$dir/broadside" >"$reference"

echo "Building the release binary from the profile..."
cmake "${common[@]}" -DCMAKE_CXX_FLAGS="$use_flags" >/dev/null
cmake --build "$dir" --target broadside
echo "Checking that the profile changed no bits..."
"$root/scripts/same-bits.sh" check "$dir/broadside" "$reference"
echo "$want" >"$stamp"
