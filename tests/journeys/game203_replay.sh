#!/usr/bin/env bash
# Roll: one scripted climb with its exact score and time, and replay. On this seed the tower is
# drawn on the third layout of each section; side 0's player presses his button at nineteen
# moments worked out from that tower's jump map (held a tenth of a second each), which carries
# his ball from the floor to the coin: it takes it 12.22 s into play, 1:0. The same script twice
# gives the same hash; with the presses left out the balls only roll on the floor, 0:0.
set -euo pipefail
drive="$1"
replay_seed=7

climb="wait 0.9667;down 1 450 800;wait 0.1;up 1;wait 0.3500;down 1 450 800;wait 0.1;up 1;wait 0.3833;down 1 450 800;wait 0.1;up 1;wait 0.9833;down 1 450 800;wait 0.1;up 1;wait 0.3500;down 1 450 800;wait 0.1;up 1;wait 0.3833;down 1 450 800;wait 0.1;up 1;wait 0.5667;down 1 450 800;wait 0.1;up 1;wait 0.3500;down 1 450 800;wait 0.1;up 1;wait 0.5833;down 1 450 800;wait 0.1;up 1;wait 0.6667;down 1 450 800;wait 0.1;up 1;wait 0.3667;down 1 450 800;wait 0.1;up 1;wait 0.5167;down 1 450 800;wait 0.1;up 1;wait 0.6500;down 1 450 800;wait 0.1;up 1;wait 0.3500;down 1 450 800;wait 0.1;up 1;wait 0.6500;down 1 450 800;wait 0.1;up 1;wait 0.3833;down 1 450 800;wait 0.1;up 1;wait 0.6000;down 1 450 800;wait 0.1;up 1;wait 0.5667;down 1 450 800;wait 0.1;up 1;wait 0.6500;down 1 450 800;wait 0.1;up 1"

# ACTION, then play on to 45 s left, where the scores are SCORE.
journey() {
  game_opening 203 0
  printf '%s\n' "$1" | tr ';' '\n'
  cat <<EOF2
until timeLeft=45000 30
expect score=$2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

# The coin is taken by side 0 alone, at 47.784 s left.
check_replay "the climb" "$climb;until score=1,0 5;expect timeLeft=47784" "1,0" / "wait 0.1" "0,0"
