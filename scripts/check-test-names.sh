#!/usr/bin/env bash
# Fails when a test name in the given build folder prints raw bytes, is a bare
# case number (a parameterised case with no name of its own), or occurs twice.
# Names must say what a case is and stay the same from build to build; the
# shared name generator is tests/support/case_names.h.
set -euo pipefail
dir="$1"
names="$(cd "$dir" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p')"
[ -n "$names" ] || { echo "check-test-names: no tests listed in $dir" >&2; exit 1; }
bad=0
report() {
  local what="$1" found="$2"
  [ -z "$found" ] && return 0
  echo "check-test-names: $what:" >&2
  echo "$found" | sed 's/^/  /' >&2
  bad=1
}
report "names printing raw bytes" "$(grep -F 'byte object' <<<"$names" || true)"
report "cases named by number only (give them a name generator)" "$(grep -E '\.[A-Za-z0-9_]+/[0-9]+$' <<<"$names" || true)"
report "names that occur more than once" "$(sort <<<"$names" | uniq -d)"
[ "$bad" = 0 ] && echo "check-test-names: $(wc -l <<<"$names") names, all readable and distinct"
exit "$bad"
