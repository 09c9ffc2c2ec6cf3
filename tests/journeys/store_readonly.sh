#!/usr/bin/env bash
# A store that can be read but not written, as a read-only file and in a read-only folder:
# everything is read, the player is told once that nothing played now is kept, play goes
# on, and the files stay as they were.
source "$(dirname "$0")/store_lib.bash"
make_seed
modes_bind "the read-only store" || exit 0

dir=$(new_case readonly_file)
chmod 444 "$dir/vyra3.db"
before readonly_file "$dir"
check_case readonly_file "$dir" "can be read but not changed"
[ "$(grep -c "can be read but not written" "$work/readonly_file.log")" = 1 ] || fail "readonly_file: not said once"

dir=$(new_case readonly_folder)
chmod 555 "$dir"
before readonly_folder "$dir"
check_case readonly_folder "$dir" "can be read but not changed"
[ "$(ls "$dir" | wc -l)" = 2 ] || fail "readonly_folder: something was added"
