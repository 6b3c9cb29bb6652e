#!/usr/bin/env bash
# Measures what the game costs as it grows and writes docs/benchmarks.md: every mission scene's
# load time, headless frame and heap (bench_scenes_bench --mission-table), the physics layer
# against bare Bullet (bench_physics_bench) and how much faster than real time the headless
# career runs (scripts/career.sh, kestrel run).
#
#   scripts/bench_table.sh [CORE]     pinned to one core (default 2) when taskset is there
#
# KESTREL_BUILD_DIR overrides the build directory (default build/release, configured with
# -DKESTREL_BUILD_BENCH=ON). The machine's load is written with the figures: on a shared
# machine, compare runs made side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${KESTREL_BUILD_DIR:-build/release}"
core="${1:-2}"
out=docs/benchmarks.md

cmake --build "$build_dir" -j 4 --target kestrel bench_scenes_bench bench_physics_bench >/dev/null
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$core"); fi

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
missions="$("${pin[@]}" "$build_dir/bench/bench_scenes_bench" --mission-table)"
physics="$("${pin[@]}" "$build_dir/bench/bench_physics_bench" 2>/dev/null |
  sed -n '/^   N /,/^goal/p')"
career="$(mktemp)"
trap 'rm -f "$career"' EXIT
scripts/career.sh "$career"
summary="$("${pin[@]}" "$build_dir/src/app/kestrel" run "$career" | tail -1 | sed 's/^[^:]*: //')"
game_s="$(sed -n 's/.*frames, \([0-9.]*\) s of game time in \([0-9.]*\) s.*/\1/p' <<<"$summary")"
real_s="$(sed -n 's/.*frames, \([0-9.]*\) s of game time in \([0-9.]*\) s.*/\2/p' <<<"$summary")"
speed="$(awk -v g="$game_s" -v r="$real_s" 'BEGIN { if (r > 0) printf "%.0f", g / r; else print "?" }')"
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

{
  echo "# Benchmarks"
  echo ""
  echo "Written by \`scripts/bench_table.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), release build,"
  echo "pinned to core $core of $(nproc) ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1));"
  echo "load average $load_before before, $load_after after. Goals: a mission loads in ≤ 20 ms and"
  echo "runs a headless frame in ≤ 150 µs (≤ 1 ms with 30 traffic cars); the physics layer at most"
  echo "1.0 × bare Bullet at N = 10, 50 and 200; the headless career ≥ 300 × real time."
  echo ""
  echo "## Mission scenes"
  echo ""
  echo "First load: the scene's first load in the process (its terrain and meshes built; models"
  echo "the scenes share are built by the first that uses them). Load: the best of three later"
  echo "loads from the menu. Frame: the mean of 600 headless frames after 150 to settle, the"
  echo "machine at rest. Heap: what the load allocates at its peak above what was in use before,"
  echo "and what the running scene keeps against the menu it was loaded from (counted by the"
  echo "benchmark's own operator new)."
  echo ""
  echo "$missions"
  echo ""
  echo "## Physics against bare Bullet"
  echo ""
  echo '```'
  echo "$physics"
  echo '```'
  echo ""
  echo "## The career"
  echo ""
  echo "Every built level in order from a fresh store (tests/scenarios, \`scripts/career.sh\`):"
  echo ""
  echo '```'
  echo "$summary"
  echo '```'
  echo ""
  echo "$game_s s of game time in $real_s s: $speed × real time."
} >"$out"
echo "bench_table.sh: wrote $out (career $speed × real time)"
