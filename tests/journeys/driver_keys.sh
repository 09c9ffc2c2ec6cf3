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

# The bench gives every figure it promises, the floor among them, each a number.
out=$(printf 'until step=18 30\nbench 1\n' | "$drive" | grep '"frames"')
python3 - "$out" <<'PY'
import json, sys
d = json.loads(sys.argv[1])
assert d["frames"] == 60, d
for k in ("tickMs", "drawMs", "screens", "layers", "textures"):
    assert all(isinstance(v, (int, float)) for v in d[k].values()), (k, d)
for k in ("floorMs", "floorBurstMs"):
    assert d[k] > 0, (k, d)
PY
