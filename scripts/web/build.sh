#!/usr/bin/env bash
# Builds the web version into build-web/ (index.html, .js, .wasm, .data): the libraries once
# into a cache folder (deps.sh), then the game with CMake's emscripten toolchain.
#   ZF_WEB_JOBS   parallel jobs (default: the number of cores)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/env.sh"
export ZF_WEB_JOBS="${ZF_WEB_JOBS:-$(nproc)}"

deps="$("$here/deps.sh")"
emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release -DZF_WEB_DEPS="$deps" \
  >"$root/build-web.configure.log" 2>&1 || { cat "$root/build-web.configure.log" >&2; exit 1; }
rm -f "$root/build-web.configure.log"
cmake --build "$root/build-web" -j "$ZF_WEB_JOBS"
