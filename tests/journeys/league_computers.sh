#!/usr/bin/env bash
# League of one person and the computer at levels 1 and 3: each game between the two computers
# is settled by level after a tap, without a game and without a statistics row; the person's
# games are stored against minus the computer's level, the person on side 0, and the person
# wins them all, so the league ends with the person alone on top (12 points, the level-3
# computer 6, the level-1 computer 0) and the back key then leaves at once. The script talks to
# the driver line by line, since the draw decides which games come first.
set -euo pipefail
drive="$1"

python3 - "$drive" <<'PY'
import json, subprocess, sys
d = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

def run(*commands):
    d.stdin.write(''.join(c + '\n' for c in commands))
    d.stdin.flush()

def ask(line):
    run(line)
    out = d.stdout.readline()
    if not out:
        sys.exit('the driver stopped at: ' + line)
    return json.loads(out)

run('until screen=UserList 60', 'testplayers', 'restart', 'until step=18 30', 'wait 1', 'mode league p1 ia1 ia3')
state = ask('state')
assert state['standings'] == [0, 0, 0], state
computer_games = 0
for game in range(6):
    run('next')
    if ask('state')['choice'] is None and ask('state')['game'] is None:
        # Ready puppets: a person taps the lower half; two computers wait for any tap.
        run('tap 320 800', 'wait 1.5')
    state = ask('state')
    if state['choice'] is None:
        # The computers' duel: settled by level 2.5 s after the tap, no game.
        computer_games += 1
        before = state['standings']
        run('wait 3')
        state = ask('state')
        assert state['game'] is None, state
        assert state['standings'] == [before[0], before[1], before[2] + 3], (before, state['standings'])
        continue
    before = state['standings']
    run('pick 1', 'start', 'finish 0')
    state = ask('state')
    assert state['standings'][0] == before[0] + 3, (before, state['standings'])
assert computer_games == 2, computer_games
assert state['standings'] == [12, 0, 6], state
rows = ask('sql SELECT g_gamemode, g_user_0, g_user_1 FROM Stats_Games ORDER BY g_id')
assert len(rows) == 4, rows
assert all(r == {'g_gamemode': 'League', 'g_user_0': 1, 'g_user_1': r['g_user_1']} and r['g_user_1'] in (-1, -3)
           for r in rows), rows
assert sorted(r['g_user_1'] for r in rows) == [-3, -3, -1, -1], rows
run('wait 1', 'back', 'until screen=MainMenuVYRA 10', 'until page=gamemodes 10')
state = ask('state')
assert state['mode'] is None, state
d.stdin.close()
sys.exit(d.wait())
PY
