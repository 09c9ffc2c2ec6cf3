#!/usr/bin/env bash
# Replay: the pretzel tray played twice from the same seed with the same touches ends in the
# same state (the same hash); the one shot moved by a pixel gives another.
set -euo pipefail
drive="$1"
WAIT=2.5 X=240 Y=580

# Sets `hash` after the shot at X Y, which lands on a good pretzel riding through side 0's
# half at that moment. A plain assignment each, so that a failed driver run ends the journey.
shoot() {
  local out
  out=$("$drive" --seed 7 <<EOF2
until step=18 30
wait 2
testplayers
game 101 0
start
wait ${WAIT}
tap $1 $2
wait 0.1
expect score=1,0
state
EOF2
)
  hash=$(sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p' <<<"$out")
  [ -n "$hash" ] || { echo "no hash" >&2; exit 1; }
}

shoot "$X" "$Y"
first=$hash
shoot "$X" "$Y"
[ "$first" = "$hash" ] || { echo "same script, different hash: $first $hash" >&2; exit 1; }
shoot "$((X + 1))" "$Y"
[ "$first" != "$hash" ] || { echo "a moved touch left the hash as it was: $first" >&2; exit 1; }
