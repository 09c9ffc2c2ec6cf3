#!/usr/bin/env bash
# The asset check holds the art rules that code reads: rules.sh VYRA_ASSETS SOURCE_DIR
# A copy of the art folder passes as it stands; with one rule broken in one of its clip files
# the check fails and names the rule.
set -euo pipefail
check="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# file | what to change (a sed expression) | what the check must say
cp -r "$src/art" "$work/art"
"$check" --check --art "$work/art" >/dev/null 2>&1 || { echo "the art fails as it stands" >&2; exit 1; }
while IFS='|' read -r file change says; do
  [ -n "$file" ] || continue
  sed -e "$change" "$src/art/$file" >"$work/art/$file"
  if cmp -s "$src/art/$file" "$work/art/$file"; then echo "$file: '$change' changes nothing" >&2; failed=1; continue; fi
  out=$("$check" --check --art "$work/art" 2>&1) && ok=1 || ok=0
  cp "$src/art/$file" "$work/art/$file"
  if [ $ok = 1 ]; then
    echo "$file with '$change' passes the check" >&2; failed=1
  elif ! grep -qF -- "$says" <<<"$out"; then
    echo "$file with '$change' fails without naming the rule: $out" >&2; failed=1
  fi
done <<'CASES'
interface/interface.svg|s/id="InterfaceBarTimerText" data-frames="11"/id="InterfaceBarTimerText" data-frames="12"/|InterfaceBarTimerText: 12 frames
interface/interface.svg|s/data-labels="anim:1 anim_end:8"/data-labels="anim:1"/|HelperGeneric: no label "anim_end"
games/108.svg|/id="G108_revivaA"/s/jumpbomb:33 //|G108_revivaA: no label "jumpbomb"
games/108.svg|/id="G108_revivaB"/s/data-frames="62"/data-frames="64"/|G108_revivaB: 64 frames
games/110.svg|/id="G110_Cube"/s/appear:1 appear_end:8/appear_end:1 appear:8/|G110_Cube: label "appear_end" comes before
CASES
exit $failed
