#!/usr/bin/env bash
# Formats every C++ source with the project's .clang-format; with --check, only reports
# files that differ (exit 1), as the test suite does.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--check" ]; then
  exec clang-format --dry-run -Werror "${files[@]}"
fi
clang-format -i "${files[@]}"
