#!/usr/bin/env bash
# ./play --web [--no-serve] [--port N]: builds the web version into build-web/ and serves it on
# 127.0.0.1 (one line says the address to open); --no-serve only builds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
serve=1
port=8080
while [[ $# -gt 0 ]]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "./play --web: unknown option '$1' (known: --no-serve, --port N)" >&2; exit 2 ;;
  esac
  shift
done
"$here/build.sh"
[[ $serve -eq 1 ]] || exit 0
exec node "$here/serve.mjs" "$here/../../build-web" --port "$port"
