#!/usr/bin/env bash
# The browser test (ctest's browser_web): installs the test's npm packages once into a cache
# folder (from tests/web/package-lock.json), then drives build-web/ in headless Chromium
# (tests/web/browser_test.mjs). Exit code 0 when it passed; 77 (skipped) when build-web/ was
# never built, unless ZF_REQUIRE_WEB is set (./test sets it after building the web version).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if [[ ! -f "$root/build-web/index.html" ]]; then
  echo "browser test: no build-web/index.html (./play --web --no-serve builds it)" >&2
  [[ -n "${ZF_REQUIRE_WEB:-}" ]] && exit 1
  exit 77
fi

command -v npm >/dev/null || { echo "browser test: npm is missing (it comes with nodejs)" >&2; exit 2; }
cache="${ZF_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/zoofight}"
key="$(cat "$root/tests/web/package.json" "$root/tests/web/package-lock.json" | sha256sum | cut -c1-16)"
modules="$cache/web-test-$key"
if [[ ! -f "$modules/.complete" ]]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$root/tests/web/.npmrc" \
    "$modules/"
  # The browser is Debian's chromium: puppeteer must not fetch one of its own.
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund \
    --loglevel=error >&2)
  touch "$modules/.complete"
fi
ZF_WEB_NODE_MODULES="$modules/node_modules" exec node "$root/tests/web/browser_test.mjs" \
  "$root/build-web"
