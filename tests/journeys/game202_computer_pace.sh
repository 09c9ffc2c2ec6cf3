#!/usr/bin/env bash
# The computer's pace at each level, against an idle human, each in its own run on seed 1: its
# hamster needs eight steps to catch the human's, which takes about 5.9 s at level 1, 3.9 s at
# level 2 and 2.9 s at level 3. The bands are narrow enough that a level running at another
# level's pace falls outside them.
set -euo pipefail
drive="$1"

# pace LEVEL LEAST MOST: the catch ends the game at 0:16 within LEAST..MOST ms of play.
pace() {
  "$drive" --seed 1 >/dev/null <<DRIVE
testplayers
game 202 $1
start
until phase=over 30
expect winner=1
expect-sql SELECT g_score_0 AS human, g_score_1 AS computer, g_duration BETWEEN $2 AND $3 AS pace FROM Stats_Games => [{"computer":16,"human":0,"pace":1}]
DRIVE
}

pace 1 5000 7000
pace 2 3400 4500
pace 3 2400 3300
