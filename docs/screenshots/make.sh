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

# zoo_save NAME: a returning player's save, past the tutorials and the zoo tutorial, with the
# Meadow at level 3, the Savanna levelling up to 3, eight animals and 640 coins in the chest.
zoo_save() {
  local data="$work/$1"
  mkdir -p "$data"
  sqlite3 "$data/save.db" "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL)
    STRICT, WITHOUT ROWID; INSERT INTO kv VALUES ('CHECK_DATA_VER_KEY', 6),
    ('LEVEL_ID_KEY', 9), ('COMPLETED_TUTORIAL_CONTROL_KEY', 1),
    ('COMPLETED_TUTORIAL_HYBRID_KEY', 1), ('COMPLETED_TUTORIAL_ZOO_KEY', 1),
    ('TUT_LAND_COMPLETED_KEY', 1), ('CHECK_FORCUS_NEWLAND_KEY', 1), ('PLAYER_COIN_KEY', 2740),
    ('COIN_IDLE_KEY', 640), ('LAND_LEVEL_KEY_00KEY', 3), ('LAND_LEVEL_KEY_01KEY', 2),
    ('LAND_IS_LEVELUPING_KEY_01KEY', 1), ('LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_', 2500),
    ('ID_CHAR_UNLOCK_KEY_01KEY', 1), ('ID_CHAR_UNLOCK_KEY_02KEY', 1),
    ('ID_CHAR_UNLOCK_KEY_04KEY', 1), ('ID_CHAR_UNLOCK_KEY_14KEY', 1),
    ('ID_CHAR_UNLOCK_KEY_20KEY', 1), ('ID_CHAR_UNLOCK_KEY_25KEY', 1),
    ('ID_CHAR_UNLOCK_KEY_26KEY', 1);"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --seed 1 --data-dir "$data" \
    --log-level warning --script "$here/$1.script" --screenshot "$here/$1.png"
}

xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --seed 1 --data-dir "$work/boot" \
  --log-level warning --screenshot "$here/boot.png"
shot start
shot duel
shot win
shot lose 4
shot run 2
zoo_save zoo
zoo_save chest
echo "screenshots written to $here"
