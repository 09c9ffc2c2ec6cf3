#!/usr/bin/env bash
# Car football: one scripted steer with its exact score and time, and replay. At the first tick
# of play the bottom player takes wheel 1 at its centre and turns it a little to the right; car
# 1 then meets the ball and, after a long game of bumps, scores 1:0 with 4.284 s left (without
# the steer the idle game is a 0:0 draw). The same script twice gives the same hash; without
# the steer another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 207 0
  cat <<EOF2
$1
until phase=over 62
expect score=$2
expect timeLeft=$3
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the steer" "down 1 457 768
move 1 467 668" "1,0" 4284 / "wait 0" "0,0" 0
