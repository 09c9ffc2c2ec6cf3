#!/usr/bin/env bash
# Car football against the computer at level 3 with the human idle, over four seeds more than
# the registry's row plays (the ball's start and the computer's first heading follow the seed):
# car 1 drives straight up the middle while the computer rounds the ball and drives it into the
# bottom goal as soon as the walls there have parted far enough, long before the lines close in.
# The statistics row holds the computer's goal.
set -euo pipefail
drive="$1"

for seed in 2 3 4 5; do
  "$drive" --seed "$seed" >/dev/null <<'EOF2' || { echo "seed $seed: the computer did not win" >&2; exit 1; }
until step=18 30
wait 2
testplayers
game 207 3
start
expect phase=running
wait 5
expect phase=running
until phase=over 40
expect winner=1
expect score=0,1
expect-sql SELECT g_gameid AS id, g_user_1 AS computer, g_score_1 AS s1, g_duration < 35000 AS early FROM Stats_Games => [{"computer":-3,"early":1,"id":207,"s1":1}]
EOF2
done
