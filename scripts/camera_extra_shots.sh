#!/usr/bin/env bash
# Screenshots of the cameras beyond level 1's view cycle, under Xvfb, into docs/screenshots:
#   menu_showcase.png, menu_showcase_circling.png    the showcase camera at the start and 38 s on
#   menu_truck_view_{front,side,seat_rain}.png       the truck panel's views button, 1 to 3 taps
#   level1_free_camera.png                           F2, then a short flight (Shift+W, Shift+D)
#   level1_pause_camera_keys.png                     the camera keys above the pause dialogue
#   level4_view_{top,cockpit,wheel}.png              the vehicle package's views after the hitch
#   level4_pit_view_from_above.png                   the view the pit's trigger switches to
# Each picture is taken on the last frame of its scenario. The level-4 ones drive the mission's
# walkthrough and take minutes.
#
#   scripts/camera_extra_shots.sh [KESTREL_BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
kestrel="${1:-build/release/src/app/kestrel}"
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

returning=$'store set int PolicyCheckDB 1\nstore set int FTime 1\nstore set string PlayDate "01/01/2024 11:00:00"\nstore set int cc 1'
level1=$'store set int PolicyCheckDB 1\nstore set int ControlSelect 4\nstore set int cc 1\nload 2'

shot() {  # NAME, then the scenario on stdin
  local scn="$work/$1.scn" frames
  cat >"$scn"
  frames=$("$kestrel" run "$scn" | sed -n 's/.* \([0-9]*\) frames,.*/\1/p')
  xvfb-run -a -s "-screen 0 1280x720x24" "$kestrel" play --scenario "$scn" --fast \
    --screenshot-after "$frames" "$out/$1.png" >/dev/null 2>&1
  echo "$out/$1.png"
}

printf '%s\nlaunch\nwait-until scene == 1 timeout 3\nframes 2\n' "$returning" | shot menu_showcase
printf '%s\nlaunch\nwait-until scene == 1 timeout 3\nwait 38\n' "$returning" |
  shot menu_showcase_circling
views=(front side seat_rain)
for n in 1 2 3; do
  {
    printf '%s\nlaunch\nwait-until scene == 1 timeout 3\nclick PlayBtn\nclick TrucksBtn\nwait 1\n' \
      "$returning"
    for ((i = 0; i < n; i++)); do printf 'click TruckViewsBtn\nwait 1\n'; done
  } | shot "menu_truck_view_${views[$((n - 1))]}"
done

printf '%s\nwait 7\nkey tap F2\nkey down LeftShift\nkey hold W 0.5\nkey hold D 0.25\nkey up LeftShift\nwait 0.3\n' \
  "$level1" | shot level1_free_camera
printf '%s\nwait 3\nclick PauseBtn\nwait-until ad-overlay hidden timeout 8\nwait 0.5\n' "$level1" |
  shot level1_pause_camera_keys

hitched=$(sed -n '1,/drive Truck1 to HaulPoint1/p' tests/scenarios/walkthrough_level4.scn)
l4views=(top cockpit wheel)
for n in 1 2 3; do
  {
    echo "$hitched"
    for ((i = 0; i < n; i++)); do printf 'key tap C\nwait 0.5\n'; done
  } | shot "level4_view_${l4views[$((n - 1))]}"
done
{
  sed -n '1,/drive Truck1 to BayBPoint/p' tests/scenarios/walkthrough_level4.scn
  echo "wait 1"
} | shot level4_pit_view_from_above
