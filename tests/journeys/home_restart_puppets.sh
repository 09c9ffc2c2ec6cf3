#!/usr/bin/env bash
# The application stopped and started again while the home page prepares its puppets (in the
# ticks after the home screen shows, before its page is built), at each tick of that
# preparation: every later start still builds its home page with its crowd.
# The leak check is off for this run: the conversions that an end cuts short still hold each
# other and are not freed; that fault is apart from the one this journey holds.
set -euo pipefail
drive="$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
{
  echo "until screen=UserList 60"
  echo "testplayers"
  echo "restart"
  for wait in 0.05 0.067 0.083 0.1 0.117 0.133; do
    echo "until screen=MainMenuVYRA 60"
    echo "wait $wait"
    echo "restart"
  done
  echo "until page=home 60"
  echo "until crowd=2 10"
} | "$drive" >/dev/null
