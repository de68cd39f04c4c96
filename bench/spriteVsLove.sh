#!/usr/bin/env bash
# spriteVsLove.sh -- frames of N animated sprites in the engine and in LÖVE 11.4, side by side.
#
#    bash bench/spriteVsLove.sh [build-dir] [rounds]
#
# The build folder (default build-bench) gets a Release build of
# bench_spriteFrames (configured here with OMBRASTEL_BENCH when missing).
# LÖVE (Debian `love`), ImageMagick and Xvfb are installed with apt-get when
# missing.  ImageMagick draws the picture both sides use: a strip of eight
# 32 x 32 cells, each a coloured disc with a white square on clear pixels.
# Both programs run in a 1024 x 768 window on one Xvfb server, so both draw
# with the same Mesa llvmpipe; vertical sync is off.  The engine side
# (bench/sprites/spriteFrames.cpp) is a scene window showing N animated
# sprites; the LÖVE side (bench/love/main.lua) sets each sprite's quad in one
# SpriteBatch every frame and draws the batch.  A frame is the animation
# step, the draw and the buffer swap.  For 1k, 10k and 50k sprites a round
# runs both sides with all sprites in view and with every second sprite
# outside it (where the engine's scene container leaves it out); after
# `rounds` rounds (default 5) the best mean ms per frame of each is printed
# with the ratio engine / LÖVE (below 1 is faster) and the engine's gain from
# the half outside over the all-inside frame.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-bench}"
rounds="${2:-5}"

source "$here/support/loveSide.sh"
benchInstall imagemagick:/usr/bin/convert
benchBuild "$build" bench_spriteFrames

work="$(mktemp -d)"
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

colors=(red orange yellow lime cyan blue purple magenta)
draw=()
for i in "${!colors[@]}"; do
   x=$((i * 32 + 16))
   draw+=(-fill "${colors[$i]}" -draw "circle $x,16 $x,$((3 + i))"
          -fill white -draw "rectangle $((x - 4)),12 $((x + 3)),19")
done
/usr/bin/convert -size 256x32 xc:none "${draw[@]}" "PNG32:$work/cells.png"

benchStartXvfb "$work"

python3 - "$engine" "$here/love" "$work/cells.png" "$rounds" <<'PY'
import re, subprocess, sys
engine, love, picture, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
counts = [1000, 10000, 50000]
frames = {1000: 200, 10000: 40, 50000: 10}

def run(cmd):
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600).stdout
    found = re.search(r"^ms ([0-9.]+)", out, re.M)
    if not found:
        sys.exit("no timing from %s:\n%s" % (cmd[0], out[-2000:]))
    return float(found.group(1))

def best(count):
    # Each round runs all four (engine and LÖVE, all inside and half out) so
    # that every figure of a row meets the same load on a shared machine.
    times = {}
    for _ in range(rounds):
        for outside in (False, True):
            args = [picture, str(count), "1" if outside else "0", str(frames[count])]
            times.setdefault(("engine", outside), []).append(run([engine] + args))
            times.setdefault(("love", outside), []).append(run(["love", love] + args))
    return [min(times[key]) for key in (("engine", False), ("love", False), ("engine", True), ("love", True))]

print("ms per frame, best of %d; ratio = engine / LÖVE" % rounds)
print("%-8s %10s %10s %7s   %14s %12s %7s  %s" % ("sprites", "engine", "LÖVE", "ratio",
      "engine, half out", "LÖVE, half out", "ratio", "engine gain"))
for n in counts:
    ours, theirs, oursOut, theirsOut = best(n)
    print("%-8d %10.2f %10.2f %6.2fx   %14.2f %12.2f %6.2fx  %+.0f%%" % (
        n, ours, theirs, ours / theirs, oursOut, theirsOut, oursOut / theirsOut, (ours / oursOut - 1) * 100))
    sys.stdout.flush()
PY
