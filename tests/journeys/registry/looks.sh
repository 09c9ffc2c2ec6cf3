#!/usr/bin/env bash
# The registry's journey for one look of the year: looks.sh DRIVER DATE
# Starts the real application on DATE and opens every game of games.table in turn: nothing
# asked for is missing at its intro card or after three seconds of play. Each game is paused
# before the next one opens, so that it asks for nothing while the next one takes the art.
set -euo pipefail
drive="$1"
date="$2"
table="$(dirname "$0")/games.table"

script() {
  printf 'until step=18 30\nwait 2\ntestplayers\n'
  awk '$1 !~ /^#/ && NF { print $1 }' "$table" | while read -r id; do
    printf 'game %s 0\nexpect missing=\nstart\nwait 3\nexpect missing=\nback\nuntil phase=paused 5\n' "$id"
  done
}

script | "$drive" --date "$date" >/dev/null
