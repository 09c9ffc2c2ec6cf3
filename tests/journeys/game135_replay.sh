#!/usr/bin/env bash
# Gifts of the players' colours: one scripted touch with its exact score and time, and replay.
# With seed 7 a gift of side 0's first colour lies under (300, 450) when play starts: a tap
# there scores 1:0. The same script twice gives the same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 135 0
  cat <<EOF2
$1
wait 0.1
expect score=$2
expect timeLeft=39834
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 300 450" "1,0" / "wait 0.0667" "0,0"
