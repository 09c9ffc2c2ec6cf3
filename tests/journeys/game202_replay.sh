#!/usr/bin/env bash
# Replay: the hamster race played twice from the same seed with the same presses ends in the
# same state (the same hash); leaving out the one scoring press gives another.
set -euo pipefail
drive="$1"

# Sets `hash` after ACTION, which leaves the scores at SCORE. A plain assignment each, so that
# a failed driver run ends the journey.
play() {
  local out
  out=$("$drive" --seed 1 <<EOF2
until step=18 30
wait 2
testplayers
game 202 0
start
wait 1
$1
wait 1
expect score=$2
state
EOF2
)
  hash=$(sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p' <<<"$out")
  [ -n "$hash" ] || { echo "no hash" >&2; exit 1; }
}

# The middle button is side 0's colour ahead on this seed: one portion closer, 9:7.
play "tap 305 860" "9,7"
first=$hash
play "tap 305 860" "9,7"
[ "$first" = "$hash" ] || { echo "same script, different hash: $first $hash" >&2; exit 1; }
play "wait 0.1" "8,8"
[ "$first" != "$hash" ] || { echo "the scoring press left the hash as it was: $first" >&2; exit 1; }
