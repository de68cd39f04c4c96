#!/usr/bin/env bash
# scriptVsLua.sh -- runs each benchmark program as a game runs it, in the
# engine, and in Lua 5.4 side by side: checks that both print the same
# checksum and prints both costs and their ratio.
#
#    bash bench/scriptVsLua.sh [build-dir] [--instructions]
#
# The build folder (default build-bench, a Release build made here when
# missing) must hold the engine, `ombrastel`.  Each program runs in a game
# folder of its own whose main.cs execs it (from its compiled file, made by
# a first run, as a game's scripts load once they have run once) and quits
# once it has returned; a program that waits for timed calls sets
# $bench::waitsForFrames and quits by itself.
#
# Times are the best of several runs (user + system CPU seconds of the whole
# process to the microsecond, start-up included), the two sides taking
# turns so that both meet the same load on a shared machine.  The column
# "w/o start-up" takes each side's start-up out first: the time of a game
# whose main.cs only prints (the engine registers its classes, fields and
# functions and opens its services before the first script line runs, the
# Lua interpreter almost nothing).
#
# Programs that take a size run at 1x, 4x and 16x (fewer turns at the larger
# sizes); the growth table prints, for each side, the cost per unit at 4x and
# 16x over the cost per unit at 1x, start-up taken out (1.00 is linear).  A
# program is flagged when the engine's growth at the largest size run is
# over 1.3 times Lua's (or over 1.3 when Lua's is below 1).
# ONLY="objects fib" runs only the programs named (and start-up); the
# programs of bench/games (see `fresh` below) run with the others.
# PIN=5 runs both sides on that one processor only, and TURNS=30 takes at
# least that many turns of each run: on a machine shared with other work
# the best of many pinned turns moves far less than the best of a few.
#
# --instructions also counts each run's instructions under
# `valgrind --tool=callgrind` (start-up's taken out the same way): CPU time
# on a shared machine moves, instruction counts do not.  The counts run
# first, JOBS (default 6) at a time, before any timing; they take several
# minutes, and runs whose first run took over COUNT_SECONDS (default 3) go
# uncounted.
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

lua5.4 "$here/scripts/generate.lua" "$work/generated.cs" "$work/generated.lua"
luac5.4 -o "$work/generated.luac" "$work/generated.lua"
echo 'echo("checksum 0");' >"$work/startup.cs"
echo 'print("checksum 0")' >"$work/startup.lua"

# makeGame <name> <script> <size> [source]: a game folder $work/games/<name>
# whose main.cs sets $size and execs the script; "source" makes it run the
# script from its text every time.  Prints the folder.
makeGame() {
   local game="$work/games/$1"
   mkdir -p "$game"
   cp "$2" "$game/program.cs"
   {
      echo 'enableWinConsole(true);'
      echo 'function onExit() {}'
      [[ "${4:-}" == source ]] && echo '$Scripts::ignoreDSOs = true;'
      echo "\$size = $3;"
      echo 'exec("program.cs");'
      echo 'if (!$bench::waitsForFrames)'
      echo '   quit();'
   } >"$game/main.cs"
   echo "$game"
}

# Every run: a name, the engine's game folder and the Lua command.
names=() games=() luas=()
addRun() {
   if [[ -n "${ONLY:-}" && "$1" != startup && " $ONLY " != *" ${1%-*x} "* && " $ONLY " != *" $1 "* ]]; then
      return
   fi
   names+=("$1")
   games+=("$(makeGame "$1" "$2" "$3" "${5:-}")")
   luas+=("$4")
}
addRun startup "$work/startup.cs" 1 "lua5.4 '$work/startup.lua'"
for program in fib loops toplevel concat globals switch methods; do
   addRun "$program" "$here/scripts/$program.cs" 1 "lua5.4 '$here/scripts/$program.lua'"
