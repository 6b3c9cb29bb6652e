#!/usr/bin/env bash
# Screenshots of level 1 in every view the camera button (C) steps through, under Xvfb:
# docs/screenshots/level1_view_{chase,hood,side,seat}.png. The truck drives to the first bend
# on its own, then C is tapped 0–3 times and the picture taken 1.5 s later.
#
#   scripts/camera_shots.sh [KESTREL_BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
kestrel="${1:-build/release/src/app/kestrel}"
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
views=(chase hood side seat)
for n in 0 1 2 3; do
  scn="$work/${views[$n]}.scn"
  {
    echo "store set int PolicyCheckDB 1"
    echo "store set int ControlSelect 4"
    echo "store set int cc 1"
    echo "load 2"
    echo "wait 3"
    echo "drive Truck0 to Waypoint1 radius 5 speed 30 timeout 60"
    for ((i = 0; i < n; i++)); do echo "key tap C"; done
    echo "wait 1.5"
  } >"$scn"
  # The run's own frame count, then the same run again with the picture on its last frame.
  frames=$("$kestrel" run "$scn" | sed -n 's/.* \([0-9]*\) frames,.*/\1/p')
  xvfb-run -a -s "-screen 0 1280x720x24" "$kestrel" play --scenario "$scn" --fast \
    --screenshot-after "$frames" "$out/level1_view_${views[$n]}.png" >/dev/null 2>&1
  echo "$out/level1_view_${views[$n]}.png"
done
