#!/usr/bin/env bash
# Two-way bowling: one scripted throw with its exact score and time, and replay. With seed 7,
# side 0's ball waits where a drag bent a little to the right sends it into the apex of the
# far middle group: all six pins are down 1.5 s later (1:0), and when the ball has left the
# field the strike bonus makes it 2:0. The same script twice gives the same hash; without the
# throw another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 134 0
  if [ "$1" = throw ]; then
    printf 'down 1 305 768\nmove 1 310 700\nmove 1 315 600\nup 1\n'
  fi
  cat <<EOF2
wait 1.5
expect score=$2
wait 1.5
expect score=$3
expect timeLeft=57000
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the throw" throw 1,0 2,0 / none 0,0 0,0
