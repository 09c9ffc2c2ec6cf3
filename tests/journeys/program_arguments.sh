#!/usr/bin/env bash
# The program reads its arguments before anything starts: the help is printed and the program
# ends, an argument it does not know is refused; neither opens a window nor makes a store.
set -euo pipefail
vyra="$(dirname "$1")/vyra"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

# Runs the program with these arguments where the application would keep its data in $home;
# its exit code, and its output in $home/out and $home/err.
run() {
  local rc=0
  HOME="$home" XDG_DATA_HOME="$home/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    timeout 30 "$vyra" "$@" >"$home/out" 2>"$home/err" || rc=$?
  if [ -e "$home/data" ]; then echo "vyra $*: a storage folder was made" >&2; exit 1; fi
  return "$rc"
}

for help in --help -h; do
  rc=0; run "$help" || rc=$?
  [ "$rc" = 0 ] || { echo "vyra $help: exit $rc" >&2; exit 1; }
  grep -q '^Usage: vyra' "$home/out" || { echo "vyra $help printed no usage" >&2; cat "$home/out" >&2; exit 1; }
done

for bad in --bogus game --help=x; do
  rc=0; run "$bad" || rc=$?
  [ "$rc" = 2 ] || { echo "vyra $bad: exit $rc, not 2" >&2; exit 1; }
  grep -qF "unknown argument '$bad'" "$home/err" || { echo "vyra $bad did not say why" >&2; cat "$home/err" >&2; exit 1; }
  grep -q '^Usage: vyra' "$home/err" || { echo "vyra $bad gave no usage" >&2; exit 1; }
done
