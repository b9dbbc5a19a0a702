#!/usr/bin/env bash
# Serves the browser build (build/web, made by scripts/build-web.sh) over
# HTTP. Only this machine can open it unless asked otherwise:
#   scripts/serve-web.sh               http://127.0.0.1:8080/
#   scripts/serve-web.sh --port 9000   another port
#   scripts/serve-web.sh --lan         also to phones and computers on the
#                                      same local network (every address of
#                                      this machine); prints the addresses
#   scripts/serve-web.sh --dir PATH    another folder
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build/web"
port=8080
lan=0
usage() { sed -n '2,10s/^# \{0,1\}//p' "$0"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "serve-web: --port needs a number" >&2; exit 2; }
      port="$2"; shift 2 ;;
    --lan) lan=1; shift ;;
    --dir)
      [ $# -ge 2 ] || { echo "serve-web: --dir needs a folder" >&2; exit 2; }
      dir="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "serve-web: unknown option '$1'" >&2; usage >&2; exit 2 ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "serve-web: the port must be a number from 1 to 65535, not '$port'" >&2
  exit 2
fi
if [ ! -f "$dir/index.html" ]; then
  echo "serve-web: no index.html in $dir; build it first with scripts/build-web.sh" >&2
  exit 1
fi
host=127.0.0.1
if [ "$lan" = 1 ]; then
  host=0.0.0.0
  echo "Serving to the local network; open one of these on a phone on the same network:"
  for a in $(hostname -I 2>/dev/null); do
    case "$a" in *:*) ;; *) echo "  http://$a:$port/" ;; esac
  done
else
  echo "Serving http://127.0.0.1:$port/ (this machine only; --lan to reach a phone)"
fi
exec python3 "$root/scripts/serve_web.py" "$dir" "$host" "$port"
