#!/usr/bin/env bash
# scriptVsLua.sh -- runs each benchmark program in the script language and in Lua 5.4 side by side:
# checks that both print the same checksum and prints both times and their ratio.
#
#    bash bench/scriptVsLua.sh [build-dir]
#
# The build folder (default build-bench, a Release build made here when
# missing) must hold tests/scripts/script_runner.  Times are the best of seven
# runs or more (short programs run for about a second in all), the two
# sides taking turns (user + system CPU seconds of the whole process to the
# microsecond, start-up included).
# The last column takes each side's start-up out first (the time of a program
# that only prints): the engine registers its classes, fields and functions
# before the first script line runs, the Lua interpreter almost nothing.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-bench}"
runner="$build/tests/scripts/script_runner"
if [[ ! -x "$runner" ]]; then
   cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRASTEL_TESTS=ON >/dev/null
   cmake --build "$build" --target script_runner >/dev/null
fi
command -v lua5.4 >/dev/null || { echo "lua5.4 is missing (bash tools/install-deps.sh)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
lua5.4 "$here/scripts/generate.lua" "$work/generated.cs" "$work/generated.lua"
luac5.4 -o "$work/generated.luac" "$work/generated.lua"
"$runner" "$work/generated.cs" --print --dso "$work/generated.cs.dso" >/dev/null

# bestPair <ours output> <lua output> <our command> <lua command>: runs the
# two commands in turn and prints the best CPU time of each (user + system
# seconds of the child, read to the microsecond).  Taking turns lets both
# sides meet the same load on a shared machine.  Seven turns at least, more
# for short programs (about a second of each side in all, at most 200
# turns), so that the best of a few milliseconds is not one lucky run.
bestPair() {
   python3 - "$@" <<'PY'
import resource, subprocess, sys
outs, cmds = sys.argv[1:3], sys.argv[3:5]
best = [None, None]
turns, done = 7, 0
while done < turns:
    for side in (0, 1):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(outs[side], "w") as f:
            subprocess.run(["bash", "-c", cmds[side]], stdout=f, stderr=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        t = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best[side] = t if best[side] is None else min(best[side], t)
    done += 1
    if done == 1:
        turns = max(7, min(200, int(1.0 / max(best[0], best[1], 1e-3))))
print("%.4f %.4f" % (best[0], best[1]))
PY
}

echo 'echo("checksum 0");' >"$work/empty.cs"
echo 'print("checksum 0")' >"$work/empty.lua"
read -r startOurs startLua < <(bestPair "$work/ours.out" "$work/lua.out" "'$runner' '$work/empty.cs' --print" \
   "lua5.4 '$work/empty.lua'")
echo "start-up: script $startOurs s, lua $startLua s"

printf "%-22s %10s %10s %8s %14s  %s\n" "program" "script s" "lua s" "ratio" "w/o start-up" "checksum"
status=0
run() {
   local name="$1" ours="$2" theirs="$3"
   local tOurs tLua
   read -r tOurs tLua < <(bestPair "$work/ours.out" "$work/lua.out" "$ours" "$theirs")
   local sumOurs sumLua
   sumOurs=$(grep -m1 '^checksum' "$work/ours.out" || true)
   sumLua=$(grep -m1 '^checksum' "$work/lua.out" || true)
   local check="ok"
   if [[ "$sumOurs" != "$sumLua" || -z "$sumOurs" ]]; then
      check="MISMATCH (${sumOurs:0:40} / ${sumLua:0:40})"
      status=1
   fi
   printf "%-22s %10s %10s %8s %14s  %s\n" "$name" "$tOurs" "$tLua" \
      "$(awk -v a="$tOurs" -v b="$tLua" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')" \
      "$(awk -v a="$tOurs" -v b="$tLua" -v sa="$startOurs" -v sb="$startLua" \
         'BEGIN { a -= sa; b -= sb; if (a < 0) a = 0; if (b > 0) printf "%.2fx", a / b; else print "-" }')" "$check"
}

for program in fib loops toplevel concat globals switch; do
   run "$program" "'$runner' '$here/scripts/$program.cs' --print" "lua5.4 '$here/scripts/$program.lua'"
done
if [[ -f "$here/scripts/methods.cs" ]]; then
   run "methods" "'$runner' '$here/scripts/methods.cs' --print" "lua5.4 '$here/scripts/methods.lua'"
fi
run "generated (source)" "'$runner' '$work/generated.cs' --print" "lua5.4 '$work/generated.lua'"
run "generated (compiled)" "'$runner' '$work/generated.cs' --print --load '$work/generated.cs.dso'" "lua5.4 '$work/generated.luac'"
exit $status
