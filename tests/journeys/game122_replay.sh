#!/usr/bin/env bash
# Exact price, two people: at the first ticks of play (seed 7) the price is 8; side 0 drags
# the top coin of 1 from (375, 552), the coin of 5 from (214, 427) and the coin of 2 from
# (220, 535) into its dish at (305, 831). The third release makes the dish exact: the gift
# pulses 1.6 s and the point comes, 1 to 0, 1.6 s after the release at 58.234 s left. The same script twice gives the
# same hash; without the drags another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 122 0
  echo "wait 0.05"
  if [ "$1" = pay ]; then
    cat <<EOF2
down 1 375 552
move 1 305 831
up 1
wait 0.05
down 1 214 427
move 1 300 826
up 1
wait 0.05
down 1 220 535
move 1 310 836
up 1
wait 1.55
expect score=0,0
until score=1,0 0.2
expect timeLeft=58234
EOF2
  else
    cat <<EOF2
wait 0.15
wait 1.65
expect score=0,0
EOF2
  fi
  cat <<EOF2
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the drags" pay / none
