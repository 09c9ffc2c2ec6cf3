#!/usr/bin/env bash
# Sofa bounce, two people: side 0's player taps (presses and lets go at once) at the bottom of
# three bounces, 1.18 s, 2.43 s and 3.93 s in; each jump is higher than the last, and the third
# sends the head into the slab, which it pushes up to 298 to 171 by 4.83 s in (25.17 s left).
# Played twice from the same seed the run ends in the same state (the same hash); without the
# taps it ends in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 116 0
  cat <<EOF2
expect score=235,235
EOF2
  if [ "$1" = taps ]; then
    cat <<EOF2
wait 1.18
down 1 305 900
up 1
wait 1.25
down 1 305 900
up 1
wait 1.5
down 1 305 900
up 1
wait 0.3
expect score=235,235
expect timeLeft=25767
wait 0.6
expect score=298,171
expect timeLeft=25167
EOF2
  else
    echo "wait 4.83"
  fi
  cat <<EOF2
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the taps" taps / none
