#!/usr/bin/env bash
# test.sh -- installs what is missing, builds the engine and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors), and
# runs every test with the leak checker on.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

# Includes that cross the layers of tools/layers.txt are named as such
# before the build would stop on them.
python3 tools/check-layers.py

BUILD_DIR=${BUILD_DIR:-build-test}
JOBS=${JOBS:-$(nproc)}
cmake -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DOMBRASTEL_SANITIZE=ON -DOMBRASTEL_TESTS=ON -DOMBRASTEL_WERROR=ON
cmake --build "$BUILD_DIR" -j "$JOBS"

# The tests' environment adds the list of system libraries whose leaks are
# not the engine's (tests/support/lsan.supp).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
