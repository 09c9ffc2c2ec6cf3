#!/usr/bin/env bash
# Asteroid cannons, two people, seed 7: side 0 fires four single shots from x = 92 at the small
# left rock, which flies into the top planet; half a second after the crash side 0 has the only
# point, 1 to 0, with 57.233 s left. Played twice the run ends in the same state (the same
# hash); with the fourth shot left out the rock falls short, the game runs on, and the hash is
# another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 106 0
  cat <<EOF2
expect score=0,0
EOF2
  for i in $(seq 1 "$1"); do printf 'tap 92 900\nwait 0.5\n'; done
  if [ "$1" = 4 ]; then
    cat <<EOF2
until phase=over 2
expect score=1,0
expect winner=0
expect timeLeft=57250
EOF2
  else
    echo "wait 0.6"
    echo "expect score=0,0"
    echo "expect phase=running"
  fi
  cat <<EOF2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "a shot" 4 / 3
