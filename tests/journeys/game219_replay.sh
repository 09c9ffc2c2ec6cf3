#!/usr/bin/env bash
# Door calendar, seed 7: the bottom player's door 1 stands at (357, 647) of the field. One tap
# on it takes the number: score 1:0. Played twice the same way the run ends in the same state
# (the same hash); with that tap left out the hash differs.
set -euo pipefail
drive="$1"

# Sets `hash` after two seconds of play, with the tap given as "X Y" or none for "".
run() {
  local out tap=""
  [ -n "$1" ] && tap="tap $1"
  out=$("$drive" --seed 7 <<EOF2
until step=18 30
wait 2
testplayers
game 219 0
start
wait 1
$tap
wait 1
expect score=$2
state
EOF2
)
  hash=$(sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p' <<<"$out")
  [ -n "$hash" ] || { echo "no hash" >&2; exit 1; }
}

run "357 647" 1,0
first=$hash
run "357 647" 1,0
[ "$first" = "$hash" ] || { echo "same script, different hash: $first $hash" >&2; exit 1; }
run "" 0,0
[ "$first" != "$hash" ] || { echo "the scoring tap left out left the hash as it was: $first" >&2; exit 1; }
