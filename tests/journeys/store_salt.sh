#!/usr/bin/env bash
# The key's salt with a byte added, cut short, or replaced by a folder: the salt is never
# replaced in place. It is set aside with its store under one number, a new pair is made,
# and what can still be read with what is left of the salt is copied into the new store.
source "$(dirname "$0")/store_lib.bash"
make_seed

dir=$(new_case salt_longer)
printf 'x' >>"$dir/vyra3.salt"
before salt_longer "$dir"
check_case salt_longer "$dir" "could not be read whole.*Players kept: 2"
[ -f "$dir/vyra3-unreadable-1.db" ] && [ -f "$dir/vyra3-unreadable-1.salt" ] || fail "salt_longer: the pair was not kept aside together"

dir=$(new_case salt_shorter)
head -c 9 "$work/seed/vyra3.salt" >"$dir/vyra3.salt"
before salt_shorter "$dir"
check_case salt_shorter "$dir" "could not be read whole.*Players kept: 0" UserList
[ -f "$dir/vyra3-unreadable-1.db" ] && [ -f "$dir/vyra3-unreadable-1.salt" ] || fail "salt_shorter: the pair was not kept aside together"

dir=$(new_case salt_folder)
mv "$dir/vyra3.salt" "$work/salt_folder.salt"
mkdir "$dir/vyra3.salt"
cp "$work/salt_folder.salt" "$dir/vyra3.salt/inside"
before salt_folder "$dir"
check_case salt_folder "$dir" "could not be read whole.*Players kept: 0" UserList
[ -d "$dir/vyra3-unreadable-1.salt" ] && [ -f "$dir/vyra3-unreadable-1.db" ] || fail "salt_folder: the pair was not kept aside together"
[ "$(stat -c %s "$dir/vyra3.salt")" = 16 ] || fail "salt_folder: no new salt"
