#!/usr/bin/env bash
# Brick pong: one scripted touch with its exact score and time, and replay. At the start the
# bottom player puts his paddle at x = 240, where ball 1 comes down on the driver's seed 7; it
# is sent back up into the wall and breaks a brick for him 1.85 s after the touch: 1:0 with
# 58.083 s left, while without the touch no brick has broken by then. The same script twice
# gives the same hash; without the touch another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 211 0
  cat <<EOF2
$1
wait 1.85
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring touch" "tap 240 900" "1,0" 58084 / "wait 0.0667" "0,0" 58084
