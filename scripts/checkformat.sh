#!/usr/bin/env bash
# Fails when a C++ source file differs from the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz data -name '*.cpp' -o -name '*.h')
if ! clang-format --dry-run --Werror $files; then
  echo "Some files are not formatted: run clang-format -i on them." >&2
  exit 1
fi
echo "All $(echo "$files" | wc -w) source files are formatted."
