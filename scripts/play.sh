#!/usr/bin/env bash
# Installs what is needed, builds the game and plays it in a window.
# Without a display it says so and plays the level-1 walkthrough headless instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
GAME=build/release/src/app/kestrel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: playing the level-1 walkthrough headless instead."
  exec "$GAME" run tests/scenarios/walkthrough_level1.scn --progress
fi
exec "$GAME" play "$@"
