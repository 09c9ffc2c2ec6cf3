#!/usr/bin/env bash
# The driver's checks fail on a key that the state does not have, so that a misspelt key never
# reads as null and passes; the same checks on the real keys pass.
set -euo pipefail
drive="$1"

for check in "expect winer=null" "until phse=null 1" "expect Screen=MenuLogo"; do
  if printf '%s\n' "$check" | "$drive" >/dev/null 2>&1; then
    echo "\"$check\" passed on a key the state does not have" >&2
    exit 1
  fi
done
printf 'expect winner=null\nuntil phase=null 1\nexpect screen=MenuLogo\n' | "$drive" >/dev/null
