#!/usr/bin/env bash
# The browser test: builds the web version (scripts/build-web.sh), serves it
# on the loopback address (scripts/serve-web.sh on a free port) and plays it
# in headless Chromium at a phone's size held sideways with touch
# (tests/web/browser_test.mjs). Installs Chromium, Node.js and npm when they
# are missing and puppeteer-core into tests/web/node_modules (npm ci, never
# globally). It fails on the first check that fails and prints the figures it
# measured: the download, the time to the first drawn hangar, a match's frame
# time.
#   BROADSIDE_NATIVE     the native game binary whose headless run of the
#                        seed the page's match is compared with (reported;
#                        default build/test/broadside, built when missing)
#   BROADSIDE_WEB_SEED   the autopilot match's seed (default 7)
#   BROADSIDE_WEB_SHOTS  where the browser's screenshots go (default
#                        build/web-test/shots; docs/screenshots for the README)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$root/build/web-test"
seed="${BROADSIDE_WEB_SEED:-7}"
shots="${BROADSIDE_WEB_SHOTS:-$work/shots}"
native="${BROADSIDE_NATIVE:-$root/build/test/broadside}"
mkdir -p "$work"

# What the test itself runs on, by the command it needs.
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)

"$root/scripts/build-web.sh"

# The headless run of the seed, which the test compares the page's match with.
if [ ! -x "$native" ]; then
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build/test" -j "${BROADSIDE_JOBS:-3}" --target broadside
fi
"$native" --headless --autopilot --seed "$seed" --json >"$work/expected-match.json"
[ "$(wc -l <"$work/expected-match.json")" -eq 1 ] || { echo "test-web: the headless run gave no single match line" >&2; exit 1; }

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$root/scripts/serve-web.sh" --port "$port" >"$work/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html', timeout=1)" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { cat "$work/serve.log" >&2; echo "test-web: the server stopped" >&2; exit 1; }
  sleep 0.1
done

node "$root/tests/web/browser_test.mjs" --url "http://127.0.0.1:$port/" --chromium "$(command -v chromium)" \
  --expected-match "$work/expected-match.json" --seed "$seed" --shots "$shots"
