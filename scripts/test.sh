#!/usr/bin/env bash
# Builds and runs every test; an unformatted source file fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/checkformat.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
