#!/usr/bin/env bash
# programCounts.sh -- the instructions each script program of the bench
# costs at 1x in one engine, to see that a change to the interpreter makes
# no program dearer.
#
#    bash bench/programCounts.sh <engine> <out file>     counts every program
#    bash bench/programCounts.sh --compare <before> <after>
#
# Each line of the out file is "program instructions checksum...", start-up
# included (the same engine's start-up is in every line, so the differences
# are the programs').  Counts are by callgrind, JOBS (default 2) at a time,
# each program run once first so that it loads from its compiled file.
# Programs that wait for frames count the frames a loaded machine gives
# them: compare counts made on an idle machine.  PROGRAMS="fib swarm"
# counts only those.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [[ "${1:-}" == --compare ]]; then
   join <(sort "$2") <(sort "$3") | awk '{
      # "name count words..." twice, joined on the name: n fields a side.
      n = (NF + 1) / 2; before = $2; after = $(n + 1)
      same = 1; for (i = 3; i <= n; i++) if ($i != $(n + i - 1)) same = 0
      printf "%-14s %14.0f %14.0f %+7.2f%%%s\n", $1, before, after, (after - before) / before * 100, same ? "" : "  CHECKSUM CHANGED"
      total += (after - before) / before * 100; count++
   } END { if (count) printf "mean change %+.2f%% over %d programs\n", total / count, count }'
   exit 0
fi

engine="$(realpath "$1")"
out="$2"
programs=(${PROGRAMS:-})
if ((${#programs[@]} == 0)); then
   for file in "$here"/scripts/*.cs "$here"/games/*.cs "$here"/unseen/*.cs; do
      programs+=("$(basename "$file" .cs)")
   done
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

countOne() {
   local name="$1" source
   for source in "$here/scripts/$1.cs" "$here/games/$1.cs" "$here/unseen/$1.cs"; do
      [[ -f "$source" ]] && break
   done
   local game="$work/$name"
   mkdir -p "$game"
   cp "$source" "$game/program.cs"
   printf 'enableWinConsole(true);\nfunction onExit() {}\n$size = 1;\nexec("program.cs");\nif (!$bench::waitsForFrames)\n   quit();\n' >"$game/main.cs"
   timeout 300 "$engine" -project "$game" main.cs </dev/null >/dev/null 2>&1
   timeout 3000 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$engine" -project "$game" main.cs \
      </dev/null >"$game/out" 2>"$game/log"
   local count checksum
   count=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$game/log" | tail -1)
   checksum=$(grep -m1 '^checksum' "$game/out" | cut -c10-60)
   echo "$name ${count:-failed} $checksum" >"$game/line"
}

running=0
for name in "${programs[@]}"; do
   countOne "$name" &
   running=$((running + 1))
   if ((running >= ${JOBS:-2})); then
      wait -n
      running=$((running - 1))
   fi
done
wait
cat "$work"/*/line | sort >"$out"
cat "$out"
