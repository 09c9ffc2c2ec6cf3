#!/usr/bin/env bash
# League with three people: the schedule (every ordered pair once, each player on the other side
# than in his last game), the table after given results (six draws: 1 point each), the three
# tied leaders playing each other once more (the player ranked higher is the first player), the
# first player winning each of those (3 points) so that one leads alone, and the champion, after
# whom the back key leaves at once for the game-modes page. Standings are each player's points
# in slot order; player pN is stored with id N.
set -euo pipefail
drive="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT

game() { # game WINNER: the first player of the scheduled game is side 0 and picks
  printf 'next\ntap 320 800\ntap 320 160\nuntil choice=three 10\npick 1\nstart\nfinish %s\nwait 1\nstate\n' "$1"
}

{
  printf 'until screen=UserList 60\ntestplayers\n'
  printf "sql INSERT INTO Users (u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2) SELECT 'Cleo', 2, 4, 90, u_face0, u_face1, u_face2 FROM Users WHERE u_id = 1\n"
  printf 'restart\nuntil step=18 30\nwait 1\nmode league p1 p2 p3\nstate\n'
  for i in 1 2 3 4 5 6; do game -1; done
  for i in 1 2 3; do game 0; done
  printf 'sql SELECT g_gamemode, g_gamechoice, g_user_0, g_user_1 FROM Stats_Games ORDER BY g_id\n'
  printf 'wait 1\nback\nuntil screen=MainMenuVYRA 10\nuntil page=gamemodes 10\nstate\n'
} | "$drive" >"$out"

python3 - "$out" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().splitlines()
states = [json.loads(l) for l in lines if l.startswith('{')]
rows = [json.loads(l) for l in lines if l.startswith('[{"g_')][0]
assert len(rows) == 9, rows
assert all(r['g_gamemode'] == 'League' and r['g_gamechoice'] == 3 for r in rows), rows
pairs = [(r['g_user_0'], r['g_user_1']) for r in rows]
league, playoff = pairs[:6], pairs[6:]
assert sorted(league) == [(a, b) for a in (1, 2, 3) for b in (1, 2, 3) if a != b], league
last = {}
for first, second in league:
    for player, side in ((first, 1), (second, 2)):
        assert last.get(player) != side, ('same side twice in a row', player, league)
        last[player] = side
assert states[0]['standings'] == [0, 0, 0], states[0]
points = [0, 0, 0]
for (first, second), state in zip(league, states[1:7]):
    points[first - 1] += 1
    points[second - 1] += 1
    assert state['standings'] == points, (state['standings'], points)
assert points == [4, 4, 4]
assert sorted(tuple(sorted(p)) for p in playoff) == [(1, 2), (1, 3), (2, 3)], playoff
for (first, second), state in zip(playoff, states[7:10]):
    points[first - 1] += 3
    assert state['standings'] == points, (state['standings'], points)
assert sorted(points) == [4, 7, 10], points
assert states[-1]['screen'] == 'MainMenuVYRA' and states[-1]['mode'] is None, states[-1]
PY
