#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# with the repository's .clang-format, naming the files; `--fix` rewrites
# them in place. JavaScript inside EM_JS blocks sits between
# "clang-format off" and "on" markers, since the formatter would read it as C++.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# Only the tests need the formatter, so playing does not install it.
if ! command -v clang-format >/dev/null; then
  echo "Installing: clang-format"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang-format
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ "${#files[@]}" -gt 0 ] || { echo "check-format: no C++ files tracked" >&2; exit 1; }
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report="$(clang-format --dry-run -Werror "${files[@]}" 2>&1 >/dev/null || true)"
if [ -n "$report" ]; then
  echo "check-format: these files differ from clang-format (scripts/check-format.sh --fix rewrites them):" >&2
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
