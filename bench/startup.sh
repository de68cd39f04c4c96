#!/usr/bin/env bash
# startup.sh -- wall time of a whole engine run that only prints one line and quits, headless.
#
#    bash bench/startup.sh [build-dir] [runs]
#
# The build folder (default build-bench, a Release build made here when
# missing) must hold the ombrastel executable.  The game runs with no display
# (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER unset) from a fresh folder;
# the times are wall-clock milliseconds from the start of the process to its
# end, over 21 runs by default: the best, the median and the worst.  The
# start-up budget is 20 ms; the script fails when even the best run is over
# it (the median shows how much a busy machine adds).  When valgrind is
# installed, one more run under callgrind counts the instructions of the
# whole process (the dynamic loader's included), a figure the load of a
# shared machine does not move: its budget is 5 M.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"
runs="${2:-21}"
engine="$build/ombrastel"
if [[ ! -x "$engine" ]]; then
   cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
   cmake --build "$build" --target ombrastel >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/main.cs" <<'EOF'
function onExit() {}
enableWinConsole(true);
echo("started");
quit();
EOF

status=0
python3 - "$engine" "$work" "$runs" <<'PY' || status=1
import os, subprocess, sys, time
engine, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
times = []
for _ in range(runs):
    start = time.perf_counter()
    done = subprocess.run([engine, "-project", work, "main.cs"], env=env, cwd=work,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    times.append((time.perf_counter() - start) * 1000.0)
    if done.returncode != 0 or done.stdout.decode().strip() != "started":
        sys.exit("the run failed (exit code %d):\n%s" % (done.returncode, done.stdout.decode()))
times.sort()
budget = 20.0
print("start-up, echo and quit: best %.1f ms, median %.1f ms, worst %.1f ms (budget %.0f ms, %d runs)"
      % (times[0], times[len(times) // 2], times[-1], budget, runs))
sys.exit(0 if times[0] < budget else "over budget")
PY

if command -v valgrind >/dev/null; then
   count="$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
      valgrind --tool=callgrind --callgrind-out-file=/dev/null "$engine" -project "$work" main.cs 2>&1 >/dev/null |
      sed -n 's/^==[0-9]*== Collected : *\([0-9]*\)$/\1/p')"
   python3 - "$count" <<'PY' || status=1
import sys
count = int(sys.argv[1])
budget = 5_000_000
print("start-up, echo and quit: %.2f M instructions (callgrind, budget %.0f M)" % (count / 1e6, budget / 1e6))
sys.exit(0 if count < budget else "over budget")
PY
fi
exit $status
