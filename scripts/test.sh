#!/usr/bin/env bash
# Builds and runs every test, twice: in build/, where a compiler warning is an
# error, and in build-asan/, with the address and undefined-behaviour
# sanitizers, where any report fails its test. The tests include every fuzz
# harness of fuzz/, built with the seed driver and run over its seeds. An
# unformatted source file or a clang-tidy finding in src/ fails the run too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build -DBREVIX_WERROR=ON
# The benchmarks are built, never run, so that they keep up with the code.
cmake --build build --target benchmarks --parallel "${BREVIX_JOBS:-$(nproc)}"
bash scripts/checkformat.sh
bash scripts/tidy.sh build
ctest --test-dir build --output-on-failure --parallel "${BREVIX_JOBS:-$(nproc)}"

bash scripts/build.sh build-asan -DBREVIX_WERROR=ON -DBREVIX_SANITIZE=ON
# A leak, a memory fault or undefined behaviour ends the test program with a
# failing status; the child programs some tests start inherit these settings.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan --output-on-failure --parallel "${BREVIX_JOBS:-$(nproc)}"
