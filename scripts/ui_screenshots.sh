#!/usr/bin/env bash
# Takes the UI screenshots of docs/screenshots/ at the four screen sizes the UI is laid out
# for (800x600, 1280x720, 1920x1080, 2400x1080): level 1 while driving (HUD: time left with
# the star marks, speed, minimap), its completion dialogue, and the menu's level panel.
# Needs a built `kestrel` and Xvfb.
#   scripts/ui_screenshots.sh [build-dir]     (default: build/release)
#   SHOTS="complete" scripts/ui_screenshots.sh  # only some of: levels driving complete
set -euo pipefail
cd "$(dirname "$0")/.."
KESTREL="${1:-build/release}/src/app/kestrel"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
OUT=docs/screenshots

# $1 size WxH, $2 shot name, $3 frames, $4 scenario body
shoot() {
  local w="${1%x*}" h="${1#*x}"
  {
    echo "device screen $w $h"
    echo "store set int PolicyCheckDB 1"
    echo "store set int FTime 1"
    echo "store set string PlayDate \"01/01/2024 11:00:00\""
    echo "store set int cc 1"
    echo "store set int KestrelBestStars1 3"
    echo "launch"
    echo "wait-until scene == 1 timeout 3"
    echo "frames 1"
    printf '%b\n' "$4"
  } > "$WORK/shot.scn"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$KESTREL" play --scenario "$WORK/shot.scn" --fast \
    --width "$w" --height "$h" --screenshot-after "$3" "$OUT/ui_${2}_${1}.png" \
    --exit-after "$3" > /dev/null 2>&1
  echo "$OUT/ui_${2}_${1}.png"
}

TO_LEVEL="click PlayBtn\nclick OffRoadRescueBtn\nclick LevelBtn1\nclick FinalSteeringBtn\nwait-until scene == 2 timeout 5\nwait 2.5"
SHOTS="${SHOTS:-levels driving complete}"
for size in 800x600 1280x720 1920x1080 2400x1080; do
  [[ " $SHOTS " == *" levels "* ]] && shoot "$size" levels 80 "click PlayBtn\nclick OffRoadRescueBtn\nwait 10"
  [[ " $SHOTS " == *" driving "* ]] && shoot "$size" driving 560 "$TO_LEVEL\ndrive Truck0 to Waypoint1 radius 5 speed 30 timeout 30\nwait 10"
  [[ " $SHOTS " == *" complete "* ]] && shoot "$size" complete 3750 "$TO_LEVEL\ndrive Truck0 to Waypoint1 radius 5 speed 30 timeout 30\ndrive Truck0 to Waypoint2 radius 5 speed 30 timeout 30\ndrive Truck0 to Waypoint3 radius 5 speed 30 timeout 30\ndrive Truck0 to Waypoint4 radius 5 speed 30 timeout 30\ndrive Truck0 to Waypoint5 radius 5 speed 30 timeout 30\ndrive Truck0 to GoalPoint radius 4 speed 20 timeout 30\nwait 1\nclick LevelCompleteBtn\nwait 30"
done
exit 0
