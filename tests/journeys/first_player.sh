#!/usr/bin/env bash
# The first run: the wizard opens at once; a name with markup, quotes and an apostrophe is
# typed, a puppet and the far-right hue are chosen, the faces are made, the script bonks every
# puppet of the skill test (the computer's and its own: 29 - 12 = 17, level 2), and OK stores
# the player literally, ends the first run (tutorial step 6, the player selected) and the
# message "txtTuto1" leads to the home screen. A restarted test without a touch gives level 1
# to the same player.
set -euo pipefail
drive="$1"

# Every hole of the test (centred at 320, 576) pressed at once, ten times a second.
bonk() {
  for ((round = 0; round < $1 * 10; ++round)); do
    f=1
    for y in 386 536 686; do
      for x in 140 320 500; do printf 'down %d %d %d\n' $f $x $y; f=$((f + 1)); done
    done
    for ((f = 1; f <= 9; ++f)); do printf 'up %d\n' $f; done
    printf 'wait 0.1\n'
  done
}

{
  cat <<'DRIVE'
expect screen=MenuLogo
until screen=UserList 60
wait 1.5
type Zo<b>'"!x
enter
wait 1.5
# Puppet 2 stands at the left of the ring.
tap 115 620
wait 1
down 1 320 739
move 1 630 739
wait 0.1
up 1
wait 0.2
tap 320 864
# No camera: the 32 drawn faces; the third face of the second column.
wait 4
tap 272 336
wait 4
# The rules of the skill test and its start.
tap 320 656
DRIVE
  bonk 30
  cat <<'DRIVE'
wait 3
expect-sql SELECT u_name, u_puppet, u_hue, u_level FROM Users => [{"u_hue":180,"u_level":2,"u_name":"Zo%3Cb%3E%27%22%21","u_puppet":2}]
expect-sql SELECT substr(u_face0,1,4) AS a, substr(u_face1,1,4) AS b, substr(u_face2,1,4) AS c, u_face0 <> u_face1 AND u_face1 <> u_face2 AND u_face0 <> u_face2 AS distinct_faces FROM Users => [{"a":"/9j/","b":"/9j/","c":"/9j/","distinct_faces":1}]
# The restart button, and a test left untouched.
tap 544 240
wait 3
tap 320 656
wait 30
expect-sql SELECT COUNT(*) AS n, MAX(u_level) AS level FROM Users => [{"level":1,"n":1}]
tap 320 864
wait 2
expect-sql SELECT value FROM Config WHERE key='tutorial_step' => [{"value":"6"}]
expect-sql SELECT userid, lastgame FROM UserSelection => [{"lastgame":1,"userid":1}]
expect screen=UserList
tap 320 480
until screen=MainMenuVYRA 10
DRIVE
} | "$drive" >/dev/null
