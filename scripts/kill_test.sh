#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments, during a mission and during a store import,
# and checks the store after every kill: it must open, verify in full (no torn or damaged file)
# and hold either all of an import or none of it.
#
#   scripts/kill_test.sh [KILLS] [KESTREL]     (default 1000 kills, build/release/src/app/kestrel)
#
# Half the kills hit `kestrel run` of the level-1 walkthrough, half `kestrel store import` of
# 100 000 keys (two files that differ in every value, taken in turn). The last line gives the
# count of kills and of bad stores; the exit code is 1 when any store was bad.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
kestrel="${2:-build/release/src/app/kestrel}"
if [ ! -x "$kestrel" ]; then
  echo "kill_test.sh: no $kestrel (build the release preset first)" >&2
  exit 2
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrel-kill.XXXXXX")"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
keys=100000
for side in a b; do
  {
    printf '{'
    for ((i = 0; i < keys; i++)); do
      [ "$i" -gt 0 ] && printf ','
      printf '"Imp%d": {"kind": "string", "value": "%s%d"}' "$i" "$side" "$i"
    done
    printf '}\n'
  } > "$work/import-$side.json"
done

bad=0
done_imports=0
cut_imports=0
mission=0
import=0
for ((k = 1; k <= kills; k++)); do
  if (( k % 2 )); then
    mission=$((mission + 1))
    "$kestrel" run tests/scenarios/walkthrough_level1.scn --data-dir "$data" >/dev/null 2>&1 &
    delay_ms=$((RANDOM % 1500))
  else
    import=$((import + 1))
    side=$([ $(((k / 2) % 2)) -eq 0 ] && echo a || echo b)
    "$kestrel" store import --data-dir "$data" "$work/import-$side.json" >/dev/null 2>&1 &
    delay_ms=$((RANDOM % 500))
  fi
  pid=$!
  sleep "$(printf '0.%03d' "$delay_ms")"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  # The store must open and verify, and hold one import whole or none.
  if ! list="$("$kestrel" store list --data-dir "$data" 2>"$work/err")"; then
    bad=$((bad + 1))
    echo "kill $k: the store does not open or verify: $(head -c 300 "$work/err")" >&2
    mv "$data" "$work/bad-$k"
    mkdir -p "$data"
    continue
  fi
  if ls "$data" | grep -q corrupt; then
    bad=$((bad + 1))
    echo "kill $k: a store was moved aside as damaged" >&2
    mv "$data" "$work/bad-$k"
    mkdir -p "$data"
    continue
  fi
  imported="$(printf '%s\n' "$list" | grep -c '^Imp' || true)"
  sides="$(printf '%s\n' "$list" | grep '^Imp' | cut -f3 | cut -c1 | sort -u | tr -d '\n' || true)"
  if (( k % 2 == 0 )); then
    if [ "$sides" = "$side" ]; then done_imports=$((done_imports + 1)); else cut_imports=$((cut_imports + 1)); fi
  fi
  if [ "$imported" -ne 0 ] && { [ "$imported" -ne "$keys" ] || [ "${#sides}" -ne 1 ]; }; then
    bad=$((bad + 1))
    echo "kill $k: a torn import ($imported of $keys keys, values of '$sides')" >&2
  fi
  if (( k % 100 == 0 )); then
    echo "kill_test: $k kills, $bad bad stores"
  fi
done
echo "kill_test: $kills kills ($mission during a mission, $import during an import: $cut_imports" \
  "cut before their commit, $done_imports after it), $bad torn or unopenable stores"
[ "$bad" -eq 0 ]
