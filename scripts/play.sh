#!/usr/bin/env bash
# Installs what is missing, builds a release binary (see build-release.sh)
# and starts the game.
# Any arguments go to the game (for example --headless --autopilot).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build-release.sh"
exec "$root/build/release/broadside" "$@"
