#!/bin/sh
# The full traffic soak: 30 cars for ten minutes of game time (the test suite runs two).
# Usage: scripts/traffic_soak.sh [BUILD_DIR]   (default build/release)
set -e
build=${1:-build/release}
KESTREL_SOAK_MINUTES=10 exec "$build/tests/game_tests" --gtest_filter='TrafficSoak.*'
