#!/usr/bin/env bash
# Builds Brevix and convert (not the tests) and starts Brevix from its run
# folder (build/run), where it keeps Brevix.ini. It needs a desktop session.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build --target programs
cd build/run
exec ./Brevix "$@"
