#!/usr/bin/env bash
# Replay: the hamster race played twice from the same seed with the same presses ends in the
# same state (the same hash); leaving out the one scoring press gives another.
set -euo pipefail
drive="$1"
replay_seed=1

# ACTION, after which the scores are SCORE.
journey() {
  game_opening 202 0
  cat <<EOF2
wait 1
$1
wait 1
expect score=$2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

# The middle button is side 0's colour ahead on this seed: one portion closer, 9:7.
check_replay "the scoring press" "tap 305 860" "9,7" / "wait 0.1" "8,8"
