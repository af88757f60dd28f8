#!/usr/bin/env bash
# Configures and builds Brevix, convert and the tests into build/, or into the
# folder given, with the build settings given:
#   bash scripts/build.sh [FOLDER [-DNAME=VALUE ...]]
# BREVIX_JOBS, when set, is how many jobs run at once (all cores otherwise).
# A folder is configured again only when it is new or a setting differs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ $# -gt 0 ] && shift
bash scripts/setup.sh
configure=false
[ -f "$dir/build.ninja" ] || configure=true
for setting in "$@"; do
  name=${setting#-D}
  name=${name%%=*}
  value=${setting#*=}
  grep -qx "$name:[A-Z]*=$value" "$dir/CMakeCache.txt" 2>/dev/null || configure=true
done
if $configure; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$dir" --parallel "${BREVIX_JOBS:-$(nproc)}"
