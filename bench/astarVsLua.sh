#!/usr/bin/env bash
# astarVsLua.sh -- the cost of one A* search on a grid: the engine's
# wzMatrixBased.getPath called from a script, against the same search
# written in Lua 5.4, side by side, at several grid sizes.
#
#    bash bench/astarVsLua.sh [build-dir] [--instructions]
#
# The build folder (default build-bench, a Release build made here when
# missing) must hold the engine, `ombrastel`.  Each row is a side x side
# grid searched N times by scripts/astar.cs and scripts/astar.lua: "open"
# from the top left to the bottom right corner with every cell walkable,
# "wall" from the bottom left to the bottom right corner around a wall down
# the middle with a gap in the top row.  Both sides run three ways: with N
# searches and with none (the grid built and nothing searched), and the cost
# of one search is the difference over N.  Lua runs twice: "lua same" keeps
# the engine's order for equal f (first made, first out) and so finds the
# same path, visiting nearly every cell of an open grid; "lua plain" orders
# its heap by f alone, as short A* programs do, and finds a path as long
# while visiting far fewer cells.  The checksum (the summed path lengths)
# must agree for all three, the last path's cells for the engine and "lua
# same".
#
# Times are the best of several runs (user + system CPU seconds of the
# whole process), all runs of a row taking turns.  --instructions also
# counts each run's instructions under `valgrind --tool=callgrind`, which
# the load of a shared machine does not move.  SIZES="50 100 200 400" sets
# the sides; N is 1,600,000 cells over side * side (at least 1), times
# SCALE (default 1).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$root/build-bench"
instructions=0
for argument in "$@"; do
   case "$argument" in
      --instructions) instructions=1 ;;
      *) build="$argument" ;;
   esac
done
source "$here/support/benchSetUp.sh"
benchSetUp "$root" "$build" "$instructions"

# game <side> <searches> <wall>: a game folder that runs astar.cs (from its
# compiled file after a first run); prints the engine's command.
game() {
   local folder="$work/games/$1-$2-$3"
   mkdir -p "$folder"
   cp "$here/scripts/astar.cs" "$folder/program.cs"
   cat >"$folder/main.cs" <<EOF
enableWinConsole(true);
function onExit() {}
\$size = $1;
\$searches = $2;
\$wall = $3;
exec("program.cs");
quit();
EOF
   "$engine" -project "$folder" main.cs >/dev/null 2>&1 || true
   echo "'$engine' -project '$folder' main.cs"
}

# best <turns> <out prefix> <command>...: runs the commands in turn, turns
# times, and prints the best CPU seconds of each; the first run's output of
# command i goes to <out prefix>.i.
best() {
   python3 - "$@" <<'PY'
import resource, subprocess, sys
turns, prefix, commands = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
best = [None] * len(commands)
for turn in range(turns):
    for i, command in enumerate(commands):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        out = open("%s.%d" % (prefix, i), "w") if turn == 0 else subprocess.DEVNULL
        try:
            subprocess.run(["bash", "-c", command], stdout=out, stderr=subprocess.DEVNULL, timeout=600)
        except subprocess.TimeoutExpired:
            pass
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        t = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best[i] = t if best[i] is None else min(best[i], t)
print(" ".join("%.4f" % t for t in best))
PY
}

# instructions <command>: the instructions callgrind counts for the command.
instructionsOf() {
   bash -c "timeout 3000 valgrind --tool=callgrind --callgrind-out-file=/dev/null $1" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p' | tail -1
}

# perSearch <with N> <without> <N> <scale>: the cost of one search.
perSearch() {
   awk -v a="$1" -v b="$2" -v n="$3" -v s="$4" 'BEGIN { d = (a - b) / n * s; if (d < 0) d = 0; printf "%.3f", d }'
}
ratio() {
   awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'
}

status=0
printf "%-10s %6s %9s %9s %9s %8s %8s" "grid" "N" "engine ms" "lua same" "lua plain" "/ same" "/ plain"
((instructions)) && printf " %9s %9s %9s %8s %8s" "engine Mi" "same Mi" "plain Mi" "/ same" "/ plain"
printf "  %s\n" "checksum"
for side in ${SIZES:-50 100 200 400}; do
   searches=$(awk -v s="$side" -v k="${SCALE:-1}" 'BEGIN { n = int(1600000 / (s * s) * k); print n < 1 ? 1 : n }')
   for wall in 0 1; do
      name="${side}x${side}-$([[ $wall == 1 ]] && echo wall || echo open)"
      lua="lua5.4 '$here/scripts/astar.lua' $side"
      commands=("$(game "$side" "$searches" "$wall")" "$(game "$side" 0 "$wall")"
                "$lua $searches $wall" "$lua 0 $wall" "$lua $searches $wall plain" "$lua 0 $wall plain")
      read -r -a times < <(best 3 "$work/out" "${commands[@]}")
      engineMs=$(perSearch "${times[0]}" "${times[1]}" "$searches" 1000)
      sameMs=$(perSearch "${times[2]}" "${times[3]}" "$searches" 1000)
      plainMs=$(perSearch "${times[4]}" "${times[5]}" "$searches" 1000)
      printf "%-10s %6s %9s %9s %9s %8s %8s" "$name" "$searches" "$engineMs" "$sameMs" "$plainMs" \
         "$(ratio "$engineMs" "$sameMs")" "$(ratio "$engineMs" "$plainMs")"
      if ((instructions)); then
         counts=()
         for command in "${commands[@]}"; do
            counts+=("$(instructionsOf "$command")")
         done
         engineMi=$(perSearch "${counts[0]}" "${counts[1]}" "$searches" 1e-6)
         sameMi=$(perSearch "${counts[2]}" "${counts[3]}" "$searches" 1e-6)
         plainMi=$(perSearch "${counts[4]}" "${counts[5]}" "$searches" 1e-6)
         printf " %9s %9s %9s %8s %8s" "$engineMi" "$sameMi" "$plainMi" \
            "$(ratio "$engineMi" "$sameMi")" "$(ratio "$engineMi" "$plainMi")"
      fi
      sums=("$(grep -m1 '^checksum' "$work/out.0" || true)" "$(grep -m1 '^checksum' "$work/out.2" || true)"
            "$(grep -m1 '^checksum' "$work/out.4" || true)")
      cells=("$(grep -m1 '^cells' "$work/out.0" || true)" "$(grep -m1 '^cells' "$work/out.2" || true)")
      check="ok"
      if [[ -z "${sums[0]}" || "${sums[0]}" != "${sums[1]}" || "${sums[0]}" != "${sums[2]}" || "${cells[0]}" != "${cells[1]}" ]]; then
         check="MISMATCH (${sums[*]} / ${cells[*]})"
         status=1
      fi
      printf "  %s\n" "${sums[0]#checksum } $check"
   done
done
exit $status
