#!/usr/bin/env bash
# The registry's journey for one game: game.sh DRIVER ID
# Runs the real application through the driver for game ID and holds it to its row of
# games.table: two idle people play to the end (the winner, and the scores of a fixed draw),
# then the computer at level 3 against an idle human (the winner); nothing asked for is missing
# at the intro card or in play; the game plays its row's track; and, where its row says "=", a play of the two idle people
# with late frames in it reaches the same state at the same time left as one without them.
# looks.sh does the seasonal looks.
set -euo pipefail
drive="$1"
id="$2"
table="$(dirname "$0")/games.table"

row=$(awk -v id="$id" '$1 == id && $1 !~ /^#/ { print; exit }' "$table")
[ -n "$row" ] || { echo "game $id has no row in games.table" >&2; exit 1; }
read -r _ idle_winner idle_score level3_winner stall music <<<"$row"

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
  play_to_end 0 | sed "s|^start\$|start\nexpect music=music/g$music.mp3|"
  echo "expect winner=$idle_winner"
  [ "$idle_score" = "-" ] || echo "expect score=$idle_score"
  echo "until phase=result 10"
  play_to_end 3
  echo "expect winner=$level3_winner"
}

script | "$drive" >/dev/null

[ "$stall" = "=" ] || exit 0

# The same six seconds of the idle game, once in plain ticks and once with ticks that come
# 0.05 s and 1 s late (a late tick runs a few steps and forgets the rest): read at the same
# time left, which moves with game time alone, both reach the same state. A game that ends
# sooner is read at its end instead, in both runs: after the end its pictures go on moving
# with the wall clock, so a later reading compares nothing.
opening() { printf 'until step=18 30\nwait 2\ntestplayers\ngame %s 0\nstart\n' "$id"; }
stalls() { printf 'wait 1\nstall 0.05\nwait 1\nstall 1\nwait 0.5\nstall 0.05\nwait 0.5\nstall 1\n'; }
key() { sed -n "s/.*\"$1\":\"\{0,1\}\([0-9a-f-]*\).*/\1/p" | tail -n 1; }
phase() { sed -n 's/.*"phase":"\([a-z]*\)".*/\1/p' | tail -n 1; }
plain=$( { opening; printf 'wait 6\nstate\n'; } | "$drive")
if [ "$(phase <<<"$plain")" = "over" ]; then
  plain=$( { opening; printf 'until phase=over 20\nstate\n'; } | "$drive")
  late=$( { opening; stalls; printf 'until phase=over 20\nstate\n'; } | "$drive")
  [ "$(key timeLeft <<<"$late")" = "$(key timeLeft <<<"$plain")" ] \
    || { echo "game $id: with late frames the game ends at another time left" >&2; exit 1; }
else
  left=$(key timeLeft <<<"$plain")
  [ -n "$left" ] || { echo "game $id: no time left to compare at" >&2; exit 1; }
  late=$( { opening; stalls; printf 'until timeLeft=%s 20\nstate\n' "$left"; } | "$drive")
fi
left=$(key timeLeft <<<"$plain")
hash=$(key hash <<<"$plain")
[ -n "$hash" ] || { echo "game $id: no hash" >&2; exit 1; }
if [ "$hash" != "$(key hash <<<"$late")" ]; then
  echo "game $id: with late frames the state at ${left} ms left differs from the one without them" >&2
  exit 1
fi
