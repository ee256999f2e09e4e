#!/usr/bin/env bash
# Checks that every C++ file in the tree follows .clang-format; names each file that differs
# and exits 1 then. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
differ=()
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then differ+=("$file"); fi
done < <(git ls-files -z -- '*.cpp' '*.h')
if ((${#differ[@]})); then
  echo "These files do not follow .clang-format (clang-format -i FILE mends one):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "Formatting: every C++ file follows .clang-format."