done
addRun "generated-source" "$work/generated.cs" 1 "lua5.4 '$work/generated.lua'" source
addRun "generated-compiled" "$work/generated.cs" 1 "lua5.4 '$work/generated.luac'"
scaled=(objects schedule tak quicksort queens mandelbrot integrate words parser chars fields wz entities tiles textwalk append sparks)
# Game programs written fresh, the way games are written: they live in
# bench/games and show what the tuned ones do not (the interpreter has
# since been tuned on them too).
fresh=(spatial crafting particles swarm collide combat guards quests adventure)
# Programs of bench/unseen are measured only: nobody profiles them or tunes
# the engine on them, so they keep showing what a new game meets.
unseen=(flood tree ledger)
for program in "${scaled[@]}" "${fresh[@]}" "${unseen[@]}"; do
   folder=scripts
   [[ " ${fresh[*]} " == *" $program "* ]] && folder=games
   [[ " ${unseen[*]} " == *" $program "* ]] && folder=unseen
   for size in 1 4 16; do
      addRun "$program-${size}x" "$here/$folder/$program.cs" "$size" "lua5.4 '$here/$folder/$program.lua' $size"
   done
done

# engineCommand <game folder> [tool]: the command that plays the game (under
# the tool when one is given, with more time before it counts as stuck).
engineCommand() {
   echo "timeout $([[ -n "${2:-}" ]] && echo 3000 || echo 300) ${2:-} '$engine' -project '$1' main.cs"
}

# A first run of each game compiles its script (and shows that it runs).
# A size whose first run would take longer than MAX_SECONDS (default 20;
# the previous size's time times 4, times the growth seen from the size
# before) is skipped, here and below.
declare -A firstRun skipped
for i in "${!names[@]}"; do
   name="${names[$i]}"
   case "$name" in
      *-4x) previous="${name%-4x}-1x" before=none ;;
      *-16x) previous="${name%-16x}-4x" before="${name%-16x}-1x" ;;
      *) previous="" before=none ;;
   esac
   if [[ -n "$previous" ]]; then
      if [[ -n "${skipped[$previous]:-}" ]] || awk -v p="${firstRun[$previous]}" -v b="${firstRun[$before]:-}" \
            -v cap="${MAX_SECONDS:-20}" 'BEGIN { g = b > 0 ? p / b / 4 : 1; if (g < 1) g = 1; exit !(p * 4 * g > cap) }'; then
         skipped[$name]=1
         continue
      fi
   fi
   start=$EPOCHREALTIME
   bash -c "$(engineCommand "${games[$i]}")" >/dev/null 2>&1 || true
   firstRun[$name]=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
done

# Instruction counts, several at a time: $work/counts/<name>.engine and .lua.
if ((instructions)); then
   mkdir -p "$work/counts"
   callgrind="valgrind --tool=callgrind --callgrind-out-file=/dev/null"
   countOne() {
      local out="$1" command="$2"
      bash -c "$command" >/dev/null 2>"$out.log" || true
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out.log" | tail -1 >"$out"
   }
   running=0
   for i in "${!names[@]}"; do
      [[ -n "${skipped[${names[$i]}]:-}" ]] && continue
   # Under callgrind a run takes some 50 times as long: runs of more than
   # COUNT_SECONDS (default 3) go uncounted.
   awk -v t="${firstRun[${names[$i]}]}" -v cap="${COUNT_SECONDS:-3}" 'BEGIN { exit !(t > cap) }' && continue
   for side in engine lua; do
         if [[ $side == engine ]]; then command="$(engineCommand "${games[$i]}" "$callgrind")"; else command="$callgrind ${luas[$i]}"; fi
         countOne "$work/counts/${names[$i]}.$side" "$command" &
         running=$((running + 1))
         if ((running >= ${JOBS:-6})); then
            wait -n || true
            running=$((running - 1))
         fi
      done
   done
   wait
fi
count() {
   cat "$work/counts/$1.$2" 2>/dev/null || true
}

