#!/usr/bin/env bash
# Replay: the pretzel tray played twice from the same seed with the same touches ends in the
# same state (the same hash); the one shot moved by a pixel gives another.
set -euo pipefail
drive="$1"
WAIT=2.5 X=240 Y=580

# The shot at X Y, which lands on a good pretzel riding through side 0's half at that moment.
journey() {
  game_opening 101 0
  cat <<EOF2
wait ${WAIT}
tap $1 $2
wait 0.1
expect score=1,0
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "a moved touch" "$X" "$Y" / "$((X + 1))" "$Y"
