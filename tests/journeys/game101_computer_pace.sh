#!/usr/bin/env bash
# The computer's pace at each level, against an idle human, each in its own run on seed 5
# (the driver seeds a game's chances from the script's seed at its launch): level 1 reaches
# 180 in about 48.4 s, level 2 scores about 148 in the minute, level 3 reaches 180 in about
# 26.8 s. The bands are narrow enough that a level playing at another level's pace falls
# outside them.
set -euo pipefail
drive="$1"

# pace LEVEL ROW: the level's game against the idle human; ROW is what its statistics row shows.
pace() {
  "$drive" --seed 5 >/dev/null <<DRIVE
testplayers
game 101 $1
start
until phase=over 70
expect winner=1
expect-sql SELECT g_score_0 AS human, $2 FROM Stats_Games => $3
DRIVE
}

pace 1 "g_score_1 AS score, g_duration BETWEEN 47000 AND 50000 AS pace" '[{"human":0,"pace":1,"score":180}]'
pace 2 "g_score_1 BETWEEN 140 AND 156 AS pace, g_duration AS ms" '[{"human":0,"ms":60000,"pace":1}]'
pace 3 "g_score_1 AS score, g_duration BETWEEN 25500 AND 28000 AS pace" '[{"human":0,"pace":1,"score":180}]'
