#!/usr/bin/env bash
# Remakes the README's screenshots with the game's own --screenshot, on a virtual display.
# Run from anywhere after a build (./test or ./play): docs/screenshots/make.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="$here/../../build/zoofight"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME [LEVEL]: runs NAME.script from a fresh save (at LEVEL, past the control tutorial,
# when given) and writes NAME.png.
shot() {
  local name="$1" data="$work/$1"
  mkdir -p "$data"
  if [[ $# -gt 1 ]]; then
    sqlite3 "$data/save.db" "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL)
      STRICT, WITHOUT ROWID; INSERT INTO kv VALUES ('CHECK_DATA_VER_KEY', 6),
      ('LEVEL_ID_KEY', $2), ('COMPLETED_TUTORIAL_CONTROL_KEY', 1);"
  fi
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --seed 1 --data-dir "$data" \
    --log-level warning --script "$here/$name.script" --screenshot "$here/$name.png"
}

xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --seed 1 --data-dir "$work/boot" \
  --log-level warning --screenshot "$here/boot.png"
shot start
shot duel
shot win
shot lose 4
shot run 2
echo "screenshots written to $here"
