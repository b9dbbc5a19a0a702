#!/usr/bin/env bash
# Plays SEEDS autopilot matches (seeds 1 to SEEDS, default 50) on each arena
# and prints, per arena: ships stuck over 10 s (against a shore or jammed
# against another hull), frames with hulls overlapping each other or an
# island, the player's places and the match lengths.
#   scripts/autopilot-spread.sh [SEEDS] [BINARY]
# BINARY defaults to the release build (scripts/build-release.sh makes it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds="${1:-50}"
bin="${2:-$root/build/release/broadside}"
case "$seeds" in '' | *[!0-9]*) echo "usage: $0 [SEEDS] [BINARY]" >&2; exit 2 ;; esac
if [ ! -x "$bin" ]; then
  echo "no game binary at $bin: build one with scripts/build-release.sh" >&2
  exit 2
fi
# One number out of a one-line JSON report.
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" <<<"$2"; }
printf '%-6s %6s %8s %6s %10s %10s %8s %5s %5s\n' arena stuck overlaps wins "mean place" places "min s" "mean" "max"
for scene in 1 2 3; do
  stuck=0 overlaps=0 wins=0 places="" lengths=""
  for seed in $(seq 1 "$seeds"); do
    line="$("$bin" --headless --autopilot --scene "$scene" --seed "$seed" --json 2>/dev/null | tail -n 1)"
    if [ -z "$line" ]; then echo "scene $scene seed $seed: no report" >&2; exit 1; fi
    stuck=$((stuck + $(field stuck_ships "$line")))
    overlaps=$((overlaps + $(field overlap_frames "$line")))
    place="$(field place "$line")"
    [ "$place" = 1 ] && wins=$((wins + 1))
    places="$places $place"
    lengths="$lengths $(field seconds "$line")"
  done
  awk -v scene="$scene" -v stuck="$stuck" -v overlaps="$overlaps" -v wins="$wins" \
    -v places="$places" -v lengths="$lengths" 'BEGIN {
      n = split(places, p, " "); split(lengths, s, " ")
      lo = hi = s[1]; sum = 0; psum = 0; pmin = pmax = p[1]
      for (i = 1; i <= n; i++) {
        sum += s[i]; psum += p[i]
        if (s[i] < lo) lo = s[i]; if (s[i] > hi) hi = s[i]
        if (p[i] < pmin) pmin = p[i]; if (p[i] > pmax) pmax = p[i]
      }
      printf "%-6s %6d %8d %3d/%-2d %10.2f %10s %8.0f %5.0f %5.0f\n", scene, stuck, overlaps, wins, n,
             psum / n, pmin "-" pmax, lo, sum / n, hi
    }'
done
