#!/usr/bin/env bash
# The long monkey soak under AddressSanitizer and UndefinedBehaviorSanitizer: builds the debug
# preset's kestrel and runs `kestrel soak` over every scene. Any sanitizer report stops the run
# with a non-zero exit.
#
#   scripts/soak.sh [FRAMES] [SEED]        (default 1000000 frames, seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-1000000}"
seed="${2:-1}"
scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "${KESTREL_JOBS:-4}" --target kestrel
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec build/debug/src/app/kestrel soak --seed "$seed" --frames "$frames" \
  --report-every "$(( frames / 10 > 0 ? frames / 10 : 1 ))"
