#!/usr/bin/env bash
# Hot seat with four people: the steps drawn at the start, then the changes of the steps for a
# win of the top player, a win of the challenger and a draw; the target for three to eight
# players. Standings are each player's step (0 the top), in slot order.
# Leaving asks first, and the back key on the question answers no; the back key in the duel
# intro cancels the game and changes nothing; yes leaves for the game-modes page.
set -euo pipefail
drive="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$drive" >"$out" <<'SCRIPT'
until screen=UserList 60
testplayers
# Two more stored players, wearing the first one's faces.
sql INSERT INTO Users (u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2) SELECT 'Cleo', 2, 4, 90, u_face0, u_face1, u_face2 FROM Users WHERE u_id = 1
sql INSERT INTO Users (u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2) SELECT 'Dino', 2, 6, -60, u_face0, u_face1, u_face2 FROM Users WHERE u_id = 1
restart
until step=18 30
wait 1
mode hotseat p1 p2 p3 p4
expect modeTarget=5
expect standings=0,2,1,3
# The first game is chosen by the roulette; the top player (p1) beats the challenger (p3):
# only the challenger and those below him move, the challenger to the last step.
next
tap 320 800
tap 320 160
until choice=roulette 10
pick 1
start
finish 0
until standings=0,1,3,2 15
# The challenger (p2) now picks one of three and wins: he takes the top step, the former top
# player goes to the last one and everyone else moves up.
next
tap 320 800
tap 320 160
until choice=three 10
pick 2
start
finish 1
until standings=3,0,2,1 15
# A draw: nobody scores, the top player keeps his step, the challenger (p4) goes last.
next
tap 320 800
tap 320 160
until choice=three 10
pick 3
start
finish -1
until standings=2,0,1,3 15
wait 1
expect-sql SELECT g_gamemode, g_gamechoice, g_user_0, g_user_1, g_score_0 > g_score_1 AS top FROM Stats_Games ORDER BY g_id => [{"g_gamechoice":3,"g_gamemode":"HotSeat","g_user_0":1,"g_user_1":3,"top":1},{"g_gamechoice":3,"g_gamemode":"HotSeat","g_user_0":1,"g_user_1":2,"top":0},{"g_gamechoice":3,"g_gamemode":"HotSeat","g_user_0":2,"g_user_1":4,"top":0}]
# Leaving asks first; the back key on the question answers no.
back
wait 0.5
# The one line of state: the question on screen.
state
back
wait 0.5
expect message=null
# The back key in the duel intro cancels the game: nothing changes.
next
back
wait 3
expect choice=null
expect standings=2,0,1,3
expect mode=HotSeat
expect mode=HotSeat
# Yes to the question: the home screen opens on its game-modes page.
back
wait 0.5
tap 400 560
until page=gamemodes 10
expect mode=null
# The target follows the number of players: 5 up to six, 6 for seven, 7 for eight.
sql INSERT INTO Users (u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2) SELECT 'Elio', 2, 0, 0, u_face0, u_face1, u_face2 FROM Users WHERE u_id = 1
sql INSERT INTO Users (u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2) SELECT 'Fran', 2, 2, 30, u_face0, u_face1, u_face2 FROM Users WHERE u_id = 1
sql INSERT INTO Users (u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2) SELECT 'Gabi', 2, 3, -30, u_face0, u_face1, u_face2 FROM Users WHERE u_id = 1
sql INSERT INTO Users (u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2) SELECT 'Hugo', 2, 5, 150, u_face0, u_face1, u_face2 FROM Users WHERE u_id = 1
restart
until step=18 30
wait 1
mode hotseat p1 p2 p3
expect modeTarget=5
restart
until step=18 30
wait 1
mode hotseat p1 p2 p3 p4 p5 p6
expect modeTarget=5
restart
until step=18 30
wait 1
mode hotseat p1 p2 p3 p4 p5 p6 p7
expect modeTarget=6
restart
until step=18 30
wait 1
mode hotseat p1 p2 p3 p4 p5 p6 p7 p8
expect modeTarget=7
SCRIPT

message=$(grep '^{' "$out" | python3 -c 'import json,sys; print(json.loads(sys.stdin.readline())["message"])')
if [ "$message" != "Quit the game?" ]; then
  echo "the back key between games shows \"$message\", not the quit question" >&2
  exit 1
fi
