#!/usr/bin/env bash
# The registry's journey for one game: game.sh DRIVER ID
# Runs the real application through the driver for game ID and holds it to its row of
# games.table (the table's head says what each column holds), in three plays: two idle people
# to the end, the computer at level 3 against an idle human to the end, and two people with the
# row's handicaps. A play that goes to its end starts the application afresh on seed 1, since
# what it draws from the seed follows everything that ran before it; a handicap that is only
# looked at follows the computer's play. Then, where its row says "=", a play of the two idle
# people with late frames in it reaches the same state at the same time left as one without them.
# looks.sh does the seasonal looks.
set -euo pipefail
drive="$1"
id="$2"
table="$(dirname "$0")/games.table"

fail() { echo "game $id: $*" >&2; exit 1; }

row=$(awk -v id="$id" '$1 == id { print; exit }' "$table")
[ -n "$row" ] || { echo "game $id has no row in games.table" >&2; exit 1; }
read -r -a cells <<<"$row"
[ "${#cells[@]}" -eq 19 ] || fail "its row of games.table has ${#cells[@]} columns, not 19"
read -r _ secs target open idle_at idle_end idle_winner idle_score level3_at level3_end level3_winner \
  level3_score handicap handicap_at handicap_end handicap_winner handicap_score stall music <<<"$row"

calc() { awk "BEGIN { printf \"%.10g\", $1 }"; }
exact() { [[ "$1" =~ ^[0-9]+,[0-9]+$ ]]; }

# Seconds of play since the first frame, as far as the script knows them ("?" after an until).
now=0
wait_to() {
  [ "$now" != "?" ] || fail "a moment at a time of play after one that waits for a score"
  local step
  step=$(calc "$1 - $now")
  awk "BEGIN { exit !($step >= 0) }" || fail "a moment at $1 s comes before the one at $now s"
  [ "$step" = 0 ] || echo "wait $step"
  now=$1
}
# An until's limit that ends at second $1 of play; counted from now, or whole where now is unknown.
limit() { if [ "$now" = "?" ]; then echo "$1"; else calc "$1 - $now"; fi; }

launch() { printf 'until step=18 30\nwait 2\ntestplayers\n'; }

# The intro card of the game at LEVEL [with SKILL0 SKILL1], with TARGETS ("-" not looked at).
intro() {
  echo "game $id $1${3:+ $3 $4}"
  echo "expect game=$id"
  [ "$2" = "-" ] || echo "expect target=$2"
  echo "expect score=$open"
  echo "expect missing="
}

# The first frame of play, with TARGETS, to the row's track.
begin() {
  echo "start"
  echo "expect missing="
  echo "expect phase=running"
  echo "expect music=music/g$music.mp3"
  echo "expect timeLeft=$((secs * 1000))"
  [ "$1" = "-" ] || echo "expect target=$1"
  echo "expect score=$open"
  now=0
}

# The moments of a play's "at" column, in order.
moments() {
  [ "$1" = "-" ] && return
  local m
  IFS=';' read -r -a ms <<<"$1"
  for m in "${ms[@]}"; do
    case "$m" in
      *'<'*) echo "until score=${m%%<*} ${m#*<}"; now="?" ;;
      *=*) wait_to "${m%%=*}"; echo "expect score=${m#*=}" ;;
      *) wait_to "$m" ;;
    esac
    echo "expect phase=running"
  done
}

# One side's condition of a "score" column in SQL: side K, condition C.
side() {
  local op value
  case "$2" in
    '*') return ;;
    [0-9]*) echo "g_score_$1 = $2"; return ;;
  esac
  op=${2%%[0-9s]*}
  value=${2#"$op"}
  case "$value" in s0 | s1) value="g_score_${value#s}" ;; esac
  echo "g_score_$1 $op $value"
}

# The statistics row of the play, the only one of its run: LEVEL, SCORE, TIME (an SQL test of
# g_duration, or none). Its columns come back in the order of their names.
stats() {
  local cols=("g_gameid AS id" "g_gamemode AS mode" "g_gamechoice AS choice" "g_user_0 > 0 AS human0")
  local want=("\"id\":$id" '"mode":"ShortCut"' '"choice":6' '"human0":1')
  if [ "$1" = 3 ]; then
    cols+=("g_user_1 AS computer"); want+=('"computer":-3')
  else
    cols+=("g_user_1 > 0 AS human1"); want+=('"human1":1')
  fi
  if exact "$2"; then
    cols+=("g_score_0 AS s0" "g_score_1 AS s1"); want+=("\"s0\":${2%,*}" "\"s1\":${2#*,}")
  else
    local c0 c1
    c0=$(side 0 "${2%,*}")
    c1=$(side 1 "${2#*,}")
    if [ -n "$c0$c1" ]; then
      cols+=("${c0}${c0:+${c1:+ AND }}${c1} AS scores"); want+=('"scores":1')
    fi
  fi
  [ -z "$3" ] || { cols+=("$3 AS time"); want+=('"time":1'); }
  local query
  query=$(printf '%s, ' "${cols[@]}")
  echo "expect-sql SELECT ${query%, } FROM Stats_Games => [{$(printf '%s\n' "${want[@]}" | LC_ALL=C sort | paste -sd,)}]"
}

