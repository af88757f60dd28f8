#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over every source file of src/,
# one file per core, using the compile commands of a configured build folder
# (build/ unless another is given). Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [ ! -f "$dir/compile_commands.json" ]; then
  echo "$dir/compile_commands.json is missing: build first (bash scripts/build.sh)." >&2
  exit 1
fi
# The generated headers (configuration, data sums, moc) must exist before a file
# can be read; a build makes them.
source_dir=$(printf '%s' "$PWD/src/" | sed 's/[][\.*^$+?(){}|]/\\&/g')
count=$(grep -c "\"file\": \"$PWD/src/" "$dir/compile_commands.json" || true)
if ! run-clang-tidy -quiet -p "$dir" -j "${BREVIX_JOBS:-$(nproc)}" "^$source_dir" >"$dir/clang-tidy.log" 2>&1; then
  grep -E '(warning|error):' "$dir/clang-tidy.log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2 || cat "$dir/clang-tidy.log" >&2
  echo "clang-tidy found the above in src/ (whole output: $dir/clang-tidy.log)." >&2
  exit 1
fi
echo "clang-tidy: no findings in the $count source files of src/."
