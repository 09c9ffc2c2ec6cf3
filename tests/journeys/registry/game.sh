#!/usr/bin/env bash
# The registry's journey for one game: game.sh DRIVER ID
# Runs the real application through the driver for game ID and holds it to its row of
# games.table: two idle people play to the end (the winner, and the scores of a fixed draw),
# then the computer at level 3 against an idle human (the winner); nothing asked for is missing
# at the intro card or in play. looks.sh does the seasonal looks.
set -euo pipefail
drive="$1"
id="$2"
table="$(dirname "$0")/games.table"

row=$(awk -v id="$id" '$1 == id && $1 !~ /^#/ { print; exit }' "$table")
[ -n "$row" ] || { echo "game $id has no row in games.table" >&2; exit 1; }
read -r _ idle_winner idle_score level3_winner <<<"$row"

# The game at LEVEL, played by nobody (or by the computer alone) to its end.
play_to_end() {
  cat <<EOS
game $id $1
expect missing=
start
expect missing=
until phase=over 240
expect missing=
EOS
}

script() {
  printf 'until step=18 30\nwait 2\ntestplayers\n'
  play_to_end 0
  echo "expect winner=$idle_winner"
  [ "$idle_score" = "-" ] || echo "expect score=$idle_score"
  echo "until phase=result 10"
  play_to_end 3
  echo "expect winner=$level3_winner"
}

script | "$drive" >/dev/null
