#!/usr/bin/env bash
# Replay: the hamster race played twice from the same seed with the same presses ends in the
# same state (the same hash); leaving out the one scoring press gives another.
set -euo pipefail
drive="$1"

journey() {
  cat <<EOF2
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
}
hash_of() { journey "$1" "$2" | "$drive" --seed 1 | sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p'; }

first=$(hash_of "tap 305 860" "9,7")
again=$(hash_of "tap 305 860" "9,7")
idle=$(hash_of "wait 0.1" "8,8")
[ -n "$first" ] || { echo "no hash" >&2; exit 1; }
[ "$first" = "$again" ] || { echo "same script, different hash: $first $again" >&2; exit 1; }
[ "$first" != "$idle" ] || { echo "the scoring press left the hash as it was: $first" >&2; exit 1; }
