#!/usr/bin/env bash
# Regenerates the front-end's golden images (tests/frontend/goldens/*.png): builds the
# front-end tests and runs the golden ones in update mode on a private Xvfb display.
# Look at the new images before committing them.
#   scripts/goldens.sh [build-dir]     (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build/release}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$BUILD_DIR" --target frontend_tests -j "$(nproc)"
KESTREL_UPDATE_GOLDENS=1 "$BUILD_DIR/tests/frontend_tests" --gtest_filter='GoldenTest.*'
git status --short tests/frontend/goldens
