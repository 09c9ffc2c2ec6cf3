#!/usr/bin/env bash
# The computer's pace at each level, against an idle human, each in its own run on seed 1:
# level 1 scores about 134 in the minute, level 2 reaches 180 in about 38.4 s, level 3 in
# about 29.5 s. The bands are narrow enough that a level playing at another level's pace
# falls outside them.
set -euo pipefail
drive="$1"

# pace LEVEL ROW: the level's game against the idle human; ROW is what its statistics row shows.
pace() {
  "$drive" --seed 1 >/dev/null <<DRIVE
testplayers
game 101 $1
start
until phase=over 70
expect winner=1
expect-sql SELECT g_score_0 AS human, $2 FROM Stats_Games => $3
DRIVE
}

pace 1 "g_score_1 BETWEEN 120 AND 150 AS pace, g_duration AS ms" '[{"human":0,"ms":60000,"pace":1}]'
pace 2 "g_score_1 AS score, g_duration BETWEEN 37000 AND 40000 AS pace" '[{"human":0,"pace":1,"score":180}]'
pace 3 "g_score_1 AS score, g_duration BETWEEN 28000 AND 31000 AS pace" '[{"human":0,"pace":1,"score":180}]'
