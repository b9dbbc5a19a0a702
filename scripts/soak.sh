#!/usr/bin/env bash
# Soak: one long autopilot career on the sanitizer build, from the start-up
# scene (hangar, match, results, Next through the arenas), on a fresh profile.
# Every 100 matches it prints the arenas played, the process's resident
# memory and the sanitizer reports so far; it fails on a crash, a sanitizer
# report, fewer matches than asked, or memory at a later hundred that is past
# its figure at match 100 by more than the bound.
#
# Usage: scripts/soak.sh [MATCHES]   (default 1200; not run in CI)
#   SOAK_BUILD    the sanitizer build folder (default build/sanitize, built if missing)
#   SOAK_SEED     the run's seed (default 1)
#   SOAK_GROW_KB  how far resident memory may grow past its figure at match
#                 100 (default 16384 kB: see the README's reliability section)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
matches="${1:-1200}"
build="${SOAK_BUILD:-$root/build/sanitize}"
seed="${SOAK_SEED:-1}"
grow_kb="${SOAK_GROW_KB:-16384}"
every=100

if ! [[ "$matches" =~ ^[1-9][0-9]*$ ]]; then
    echo "soak: MATCHES must be a positive whole number, not '$matches'" >&2
    exit 2
fi
if [ ! -x "$build/broadside" ]; then
    echo "soak: building the sanitizer build in $build" >&2
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBROADSIDE_SANITIZE=ON \
        -DBROADSIDE_BENCH=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    cmake --build "$build" -j 4 --target broadside >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
lines="$work/matches.json"
errors="$work/stderr.txt"

# Undefined behaviour is counted and the run goes on; an address error or a
# leak found at exit ends it with a report. A small quarantine for freed
# memory lets resident memory level off early, so growth after that is ours.
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0:quarantine_size_mb=16 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=0 \
    "$build/broadside" --headless --autopilot --seed "$seed" --matches "$matches" --json \
    --profile "$work/profile.sqlite" >"$lines" 2>"$errors" &
pid=$!

reports() { grep -cE 'runtime error:|ERROR: (Address|Leak)Sanitizer' "$errors" || true; }
resident_kb() {  # 0 once the process is on its way out
    local kb
    kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    echo "${kb:-0}"
}
arenas() {  # of the first $1 lines
    head -n "$1" "$lines" | grep -o '"arena":"[a-z]*"' | sed 's/"arena":"//; s/"//' | sort | uniq -c |
        awk '{printf "%s%s %d", (NR > 1 ? ", " : ""), $2, $1}'
}

start=$SECONDS
baseline=0
peak=0
next=$every
failed=0
while kill -0 "$pid" 2>/dev/null; do
    done_now=$(wc -l <"$lines")
    rss=$(resident_kb)
    [ "$rss" -gt "$peak" ] && peak=$rss
    if [ "$done_now" -ge "$next" ] && [ "$rss" -gt 0 ]; then
        [ "$baseline" -eq 0 ] && baseline=$rss
        printf 'soak: %5d matches, %4d s, resident %d kB (peak %d kB), sanitizer reports %d, arenas: %s\n' \
            "$done_now" $((SECONDS - start)) "$rss" "$peak" "$(reports)" "$(arenas "$done_now")"
        if [ "$rss" -gt $((baseline + grow_kb)) ]; then
            echo "soak: memory grew from $baseline kB at match $every to $rss kB, past the bound of $grow_kb kB" >&2
            failed=1
        fi
        next=$(( (done_now / every + 1) * every ))
    fi
    sleep 0.2
done
set +e
wait "$pid"
status=$?
set -e

played=$(wc -l <"$lines")
found=$(reports)
printf 'soak: done: %d of %d matches in %d s, exit %d, peak resident %d kB, sanitizer reports %d, arenas: %s\n' \
    "$played" "$matches" $((SECONDS - start)) "$status" "$peak" "$found" "$(arenas "$played")"
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ] || [ "$played" -ne "$matches" ]; then
    echo "soak: FAILED; the last of its standard error:" >&2
    tail -n 40 "$errors" >&2
    exit 1
fi
[ "$failed" -eq 0 ] || exit 1
echo "soak: passed"
