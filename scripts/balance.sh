#!/usr/bin/env bash
# Measures the balance with the autoplay bot: RUNS fresh saves (seeds 1..RUNS), each playing
# LEVELS levels (a lost level counts as one and sends the bot back to its world's first level),
# then a table per level: attempts, won (with revives), won without a revive, the mean time of
# a won level (start press to payment, game-loop seconds) and revives per attempt, with the
# kind of each level (duel or run).
#   scripts/balance.sh [RUNS=20] [LEVELS=24] [GAME=build/zoofight]
set -euo pipefail
runs="${1:-20}"
levels="${2:-24}"
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${3:-$root/build/zoofight}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for ((seed = 1; seed <= runs; ++seed)); do
  "$game" --headless --autoplay "$levels" --seed "$seed" --data-dir "$work/$seed" \
    --log-level error >>"$work/lines" 2>/dev/null
done
# Lines: "level 3 won in 41.2 s, +150 coins, 2 revives (duel)" / "level 4 lost in 28.0 s,
# 1 revive (run)"
awk '
  $1 == "level" {
    n = $2; tries[n]++; rev = $(NF - 2); revives[n] += rev
    kind[n] = $NF == "(run)" ? "run" : "duel"
    if ($3 == "won") { won[n]++; secs[n] += $5; if (rev == 0) clean[n]++ }
    if (n > top) top = n
  }
  END {
    printf "%5s %5s %8s %6s %6s %7s %8s\n", "level", "kind", "attempts", "won%", "clean%", "s/win",
           "revives"
    for (n = 0; n <= top; n++) {
      if (!tries[n]) continue
      printf "%5d %5s %8d %6.0f %6.0f %7.1f %8.2f\n", n, kind[n], tries[n], 100 * won[n] / tries[n],
             100 * clean[n] / tries[n], won[n] ? secs[n] / won[n] : 0, revives[n] / tries[n]
    }
  }' "$work/lines"
