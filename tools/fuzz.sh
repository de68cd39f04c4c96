#!/usr/bin/env bash
# fuzz.sh -- builds the libFuzzer targets of fuzz/ with clang and runs them for
# a few seconds each, on a scratch copy of their seed corpus.
#
#   bash tools/fuzz.sh build           configures and builds the fuzz program (every target)
#   bash tools/fuzz.sh run NAME...     fuzzes target NAME for FUZZ_SECONDS each, one after the other
#
# FUZZ_BUILD_DIR  the fuzzers' build folder (default build-fuzz)
# FUZZ_WORK_DIR   scratch corpora, logs and found inputs (default $FUZZ_BUILD_DIR/run)
# FUZZ_SECONDS    fuzzing time per target (default 5)
# FUZZ_TIMEOUT    seconds one input may take before it counts as a hang (default 20)
# FUZZ_RSS_MB     memory limit of a fuzzer, and of a single allocation (default 2048)
#
# tools/test.sh builds the fuzzers and its ctest runs every target as the test
# fuzz_run.NAME (label "fuzz") beside the other tests.  A fault fails the run
# and names the input that shows it and the command that replays it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
[[ $FUZZ_BUILD_DIR == /* ]] || FUZZ_BUILD_DIR=$ROOT/$FUZZ_BUILD_DIR
FUZZ_WORK_DIR=${FUZZ_WORK_DIR:-$FUZZ_BUILD_DIR/run}

usage()
{
   sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
   exit 2
}

# Only what the fuzz program links gets built (no tests, no engine program),
# in batches (a unity build): the build is the stage's main cost on a small CI
# machine.  -O0 compiles in half the time of -O1 and runs inputs at 40 to 90 %
# of its speed, which a few seconds per target can afford; line tables are
# all a crash report needs; lld links the whole engine in a third of ld's
# time.
# Warnings are the GCC build's business (-Werror there).
build()
{
   local ldflags=""
   if command -v ld.lld > /dev/null; then
      ldflags=-fuse-ld=lld
   fi
   cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -G Ninja \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
         -DCMAKE_BUILD_TYPE=Release \
         "-DCMAKE_C_FLAGS_RELEASE=-O0 -gline-tables-only" \
         "-DCMAKE_CXX_FLAGS_RELEASE=-O0 -gline-tables-only" \
         "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" -DOMBRASTEL_FUZZ=ON -DOMBRASTEL_TESTS=OFF -DOMBRASTEL_UNITY=ON > /dev/null
   cmake --build "$FUZZ_BUILD_DIR" --target ombrastel_fuzz -j "${JOBS:-$(nproc)}"
}

# Runs one fuzzer; its output goes to a log that is shown only when it fails.
run_one()
{
   local name=$1
   local seconds=${FUZZ_SECONDS:-5}
   local fuzzer=$FUZZ_BUILD_DIR/fuzz/ombrastel_fuzz
   local seeds=$ROOT/fuzz/corpus/$name
   local work=$FUZZ_WORK_DIR/$name
   if [[ ! -x $fuzzer ]]; then
      echo "fuzz $name: no fuzz program $fuzzer (build it with: bash tools/fuzz.sh build)"
      return 1
   fi
   # The fuzzer adds what it finds to the corpus folder it is given: never
   # the repository's.
   rm -rf "$work"
   mkdir -p "$work/corpus" "$work/found"
   if [[ -d $seeds ]]; then
      cp -R "$seeds/." "$work/corpus/"
   fi
   local log=$work/fuzz.log
   local suppressions="suppressions=$ROOT/tests/support/lsan.supp:print_suppressions=0"
   local status=0
   (
      cd "$work"
      # The fuzzer writes the input down when the sanitizer reports; an abort
      # after that would only report the same input again as a signal.
      export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:abort_on_error=0"
      export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
      export LSAN_OPTIONS="$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
      export OMBRASTEL_FUZZ_TARGET=$name
      exec "$fuzzer" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-20}" \
           -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -artifact_prefix="$work/found/" \
           -print_final_stats=1 "$work/corpus"
   ) > "$log" 2>&1 || status=$?
   local runs
   runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
   if ((status == 0)); then
      echo "fuzz $name: no fault in ${runs:-?} inputs, $seconds s"
      return 0
   fi
   # The report: what follows the fuzzer's last progress line.
   awk '/^#[0-9]+\t/ { last = NR } { line[NR] = $0 }
        END { for (i = last + 1; i <= NR; i++) if (i > NR - 300) print line[i] }' "$log"
   echo
   echo "fuzz $name: FAILED (exit code $status); whole log: $log"
   local input
   for input in "$work"/found/*; do
      # Slow inputs are written down along the way without failing the run.
      [[ -e $input && $(basename "$input") != slow-unit-* ]] || continue
      echo "  input: $input"
      echo "  reproduce: OMBRASTEL_FUZZ_TARGET=$name LSAN_OPTIONS=$suppressions $fuzzer $input"
      echo "  (the sanitized GCC build replays it too: <build>/fuzz/fuzz_replay $name $input)"
   done
   echo "  once fixed, keep the input (a small, telling name) in fuzz/corpus/$name/"
   return 1
}

case ${1:-} in
   build)
      build
      ;;
   run)
      shift
      (($#)) || usage
      failed=0
      for name in "$@"; do
         run_one "$name" || failed=1
      done
      exit $failed
      ;;
   *)
      usage
      ;;
esac
