#!/usr/bin/env bash
# Hot seat with four people: the steps drawn at the start, then the changes of the steps for a
# win of the top player, a win of the challenger and a draw, each game stored with the top
# player on side 0; the target for three to eight players. Standings are each player's step
# (0 the top), in slot order, and player pN is stored with id N. Leaving asks first, and the
# back key on the question answers no; the back key in the duel intro cancels the game and
# changes nothing; yes leaves for the game-modes page.
set -euo pipefail
drive="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT

game() { # game CHOICE PICK WINNER: one game from the next-game button to the steps after it
  printf 'next\ntap 320 800\ntap 320 160\nuntil choice=%s 10\npick %s\nstart\nfinish %s\nwait 6\nstate\n' "$1" "$2" "$3"
}
players() { # players N: a hot seat of the first N stored players, and its state
  printf 'restart\nuntil step=18 30\nwait 1\nmode hotseat'
  for i in $(seq 1 "$1"); do printf ' p%s' "$i"; done
  printf '\nstate\n'
}
add() { # add NAME PUPPET HUE: one more stored player, wearing the first one's faces
  printf "sql INSERT INTO Users (u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2) SELECT '%s', 2, %s, %s, u_face0, u_face1, u_face2 FROM Users WHERE u_id = 1\n" "$1" "$2" "$3"
}

{
  printf 'until screen=UserList 60\ntestplayers\n'
  add Cleo 4 90
  add Dino 6 -60
  players 4
  # The first game is the roulette's; then the challenger picks one of three.
  game roulette 1 0
  game three 2 1
  game three 3 -1
  printf 'sql SELECT g_gamemode, g_gamechoice, g_user_0, g_user_1 FROM Stats_Games ORDER BY g_id\n'
  # The question, then no; the back key in the duel intro; then yes.
  printf 'back\nwait 0.5\nstate\nback\nwait 0.5\nstate\nnext\nback\nwait 3\nstate\n'
  printf 'back\nwait 0.5\ntap 400 560\nuntil page=gamemodes 10\nexpect mode=null\n'
  add Elio 0 0
  add Fran 2 30
  add Gabi 3 -30
  add Hugo 5 150
  for n in 3 5 6 7 8; do players "$n"; done
} | "$drive" >"$out"

python3 - "$out" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().splitlines()
states = [json.loads(l) for l in lines if l.startswith('{')]
rows = [json.loads(l) for l in lines if l.startswith('[{"g_')][0]

def after(steps, winner):
    """The steps after a game: winner 0 the top player, 1 the challenger, -1 a draw."""
    n = len(steps)
    top, challenger = steps.index(0), steps.index(1)
    down = top if winner == 1 else challenger
    new = [s - 1 if s > 1 else s for s in steps]
    new[down] = n - 1
    if winner == 1:
        new[challenger] = 0
    return new

start, *games = states[:4]
assert sorted(start['standings']) == [0, 1, 2, 3], start
assert start['modeTarget'] == 5, start
steps = start['standings']
for state, winner, row in zip(games, [0, 1, -1], rows):
    assert row['g_gamemode'] == 'HotSeat' and row['g_gamechoice'] == 3, row
    assert (row['g_user_0'], row['g_user_1']) == (steps.index(0) + 1, steps.index(1) + 1), (row, steps)
    steps = after(steps, winner)
    assert state['standings'] == steps, (state['standings'], steps, winner)
assert len(rows) == 3, rows
question, answered, cancelled = states[4:7]
assert question['message'] == 'Quit the game?', question['message']
assert answered['message'] is None and answered['mode'] == 'HotSeat', answered
assert cancelled['standings'] == steps and cancelled['choice'] is None, cancelled
targets = [s['modeTarget'] for s in states[7:]]
assert targets == [5, 5, 5, 6, 7], targets
PY
