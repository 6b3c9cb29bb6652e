#!/usr/bin/env bash
# Installs what is needed, builds from scratch into build/release and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
cmake --preset release -DKESTREL_WERROR=$WERROR -DKESTREL_BUILD_BENCH=OFF
cmake --build --preset release -j "$(nproc)"
ctest --preset release -j "$(nproc)"
