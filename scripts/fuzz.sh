#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and the address and
# undefined-behaviour sanitizers, and runs each for SECONDS (default 60),
# one after the other on one core. The corpus of each target lives in
# build/fuzz/corpus/<target>, seeded from the real arena files in assets/ and
# from fuzz/seeds/; it grows from run to run. A target that finds a crash
# stops with the input saved as build/fuzz/crash-* and the script fails.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="$root/build/fuzz"

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$root/scripts/fuzz-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$root/scripts/install-deps.sh"

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

seed() {  # target, seed files...
  local dir="$build/corpus/$1"; shift
  mkdir -p "$dir"
  cp -n "$@" "$dir/" 2>/dev/null || true
}
seed arena_file "$root"/assets/arenas/*.json
seed command_line "$root"/fuzz/seeds/options/*
seed profile_values "$root"/fuzz/seeds/profile/*
seed nickname "$root"/fuzz/seeds/nickname/*

declare -A max_len=([arena_file]=65536 [command_line]=512 [profile_values]=4096 [nickname]=4096)
failed=0
for target in arena_file command_line profile_values nickname; do
  log="$build/fuzz_$target.log"
  echo "fuzz_$target: $seconds s"
  if ! (cd "$build" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "./fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "corpus/$target" >"$log" 2>&1); then
    echo "fuzz_$target FOUND A FAULT; see $log and $build/crash-*"
    tail -n 40 "$log"
    failed=1
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  echo "  ${runs:-?} inputs run, corpus $(ls "$build/corpus/$target" | wc -l) files"
done
exit "$failed"
