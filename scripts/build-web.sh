#!/usr/bin/env bash
# Builds the browser version of the game into build/web: index.html,
# broadside.js, broadside.wasm and broadside.data (the arena files), ready
# for scripts/serve-web.sh. Installs the Debian packages it needs when they
# are missing (Emscripten, CMake, Ninja, the JSON headers), then reports the
# size of every served file after gzip -9 and fails when together they pass
# the download budget.
#   BROADSIDE_JOBS    parallel compile jobs (default 3)
#   BROADSIDE_WEB_BUILD_TYPE  CMake build type (default Release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/web"
work="$root/build/web-cmake"
budget_bytes=$((3 * 1024 * 1024))

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$root/scripts/web-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's Emscripten finds its JavaScript tools only through NODE_PATH, and
# its own cache is read-only: anything it must build goes under build/.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ ! -w "$(em-config CACHE 2>/dev/null || echo /nonexistent)" ]; then
  export EM_CACHE="$root/build/web-cache"
  if [ ! -d "$EM_CACHE/sysroot" ]; then
    mkdir -p "$EM_CACHE"
    cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
  fi
fi

mkdir -p "$out"
emcmake cmake -S "$root" -B "$work" -G Ninja -DBROADSIDE_WEB=ON \
  -DCMAKE_BUILD_TYPE="${BROADSIDE_WEB_BUILD_TYPE:-Release}" \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out" >/dev/null
cmake --build "$work" -j "${BROADSIDE_JOBS:-3}"

served=(index.html broadside.js broadside.wasm broadside.data)
total=0
for f in "${served[@]}"; do
  [ -f "$out/$f" ] || { echo "build-web: $out/$f is missing" >&2; exit 1; }
  raw=$(stat -c %s "$out/$f")
  packed=$(gzip -9 -c "$out/$f" | wc -c)
  total=$((total + packed))
  printf '%-16s %9d bytes, %9d after gzip -9\n' "$f" "$raw" "$packed"
done
printf '%-16s %9s        %9d after gzip -9 (budget %d)\n' "together" "" "$total" "$budget_bytes"
if [ "$total" -gt "$budget_bytes" ]; then
  echo "build-web: the served files pass the download budget" >&2
  exit 1
fi
echo "Built $out; serve it with scripts/serve-web.sh"
