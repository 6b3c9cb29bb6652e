#!/usr/bin/env bash
# Builds the release preset and runs every benchmark (bench/*.cpp -> bench_*), one after the
# other. Benchmarks never run from ctest; this is their only entry.
#
#   scripts/bench.sh                      all benchmarks
#   scripts/bench.sh store                only bench_store* (a name prefix after bench_)
#   scripts/bench.sh "" --benchmark_repetitions=5   extra arguments go to every benchmark
#
# KESTREL_BUILD_DIR overrides the build directory (default: the preset's build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build_dir="${KESTREL_BUILD_DIR:-build/release}"
filter="${1:-}"
shift || true

cmake --preset release -B "$build_dir" >/dev/null
targets=()
for src in bench/*.cpp; do
  name="bench_$(basename "$src" .cpp)"
  if [[ "$name" == bench_"$filter"* ]]; then
    targets+=("$name")
  fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "bench.sh: no benchmark matches '$filter'" >&2
  exit 1
fi
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

status=0
for name in "${targets[@]}"; do
  echo "== $name"
  if ! "$build_dir/bench/$name" "$@"; then
    echo "bench.sh: $name failed" >&2
    status=1
  fi
done
exit $status
