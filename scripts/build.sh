#!/usr/bin/env bash
# Configures and builds Brevix, convert and the tests into build/, or into the
# folder given, with the build settings given; --target builds only that
# target (programs: what runs, without the tests):
#   bash scripts/build.sh [FOLDER] [-DNAME=VALUE ...] [--target NAME ...]
# BREVIX_JOBS, when set, is how many jobs run at once (all cores otherwise).
# A folder is configured again only when it is new or a setting differs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  dir=$1
  shift
fi
settings=()
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    -D*) settings+=("$1") ;;
    --target)
      [ $# -ge 2 ] || { echo "build.sh: --target needs a name." >&2; exit 1; }
      targets+=(--target "$2")
      shift
      ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 1 ;;
  esac
  shift
done
bash scripts/setup.sh
configure=false
[ -f "$dir/build.ninja" ] || configure=true
for setting in "${settings[@]}"; do
  name=${setting#-D}
  name=${name%%=*}
  value=${setting#*=}
  grep -qx "$name:[A-Z]*=$value" "$dir/CMakeCache.txt" 2>/dev/null || configure=true
done
if $configure; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}"
fi
cmake --build "$dir" --parallel "${BREVIX_JOBS:-$(nproc)}" "${targets[@]}"