# bestPair <min turns> <engine output> <lua output> <engine command> <lua
# command>: runs the two commands in turn and prints the best CPU time of
# each (user + system seconds of the child, read to the microsecond).  Short
# programs take more turns (about a second of each side in all, at most 200
# turns), so that the best of a few milliseconds is not one lucky run.
bestPair() {
   python3 - "$@" <<'PY'
import os, resource, subprocess, sys
minimum = int(sys.argv[1])
asked = int(os.environ.get("TURNS") or 0)
pin = os.environ.get("PIN")
pinned = (lambda: os.sched_setaffinity(0, {int(pin)})) if pin else None
outs, cmds = sys.argv[2:4], sys.argv[4:6]
best = [None, None]
turns, done = max(minimum, asked), 0
while done < turns:
    for side in (0, 1):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(outs[side], "w") as f:
            subprocess.run(["bash", "-c", cmds[side]], stdout=f, stderr=subprocess.DEVNULL,
                           preexec_fn=pinned)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        t = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best[side] = t if best[side] is None else min(best[side], t)
    done += 1
    if done == 1:
        slowest = max(best[0], best[1], 1e-3)
        # Runs of seconds are not one lucky run: two or three turns do.
        if slowest > 1.0:
            minimum = min(minimum, 3 if slowest < 3.0 else 2)
        turns = max(minimum, asked, min(200, int(1.0 / slowest)))
print("%.4f %.4f" % (best[0], best[1]))
PY
}

# Per run: best times and instruction counts, for the growth table.
declare -A timeEngine timeLua
status=0
ratio() {
   awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b > 0) printf "%.2fx", a / b; else print "-" }'
}
lessStart() {
   awk -v a="$1" -v s="$2" 'BEGIN { if (a == "" || s == "") print ""; else { a -= s; if (a < 0) a = 0; print a } }'
}
mega() {
   awk -v a="$1" 'BEGIN { if (a == "") print "-"; else printf "%.1f", a / 1e6 }'
}

printf "%-22s %9s %9s %7s %8s" "program" "engine s" "lua s" "ratio" "w/o s-u"
((instructions)) && printf " %10s %10s %7s %8s" "engine Mi" "lua Mi" "ratio" "w/o s-u"
printf "  %s\n" "checksum"
for i in "${!names[@]}"; do
   name="${names[$i]}"
   if [[ -n "${skipped[$name]:-}" ]]; then
      printf "%-22s  skipped: its first run would take over %s s\n" "$name" "${MAX_SECONDS:-20}"
      continue
   fi
   turns=7
   [[ "$name" == *-4x ]] && turns=5
   [[ "$name" == *-16x ]] && turns=3
   read -r tEngine tLua < <(bestPair "$turns" "$work/engine.out" "$work/lua.out" "$(engineCommand "${games[$i]}")" "${luas[$i]}")
   timeEngine[$name]=$tEngine timeLua[$name]=$tLua
   sumEngine=$(grep -m1 '^checksum' "$work/engine.out" || true)
   sumLua=$(grep -m1 '^checksum' "$work/lua.out" || true)
   check="ok"
   if [[ "$sumEngine" != "$sumLua" || -z "$sumEngine" ]]; then
      check="MISMATCH (${sumEngine:0:40} / ${sumLua:0:40})"
      status=1
   fi
   printf "%-22s %9s %9s %7s %8s" "$name" "$tEngine" "$tLua" "$(ratio "$tEngine" "$tLua")" \
      "$(ratio "$(lessStart "$tEngine" "${timeEngine[startup]}")" "$(lessStart "$tLua" "${timeLua[startup]}")")"
   if ((instructions)); then
      iEngine=$(count "$name" engine) iLua=$(count "$name" lua)
      printf " %10s %10s %7s %8s" "$(mega "$iEngine")" "$(mega "$iLua")" "$(ratio "$iEngine" "$iLua")" \
         "$(ratio "$(lessStart "$iEngine" "$(count startup engine)")" "$(lessStart "$iLua" "$(count startup lua)")")"
   fi
   printf "  %s\n" "${sumEngine#checksum }${check:+ $check}"