# The end of a play: END, WINNER, SCORE at LEVEL with TARGETS, then its result curtain.
finish() {
  local end=$1 winner=$2 score=$3 time
  case "$end" in
    =)
      [ "$now" != "?" ] || fail "an end by the timer after a moment that waits for a score"
      if awk "BEGIN { exit !($now < $secs - 0.5) }"; then wait_to "$(calc "$secs - 0.5")"; fi
      echo "expect phase=running"
      if exact "$score"; then echo "expect score=$score"; fi
      echo "until phase=over 2"
      echo "expect timeLeft=0"
      time="g_duration BETWEEN $((secs * 1000 - 100)) AND $((secs * 1000 + 100))" ;;
    =*)
      local played=$((secs * 1000 - ${end#=}))
      echo "until phase=over $(limit "$(calc "$played / 1000 + 1")")"
      echo "expect timeLeft=${end#=}"
      time="g_duration BETWEEN $((played - 100)) AND $((played + 100))" ;;
    '<'*)
      echo "until phase=over $(limit "${end#<}")"
      time="g_duration < $(calc "${end#<} * 1000")" ;;
    +*)
      echo "until phase=over ${end#+}"
      time="" ;;
    *-*)
      # The until gets a second more: the statistics row holds the window.
      echo "until phase=over $(limit "$(calc "${end#*-} + 1")")"
      time="g_duration BETWEEN $(calc "${end%-*} * 1000") AND $(calc "${end#*-} * 1000")" ;;
    *) fail "an end \"$end\" of no known form" ;;
  esac
  echo "expect missing="
  [ "$winner" = "*" ] || echo "expect winner=$winner"
  if exact "$score"; then echo "expect score=$score"; fi
  [ "$5" = "-" ] || echo "expect target=$5"
  stats "$4" "$score" "$time"
  echo "until phase=result 10"
}

# Two idle people, without a handicap.
idle_play() {
  launch
  intro 0 "$target"
  begin "$target"
  moments "$idle_at"
  finish "$idle_end" "$idle_winner" "$idle_score" 0 "$target"
}

# The computer at level 3 against an idle human.
level3_play() {
  launch
  intro 3 "$target"
  begin "$target"
  moments "$level3_at"
  finish "$level3_end" "$level3_winner" "$level3_score" 3 "$target"
}

# Two people with the first handicap of the row, played to its end or left after its moments;
# then the intro card of each other handicap.
handicap_play() {
  local pairs p skills targets
  IFS=';' read -r -a pairs <<<"$handicap"
  skills=${pairs[0]%%=*}
  targets=${pairs[0]#*=}
  intro 0 "$targets" "${skills:0:1}" "${skills:1:1}"
  begin "$targets"
  moments "$handicap_at"
  if [ "$handicap_end" = "-" ]; then
    printf 'back\nuntil phase=paused 5\n'
  else
    finish "$handicap_end" "$handicap_winner" "$handicap_score" 0 "$targets"
  fi
  for p in "${pairs[@]:1}"; do
    skills=${p%%=*}
    intro 0 "${p#*=}" "${skills:0:1}" "${skills:1:1}"
    printf 'back\nuntil screen=none 5\n'
  done
}

idle_play | "$drive" >/dev/null || fail "two idle people do not play as its row says"
if [ "$handicap" = "-" ] || [ "$handicap_end" = "-" ]; then
  { level3_play; [ "$handicap" = "-" ] || handicap_play; } | "$drive" >/dev/null \
    || fail "the computer at level 3 or the handicaps do not play as its row says"
else
  level3_play | "$drive" >/dev/null || fail "the computer at level 3 does not play as its row says"
  { launch; handicap_play; } | "$drive" >/dev/null || fail "the handicaps do not play as its row says"
fi

[ "$stall" = "=" ] || exit 0

# The same six seconds of the idle game, once in plain ticks and once with ticks that come
# 0.05 s and 1 s late (a late tick runs a few steps and forgets the rest): read at the same
# time left, which moves with game time alone, both reach the same state. A game that ends
# sooner is read at its end instead, in both runs: after the end its pictures go on moving
# with the wall clock, so a later reading compares nothing.
opening() { printf 'until step=18 30\nwait 2\ntestplayers\ngame %s 0\nstart\n' "$id"; }
stalls() { printf 'wait 1\nstall 0.05\nwait 1\nstall 1\nwait 0.5\nstall 0.05\nwait 0.5\nstall 1\n'; }
key() { sed -n "s/.*\"$1\":\"\{0,1\}\([0-9a-f-]*\).*/\1/p" | tail -n 1; }
phase() { sed -n 's/.*"phase":"\([a-z]*\)".*/\1/p' | tail -n 1; }
plain=$( { opening; printf 'wait 6\nstate\n'; } | "$drive")
if [ "$(phase <<<"$plain")" = "over" ]; then
  plain=$( { opening; printf 'until phase=over 20\nstate\n'; } | "$drive")
  late=$( { opening; stalls; printf 'until phase=over 20\nstate\n'; } | "$drive")
  [ "$(key timeLeft <<<"$late")" = "$(key timeLeft <<<"$plain")" ] \
    || { echo "game $id: with late frames the game ends at another time left" >&2; exit 1; }
else
  left=$(key timeLeft <<<"$plain")
  [ -n "$left" ] || { echo "game $id: no time left to compare at" >&2; exit 1; }
  late=$( { opening; stalls; printf 'until timeLeft=%s 20\nstate\n' "$left"; } | "$drive")
fi
left=$(key timeLeft <<<"$plain")
hash=$(key hash <<<"$plain")
[ -n "$hash" ] || { echo "game $id: no hash" >&2; exit 1; }
if [ "$hash" != "$(key hash <<<"$late")" ]; then
  echo "game $id: with late frames the state at ${left} ms left differs from the one without them" >&2
  exit 1
fi
