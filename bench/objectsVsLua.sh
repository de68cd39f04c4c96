#!/usr/bin/env bash
# objectsVsLua.sh -- script objects and dynamic fields at growing sizes, against Lua 5.4 tables:
# CPU time (best of three, user + system), instructions (callgrind, with --instr) and heap bytes per object.
#
#    bash bench/objectsVsLua.sh [build-dir] [--instr]
#
# The build folder (default build-rel, a Release build) must hold ombrastel.
# Each size runs as a game folder whose main.cs runs the workload and quits.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-rel}"
instr="${2:-}"
engine="$build/ombrastel"
[[ -x "$engine" ]] || { echo "no $engine (cmake -DCMAKE_BUILD_TYPE=Release, target ombrastel)"; exit 1; }
command -v lua5.4 >/dev/null || { echo "lua5.4 is missing"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# game <folder> <workload file> <call>: a game folder that runs the call and prints its checksum.
game() {
   mkdir -p "$1"
   { echo 'enableWinConsole(true);'; cat "$2"; echo "echo(\"checksum \" @ $3); quit();"; } >"$1/main.cs"
}

cpu() {   # best user + system seconds of three runs of the command
   python3 - "$@" <<'PY'
import os, subprocess, sys
best = None
for _ in range(3):
    before = os.times()
    out = subprocess.run(sys.argv[1:], capture_output=True, text=True).stdout
    after = os.times()
    t = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    best = t if best is None else min(best, t)
check = [l for l in out.splitlines() if l.startswith("checksum")]
print(f"{best:.3f} {check[-1].split()[1] if check else '?'}")
PY
}

instructions() {
   valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected/ {print $4}'
}

run() {   # run <name> <workload> <function> <sizes...>
   local name="$1" cs="$2" lua="$3" fn="$4"
   shift 4
   printf "%-8s %8s %9s %9s %6s %11s %11s %6s %s\n" "$name" n ours lua ratio "ours instr" "lua instr" ratio checksums
   for n in "$@"; do
      game "$work/$name$n" "$here/objects/$cs" "$fn($n)"
      read -r ot oc < <(cpu "$engine" -project "$work/$name$n")
      read -r lt lc < <(cpu lua5.4 "$here/objects/$lua" "$n")
      oi=- li=- ir=-
      if [[ "$instr" == --instr ]]; then
         oi=$(instructions "$engine" -project "$work/$name$n")
         li=$(instructions lua5.4 "$here/objects/$lua" "$n")
         ir=$(python3 -c "print(f'{${oi//,/}/${li//,/}:.1f}')")
      fi
      printf "%-8s %8s %9s %9s %6s %11s %11s %6s %s\n" "" "$n" "$ot" "$lt" \
         "$(python3 -c "print(f'{$ot/max($lt,1e-3):.1f}')")" "$oi" "$li" "$ir" "$oc/$lc"
   done
}

run objects objects.cs objects.lua runObjects 25000 100000 200000
run fields fields.cs fields.lua runFields 20000 80000 200000

# Heap per live object: 100,000 objects kept against none (peak resident set).
game "$work/keep0" "$here/objects/keep.cs" "keepObjects(0)"
game "$work/keep1" "$here/objects/keep.cs" "keepObjects(100000)"
rss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
o0=$(rss "$engine" -project "$work/keep0"); o1=$(rss "$engine" -project "$work/keep1")
l0=$(rss lua5.4 "$here/objects/keep.lua" 0); l1=$(rss lua5.4 "$here/objects/keep.lua" 100000)
echo "bytes per object (100,000 kept): ours $(( (o1 - o0) * 1024 / 100000 ))  lua $(( (l1 - l0) * 1024 / 100000 ))"
