#!/usr/bin/env bash
# test.sh -- installs what is missing, builds the engine and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors), and
# runs every test with the leak checker on.  The clang build of the fuzz
# program (tools/fuzz.sh) comes along: ctest fuzzes each target for
# FUZZ_SECONDS (default 5; 0 leaves the fuzzers out) beside the tests.
#
# BUILD_DIR  the build folder (default build-test)
# JOBS       parallel compile and test jobs (default: the processors we may use)
set -euo pipefail
cd "$(dirname "$0")/.."

# Prints the wall and processor time of a step, so that a CI log shows where
# its time went (tools/ci-time.sh reads these lines).
stage()
{
   local name=$1
   shift
   local TIMEFORMAT="stage $name: %0R s wall, %0U s user, %0S s system"
   time "$@"
}

bash tools/install-deps.sh --tests

# Includes that cross the layers of tools/layers.txt are named as such
# before the build would stop on them.
python3 tools/check-layers.py

BUILD_DIR=${BUILD_DIR:-build-test}
JOBS=${JOBS:-$(nproc)}
FUZZERS_DIR=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
if [[ ${FUZZ_SECONDS:-5} == 0 ]]; then
  FUZZERS_DIR=""
fi

build()
{
   # A unity build (sources compiled in batches) and the sanitized build's
   # own optimisation and debug levels (cmake/OmbrastelSanitize.cmake) keep
   # a cold build short on a small machine.
   cmake -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DOMBRASTEL_SANITIZE=ON -DOMBRASTEL_TESTS=ON -DOMBRASTEL_WERROR=ON -DOMBRASTEL_UNITY=ON \
         -DOMBRASTEL_FUZZERS_DIR="$FUZZERS_DIR" > /dev/null
   cmake --build "$BUILD_DIR" -j "$JOBS"
   if [[ -n $FUZZERS_DIR ]]; then
     FUZZ_BUILD_DIR=$FUZZERS_DIR JOBS=$JOBS bash tools/fuzz.sh build
   fi
}

run_tests()
{
   # The tests' environment adds the list of system libraries whose leaks are
   # not the engine's (tests/support/lsan.supp).
   export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
   export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
   ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
}

stage build build
stage tests run_tests
