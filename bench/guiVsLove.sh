#!/usr/bin/env bash
# guiVsLove.sh -- canvas frames of 1,000 text controls and of 1,000 bordered controls in the engine and in LÖVE 11.4.
#
#    bash bench/guiVsLove.sh [build-dir] [rounds] [controls]
#
# The build folder (default build-bench) gets a Release build of
# bench_guiFrames (configured here with OMBRASTEL_BENCH when missing).
# LÖVE (Debian `love`) and Xvfb are installed with apt-get when missing.
# Both programs run in a 1024 x 768 window on one Xvfb server, so both draw
# with the same Mesa llvmpipe; vertical sync is off.  The engine side
# (bench/gui/guiFrames.cpp) is a canvas of N GuiTextCtrls or N bordered
# GuiControls; the LÖVE side (bench/love-gui/main.lua) prints the same
# strings in the same font (DejaVu Sans) and draws the same filled and
# outlined rectangles.  A frame is the clear, the draw and the buffer swap.
# The two take turns `rounds` times (default 5) and the best mean ms per
# frame of each is printed with the ratio engine / LÖVE (below 1 is faster)
# and the engine's GL draw calls per frame.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-bench}"
rounds="${2:-5}"
controls="${3:-1000}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

source "$here/support/loveSide.sh"
benchInstall "fonts-dejavu-core:$font"
benchBuild "$build" bench_guiFrames

work="$(mktemp -d)"
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

benchStartXvfb "$work"

python3 - "$engine" "$here/love-gui" "$work" "$font" "$rounds" "$controls" <<'PY'
import re, subprocess, sys
engine, love, work, font, rounds, controls = sys.argv[1:5] + [int(sys.argv[5]), sys.argv[6]]
frames = "100"

def run(cmd):
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600).stdout
    found = re.search(r"^ms ([0-9.]+)(?: draws ([0-9.]+))?", out, re.M)
    if not found:
        sys.exit("no timing from %s:\n%s" % (cmd[0], out[-2000:]))
    return float(found.group(1)), found.group(2)

print("ms per frame, best of %d; ratio = engine / LÖVE" % rounds)
print("%-16s %10s %10s %7s  %s" % ("controls", "engine", "LÖVE", "ratio", "engine draws"))
for kind in ("texts", "rects"):
    ours, theirs, draws = [], [], "?"
    for _ in range(rounds):   # the two sides take turns and meet the same load
        ms, draws = run([engine, work, kind, controls, frames])
        ours.append(ms)
        theirs.append(run(["love", love, font, kind, controls, frames])[0])
    print("%-16s %10.2f %10.2f %6.2fx  %s" % ("%s %s" % (controls, kind), min(ours), min(theirs),
          min(ours) / min(theirs), draws))
    sys.stdout.flush()
PY
