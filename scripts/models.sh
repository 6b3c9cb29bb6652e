#!/usr/bin/env bash
# Regenerates the glTF models under data/models from the model kit (builds the exporter,
# then runs it). Look at them in the game before committing them.
#   scripts/models.sh [build-dir]     (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build/release}"
cmake --build "$BUILD_DIR" --target kestrel_export_models -j 4
"$BUILD_DIR/kestrel_export_models" data/models
git status --short data/models
