#!/usr/bin/env bash
# Paint-roller cars: one scripted steer with its exact score and time, and replay. At the first
# tick of play the bottom player takes wheel 1 at its centre (457, 816) and turns it to the
# right; car 1 swings off its lane onto bare floor, so the first pass of the sampling, after
# two seconds, counts 1952 for red against 476 for green (1452 without the steer). The same
# script twice gives the same hash; without the steer another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 204 0
  cat <<EOF2
$1
wait 2.1
expect score=$2
expect timeLeft=$3
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the steer" "down 1 457 816
move 1 557 816" "1952,476" 22900 / "wait 0" "1452,476" 22900