done

# growth <cost at 1x> <cost at kx> <k> <start-up cost>: cost per unit at kx
# over cost per unit at 1x.
growth() {
   awk -v a="$1" -v b="$2" -v k="$3" -v s="$4" \
      'BEGIN { if (a == "" || b == "") { print "-"; exit } a -= s; b -= s; if (a > 0) printf "%.2f", b / k / a; else print "-" }'
}
# flagged <engine growth> <lua growth>
flagged() {
   awk -v e="$1" -v l="$2" 'BEGIN { if (e == "-") exit; if (l == "-" || l < 1) l = 1; if (e > 1.3 * l) print "NOT LINEAR" }'
}
echo
echo "growth: cost per unit over the cost per unit at 1x, start-up taken out"
printf "%-12s %13s %13s" "program" "engine 4x 16x" "lua 4x 16x"
((instructions)) && printf " %15s %15s" "engine Mi 4x 16x" "lua Mi 4x 16x"
printf "\n"
for program in "${scaled[@]}" "${fresh[@]}"; do
   one="$program-1x" four="$program-4x" sixteen="$program-16x"
   [[ -n "${timeEngine[$one]:-}" ]] || continue
   timeEngine[$four]="${timeEngine[$four]:-}" timeEngine[$sixteen]="${timeEngine[$sixteen]:-}"
   timeLua[$four]="${timeLua[$four]:-}" timeLua[$sixteen]="${timeLua[$sixteen]:-}"
   e4=$(growth "${timeEngine[$one]}" "${timeEngine[$four]}" 4 "${timeEngine[startup]}")
   e16=$(growth "${timeEngine[$one]}" "${timeEngine[$sixteen]}" 16 "${timeEngine[startup]}")
   l4=$(growth "${timeLua[$one]}" "${timeLua[$four]}" 4 "${timeLua[startup]}")
   l16=$(growth "${timeLua[$one]}" "${timeLua[$sixteen]}" 16 "${timeLua[startup]}")
   printf "%-12s %6s %6s %6s %6s" "$program" "$e4" "$e16" "$l4" "$l16"
   flag="$(flagged "$e16" "$l16")"
   [[ "$e16" == - ]] && flag="$(flagged "$e4" "$l4")"
   # 16x skipped for the growth seen up to 4x, where linear growth would
   # have fitted, is not linear either.
   if [[ -n "${skipped[$sixteen]:-}" && -z "${skipped[$four]:-}" ]] &&
      awk -v t="${timeEngine[$one]}" -v cap="${MAX_SECONDS:-20}" 'BEGIN { exit !(t * 16 < cap) }'; then
      flag="NOT LINEAR (16x skipped)"
   fi
   if ((instructions)); then
      s="$(count startup engine)" t="$(count startup lua)"
      ie4=$(growth "$(count "$one" engine)" "$(count "$four" engine)" 4 "$s")
      ie16=$(growth "$(count "$one" engine)" "$(count "$sixteen" engine)" 16 "$s")
      il4=$(growth "$(count "$one" lua)" "$(count "$four" lua)" 4 "$t")
      il16=$(growth "$(count "$one" lua)" "$(count "$sixteen" lua)" 16 "$t")
      printf " %7s %7s %7s %7s" "$ie4" "$ie16" "$il4" "$il16"
      # The instruction counts decide when there are any: they do not move.
      if [[ "$ie16" != - ]]; then
         flag="$(flagged "$ie16" "$il16")"
      elif [[ "$ie4" != - ]]; then
         flag="$(flagged "$ie4" "$il4")"
      fi
   fi
   printf "  %s\n" "$flag"
done
exit $status
