#!/usr/bin/env bash
# Builds the release binary in build/release, guided by a profile: an
# instrumented build first plays a few headless matches and bench runs, then
# the compiler builds again laying out the hot paths from what it saw. The
# simulation runs a tenth to a sixth faster and gives the same bits as a plain
# build. The profile is made again only when the sources or this script change.
# BROADSIDE_PGO=0 builds plainly, without the training.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build/release"
# Link-time optimisation lets the compiler inline across source files: the
# bots' pilot into the physics queries it asks every frame, for one.
common=(-S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBROADSIDE_TESTS=OFF -DBROADSIDE_BENCH=OFF
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON)

if [ "${BROADSIDE_PGO:-1}" = 0 ]; then
  cmake "${common[@]}" -DCMAKE_CXX_FLAGS= >/dev/null
  cmake --build "$dir" --target broadside
  exit 0
fi

# What the profile was made from: every source, asset and build file, and this script.
sources_hash() {
  (cd "$root" && find src assets CMakeLists.txt scripts/build-release.sh -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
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

echo "Building the release binary from the profile..."
cmake "${common[@]}" -DCMAKE_CXX_FLAGS="$use_flags" >/dev/null
cmake --build "$dir" --target broadside
echo "$want" >"$stamp"
