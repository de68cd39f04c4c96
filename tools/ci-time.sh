#!/usr/bin/env bash
# ci-time.sh -- times a CI run as a new machine makes it: the committed state
# cloned afresh, an empty compiler cache, the processors limited to those
# named, then `CI=true bash .ci/run`.  Prints the build and test times.
#
#   bash tools/ci-time.sh            cold: an empty cache
#   CI_TIME_CACHE=DIR bash tools/ci-time.sh
#                                    the cache in DIR (a second run with the
#                                    same DIR times a warm cache)
#
# CI_TIME_CPUS  processors the run may use (taskset list, default 0,1)
# CI_TIME_KEEP  1 keeps the clone and its log (default: removed after a pass)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CPUS=${CI_TIME_CPUS:-0,1}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ombrastel-ci-time.XXXXXX")
CACHE=${CI_TIME_CACHE:-$WORK/ccache}
mkdir -p "$CACHE"
LOG=$WORK/ci.log

git clone --quiet "$ROOT" "$WORK/clone"
echo "ci-time: $(git -C "$WORK/clone" log -1 --format='%h %s' | cut -c1-72)"
echo "ci-time: processors $CPUS, cache $CACHE ($(du -sh "$CACHE" | cut -f1)), log $LOG"

start=$(date +%s)
status=0
(
   cd "$WORK/clone"
   export CCACHE_DIR=$CACHE
   export CI=true
   exec taskset -c "$CPUS" bash .ci/run
) > "$LOG" 2>&1 || status=$?
total=$(($(date +%s) - start))

grep -E '^stage [a-z]+: ' "$LOG" || true
grep -E 'tests passed|tests failed out of' "$LOG" | tail -n 1 || true
printf 'ci-time: whole run %d min %02d s, exit code %d\n' $((total / 60)) $((total % 60)) "$status"
if ((status != 0)); then
   tail -n 40 "$LOG"
   echo "ci-time: clone and log kept in $WORK"
elif [[ ${CI_TIME_KEEP:-0} != 1 ]]; then
   rm -rf "$WORK/clone"
   [[ -n ${CI_TIME_CACHE:-} ]] || rm -rf "$WORK/ccache"
fi
exit "$status"
