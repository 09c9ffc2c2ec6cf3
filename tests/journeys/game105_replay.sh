#!/usr/bin/env bash
# Wolves and sheep, two people: side 0 taps lane 3 at the start. Its shepherd blows back the
# wolf coming down that lane, and the side 1 shepherd, left alone in lane 2, blows that lane's
# wolf down. Both wolves gather speed up to their rising limit (100 + 10 units a second per
# second), cover the 323 units in about 2.8 s and eat on the same frame: 0:0 at 2.8 s, 1:1 by
# 3.1 s, where without the tap nothing is eaten before 6.5 s. Played twice from the same seed
# the run ends in the same state (the same hash); without the tap it ends in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 105 0
  cat <<EOF2
expect score=0,0
EOF2
  if [ "$1" = tap ]; then
    cat <<EOF2
down 1 427 900
wait 0.1
up 1
wait 2.7
expect score=0,0
wait 0.3
expect score=1,1
EOF2
  else
    cat <<EOF2
wait 3.1
expect score=0,0
EOF2
  fi
  cat <<EOF2
wait 0.5
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the tap" tap / none
