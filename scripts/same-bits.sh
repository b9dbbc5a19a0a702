#!/usr/bin/env bash
# Checks that two builds of the game simulate to the same bits: a whole
# autopilot match on each arena and a bench run, each ending with the hash of
# the simulation's state, must print the same hash from both.
#   scripts/same-bits.sh REFERENCE_BINARY OTHER_BINARY
#   scripts/same-bits.sh hashes BINARY > FILE      the hashes alone, to keep
#   scripts/same-bits.sh check BINARY FILE         against hashes kept before
set -euo pipefail

runs=(
  "--headless --autopilot --scene 1 --seed 1"
  "--headless --autopilot --scene 2 --seed 2"
  "--headless --autopilot --scene 3 --seed 3"
  "bench --ships 100 --seconds 30 --seed 1"
)

# One line per run: the hash (or "none"), then the run.
hashes() {
  local binary="$1" run hash
  for run in "${runs[@]}"; do
    # shellcheck disable=SC2086 # each run is a list of words
    hash="$("$binary" $run --state-hash --json | sed -n 's/.*"state_hash":"\([0-9a-f]\{16\}\)".*/\1/p' | tail -n 1)" ||
      hash=""  # a run that fails has no hash
    echo "${hash:-none} $run"
  done
}

compare() {
  local reference="$1" other="$2" name="$3" failed=0 compared=0 a b
  while IFS= read -r a && IFS= read -r b <&3; do
    compared=$((compared + 1))
    if [ "${a%% *}" = none ] || [ "$a" != "$b" ]; then
      echo "same-bits: DIFFERENT  ${a#* }: ${a%% *} against ${b%% *}" >&2
      failed=1
    else
      echo "same-bits: same       ${a#* }: ${a%% *}"
    fi
  done <"$reference" 3<"$other"
  if [ "$compared" != "${#runs[@]}" ]; then
    echo "same-bits: only $compared of ${#runs[@]} runs could be compared" >&2
    failed=1
  fi
  [ "$failed" = 0 ] || { echo "same-bits: $name does not simulate as the reference does" >&2; exit 1; }
}

case "${1:-}" in
  hashes) [ $# -eq 2 ] || exit 2; hashes "$2" ;;
  check) [ $# -eq 3 ] || exit 2; compare "$3" <(hashes "$2") "$2" ;;
  *)
    [ $# -eq 2 ] || { echo "usage: $0 REFERENCE_BINARY OTHER_BINARY | hashes BINARY | check BINARY FILE" >&2; exit 2; }
    compare <(hashes "$1") <(hashes "$2") "$2" ;;
esac
