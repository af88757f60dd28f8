#!/usr/bin/env bash
# Builds and starts Brevix from its run folder (build/run), where it keeps Brevix.ini.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/run
exec ./Brevix "$@"
