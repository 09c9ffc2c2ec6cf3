#!/usr/bin/env bash
# Replay: the pretzel tray played twice from the same seed with the same touches ends in the
# same state (the same hash); the one shot moved by a pixel gives another.
set -euo pipefail
drive="$1"
WAIT=2.5 X=335 Y=738

# The shot lands on a good pretzel riding through side 0's half at that moment.
journey() {
  cat <<EOF2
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
}
hash_of() { journey "$1" "$2" | "$drive" --seed 7 | sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p'; }

first=$(hash_of "$X" "$Y")
again=$(hash_of "$X" "$Y")
moved=$(hash_of "$((X + 1))" "$Y")
[ -n "$first" ] || { echo "no hash" >&2; exit 1; }
[ "$first" = "$again" ] || { echo "same script, different hash: $first $again" >&2; exit 1; }
[ "$first" != "$moved" ] || { echo "a moved touch left the hash as it was: $first" >&2; exit 1; }
