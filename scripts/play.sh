#!/usr/bin/env bash
# Installs what is missing, builds a release binary and starts the game.
# Any arguments go to the game (for example --headless --autopilot).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBROADSIDE_TESTS=OFF -DBROADSIDE_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target broadside
exec "$root/build/release/broadside" "$@"
