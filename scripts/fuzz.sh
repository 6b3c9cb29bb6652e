#!/usr/bin/env bash
# Builds and runs one libFuzzer target (fuzz/<target>_fuzz.cpp) for a number of seconds.
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh list                    the targets
#
# TARGET is one of: scenario, store_import, replay, links, colour, date. The build (Debian's
# clang with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's coverage) is in
# build/fuzz, apart from the game's presets; it is not part of the test command. The run starts
# from the seed corpus tests/fuzz/corpus/TARGET and the regression cases
# tests/fuzz/regressions/TARGET (read only) and grows its own corpus in build/fuzz/corpus/TARGET;
# a crash is written to build/fuzz/crashes/TARGET/. The last line gives the executions.
# KESTREL_FUZZ_JOBS sets the build's parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/fuzz"

targets() { for f in fuzz/*_fuzz.cpp; do basename "$f" _fuzz.cpp; done; }
if [ "${1:-}" = "list" ]; then targets; exit 0; fi
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options]  (targets: $(targets | xargs))" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2
if [ ! -f "fuzz/${target}_fuzz.cpp" ]; then
  echo "fuzz.sh: no target '$target' (targets: $(targets | xargs))" >&2
  exit 2
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2
  exit 2
fi

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
fi
cmake --build "$build" -j "${KESTREL_FUZZ_JOBS:-4}" --target "fuzz_${target}"

corpus="$build/corpus/$target"
crashes="$build/crashes/$target"
mkdir -p "$corpus" "$crashes"
dirs=("$corpus")
for d in "tests/fuzz/corpus/$target" "tests/fuzz/regressions/$target"; do
  if [ -d "$d" ]; then dirs+=("$d"); fi
done
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$build/fuzz_${target}" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$crashes/" -max_len=65536 "$@" "${dirs[@]}"
