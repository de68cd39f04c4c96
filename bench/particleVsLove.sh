#!/usr/bin/env bash
# particleVsLove.sh -- frames of N live particles in the engine and in LÖVE 11.4, side by side.
#
#    bash bench/particleVsLove.sh [build-dir] [rounds]
#
# The build folder (default build-bench) gets a Release build of
# bench_particleFrames (configured here with OMBRASTEL_BENCH when missing).
# LÖVE, ImageMagick and Xvfb are installed with apt-get when missing; both
# programs draw with the same Mesa llvmpipe on one Xvfb server, vertical sync
# off.  The engine side is bench/particles/particleFrames.cpp, the LÖVE side
# bench/love-particles/main.lua: the same emitters, rates, lives, sizes and
# speeds, drawn with the first cell of a strip of 32 x 32 cells.  For 5k,
# 20k and 80k live particles, after `rounds` rounds (default 5) the best mean
# ms per frame of each side is printed with the ratio engine / LÖVE (below 1
# is faster), and the engine's mean scene tick.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-bench}"
rounds="${2:-5}"

source "$here/support/loveSide.sh"
benchInstall imagemagick:/usr/bin/convert
benchBuild "$build" bench_particleFrames

work="$(mktemp -d)"
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

/usr/bin/convert -size 256x32 xc:none -fill orange -draw "circle 16,16 16,4" "PNG32:$work/cells.png"

benchStartXvfb "$work"

python3 - "$engine" "$here/love-particles" "$work/cells.png" "$rounds" <<'PY'
import re, subprocess, sys
engine, love, picture, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
counts = [5000, 20000, 80000]
frames = {5000: 100, 20000: 40, 80000: 20}

def run(cmd):
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600).stdout
    ms = re.search(r"^ms ([0-9.]+)", out, re.M)
    if not ms:
        sys.exit("no timing from %s:\n%s" % (cmd[0], out[-2000:]))
    tick = re.search(r" tick ([0-9.]+)", out)
    live = re.search(r" live ([0-9]+)", out)
    return float(ms.group(1)), float(tick.group(1)) if tick else 0.0, int(live.group(1)) if live else 0

print("ms per frame, best of %d; ratio = engine / LÖVE" % rounds)
print("%-10s %10s %10s %7s %10s %12s %12s" % ("particles", "engine", "LÖVE", "ratio", "tick", "live engine", "live LÖVE"))
for n in counts:
    ours, theirs = [], []
    for _ in range(rounds):
        args = [picture, str(n), str(frames[n])]
        ours.append(run([engine] + args))
        theirs.append(run(["love", love] + args))
    best = min(ours)
    other = min(theirs)
    print("%-10d %10.2f %10.2f %6.2fx %10.2f %12d %12d" % (n, best[0], other[0], best[0] / other[0],
          min(t[1] for t in ours), best[2], other[2]))
    sys.stdout.flush()
PY
