#!/usr/bin/env bash
# statements.sh -- the cost of single statements, in instructions per
# execution, in the engine and in Lua 5.4 side by side.
#
#    bash bench/statements.sh [build-dir]
#
# Each row of the table below runs its statement 200,000 times in a loop
# inside a function (so that %a, %j and the rest are locals), and the same
# loop once more without it; callgrind counts the instructions of both
# whole runs, and the difference over 200,000 is the statement's cost:
# start-up, the row's set-up and the loop itself are taken out.  Lua's
# counterpart is measured the same way.  The build folder (default
# build-bench, a Release build made here when missing) must hold the
# engine, `ombrastel`.  JOBS (default 2) runs that many counts at a time;
# ONLY="3 7" measures only those rows (counted from 1).
#
# The last column is the engine's %a after the loop, to show that the
# statement did what it says (an empty one for a statement that went
# wrong would make the row meaningless).
set -euo pipefail

# One row a line: the label | the engine's set-up | the engine's statement
# | Lua's set-up | Lua's statement.  Set-ups run once before the loop, in
# both the run with the statement and the run without.  A row with no Lua
# statement prints the engine's figure alone.  The preludes below give
# every row its locals: %b = 3, %id (object R_1 of class R: cnt, have[wood],
# data = the datablock Tmpl with atk; methods m, m3 and m4 giving back
# their first and second argument), %name = "R_1", %w = 1, %item = "wood", %list
# (8 words), %p and %v (vectors), and a function f giving back its
# argument; Lua has the same in tables and functions.
rows=$(cat <<'ROWS'
%a = %j;                       |                                                         | %a = %j;                       |                                                          | a = j
%a = %j + %b;                  |                                                         | %a = %j + %b;                  |                                                          | a = j + b
%a = $px[%j];                  | for (%k = 0; %k < 200000; %k++) $px[%k] = %k;           | %a = $px[%j];                  | local px = {} for k = 0, 199999 do px[k] = k end         | a = px[j]
$px[%j] = %j;                  | for (%k = 0; %k < 200000; %k++) $px[%k] = %k;           | $px[%j] = %j;                  | local px = {} for k = 0, 199999 do px[k] = k end         | px[j] = j
%a = $cell[%j, 7];             | for (%k = 0; %k < 200000; %k++) $cell[%k, 7] = %k;      | %a = $cell[%j, 7];             | local cell = {} for k = 0, 199999 do cell[k] = { [7] = k } end | a = cell[j][7]
%a = %id.cnt;                  |                                                         | %a = %id.cnt;                  |                                                          | a = id.cnt
%a = %name.cnt;                |                                                         | %a = %name.cnt;                |                                                          | a = objects[name].cnt
%a = %id.have[%item];          |                                                         | %a = %id.have[%item];          |                                                          | a = id.have[item]
%id.have[%item] += 1;          |                                                         | %id.have[%item] += 1;          |                                                          | id.have[item] = id.have[item] + 1
%a = %id.data.atk;             |                                                         | %a = %id.data.atk;             |                                                          | a = templates[id.data].atk
%a = %name.m(%j);              |                                                         | %a = %name.m(%j);              |                                                          | a = objects[name]:m(j)
%a = ("R_" @ %w).m(%j);        |                                                         | %a = ("R_" @ %w).m(%j);        |                                                          | a = objects["R_" .. w]:m(j)
%a = mFloor(%j / 16);          |                                                         | %a = mFloor(%j / 16);          |                                                          | a = j // 16
%a = getWord(%list, %j % 8);   |                                                         | %a = getWord(%list, %j % 8);   |                                                          |
getWordCount(%list)            |                                                         | %a = getWordCount(%list);      |                                                          |
%a = VectorAdd(%p, %v);        |                                                         | %a = VectorAdd(%p, %v);        |                                                          | a = vadd(p, v)
%a = f(%j);                    |                                                         | %a = f(%j);                    |                                                          | a = f(j)
%a = %id.m3(%j, %b, %w);       |                                                         | %a = %id.m3(%j, %b, %w);       |                                                          | a = id:m3(j, b, w)
%a = %id.m(%item);             |                                                         | %a = %id.m(%item);             |                                                          | a = id:m(item)
%a = R_1.m3(%j, %b, %w);       |                                                         | %a = R_1.m3(%j, %b, %w);       |                                                          | a = objects.R_1:m3(j, b, w)
%a = $cell[%j + 1, %b - 1];    | for (%k = 0; %k < 200001; %k++) $cell[%k, 2] = %k;      | %a = $cell[%j + 1, %b - 1];    | local cell = {} for k = 0, 200000 do cell[k] = { [2] = k } end | a = cell[j + 1][b - 1]
$px[%j * 2] = %b;              | for (%k = 0; %k < 400000; %k++) $px[%k] = %k;           | $px[%j * 2] = %b;              | local px = {} for k = 0, 399999 do px[k] = k end         | px[j * 2] = b
%a = %id.cnt + %b;             |                                                         | %a = %id.cnt + %b;             |                                                          | a = id.cnt + b
%id.cnt = %j + 1;              |                                                         | %id.cnt = %j + 1;              |                                                          | id.cnt = j + 1
%id.cnt++;                     |                                                         | %id.cnt++;                     |                                                          | id.cnt = id.cnt + 1
if (%id.cnt > %b) %a++;        | %a = 0;                                                 | if (%id.cnt > %b) %a++;        | a = 0                                                    | if id.cnt > b then a = a + 1 end
%a = %id.cnt; %id.cnt = %a;    |                                                         | %a = %id.cnt; %id.cnt = %a;    |                                                          | a = id.cnt id.cnt = a
%a = R_1.m3(%id.cnt, %b, %w);  |                                                         | %a = R_1.m3(%id.cnt, %b, %w);  |                                                          | a = objects.R_1:m3(id.cnt, b, w)
%a = %id.m4(%j, %b, %w, %j);   |                                                         | %a = %id.m4(%j, %b, %w, %j);   |                                                          | a = id:m4(j, b, w, j)
%a = %id.m3(%j, %b % 8, %w);   |                                                         | %a = %id.m3(%j, %b % 8, %w);   |                                                          | a = id:m3(j, b % 8, w)
%a = %r[%w].m(%j);             | %r[%w] = %id;                                           | %a = %r[%w].m(%j);             | local r = { id }                                         | a = r[w]:m(j)
%a = %id.m(%j) + 1;            |                                                         | %a = %id.m(%j) + 1;            |                                                          | a = id:m(j) + 1
$px[%j % 100] = %item;         | for (%k = 0; %k < 100; %k++) $px[%k] = %k;              | $px[%j % 100] = %item;         | local px = {} for k = 0, 99 do px[k] = k end             | px[j % 100] = item
%a = ("U" @ %j % 8).m(%j);     | for (%k = 0; %k < 8; %k++) new ScriptObject("U" @ %k) { class = R; }; | %a = ("U" @ %j % 8).m(%j); | for k = 0, 7 do objects["U" .. k] = setmetatable({}, R) end | a = objects["U" .. (j % 8)]:m(j)
%a = R_1.m4(%id.cnt, %b, %w, %j); |                                                      | %a = R_1.m4(%id.cnt, %b, %w, %j); |                                                       | a = objects.R_1:m4(id.cnt, b, w, j)
%a = %r[%j % 4].m(%j);         | for (%k = 0; %k < 4; %k++) %r[%k] = new ScriptObject() { class = R; }; | %a = %r[%j % 4].m(%j); | local r = {} for k = 0, 3 do r[k] = setmetatable({}, R) end | a = r[j % 4]:m(j)
%a = %r[%w].cnt;               | %r[%w] = %id;                                           | %a = %r[%w].cnt;               | local r = { id }                                         | a = r[w].cnt
%a = %r[%w];                   | %r[%w] = 5;                                             | %a = %r[%w];                   | local r = { 5 }                                          | a = r[w]
%a = getWord(%id.needs, %j % 8); | %id.needs = %list;                                      | %a = getWord(%id.needs, %j % 8); | id.needs = { "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel" } | a = id.needs[j % 8 + 1]
%a = getWordCount(%id.needs);  | %id.needs = %list;                                      | %a = getWordCount(%id.needs);  | id.needs = { "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel" } | a = #id.needs
%a = getWord($glist, %j % 8);  | $glist = %list;                                         | %a = getWord($glist, %j % 8);  | glist = { "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel" } | a = glist[j % 8 + 1]
%a = getWord(%list, f(%j) % 8); |                                                         | %a = getWord(%list, f(%j) % 8); | local words = { "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel" } | a = words[f(j) % 8 + 1]
%id.have["wood"] += %b;        |                                                         | %id.have["wood"] += %b;        |                                                          | id.have["wood"] = id.have["wood"] + b
%a = %id.have[%id.key];        | %id.key = "wood";                                       | %a = %id.have[%id.key];        | id.key = "wood"                                          | a = id.have[id.key]
%id.have[getWord(..., %j % 4)] += 1; |                                                   | %id.have[getWord(%list, %j % 4)] += 1; | local words = { "alpha", "bravo", "charlie", "delta" } | local k = words[j % 4 + 1] id.have[k] = (id.have[k] or 0) + 1
%a = getWord($glist, f(%j) % 8); | $glist = %list;                                         | %a = getWord($glist, f(%j) % 8); | glist = { "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel" } | a = glist[f(j) % 8 + 1]
%a = setWord(%list, %j % 8, %item @ ":" @ %j); |                                       | %a = setWord(%list, %j % 8, %item @ ":" @ %j); | local words = { "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel" } | words[j % 8 + 1] = item .. ":" .. j
%a = getSubStr(%id.needs, %b, strlen(%id.needs) - %b); | %id.needs = %list;             | %a = getSubStr(%id.needs, %b, strlen(%id.needs) - %b); | id.needs = list                                 | a = string.sub(id.needs, b + 1, #id.needs)
if (getSubStr(%list, 0, %b) $= %item) %a++; | %a = 0;                                    | if (getSubStr(%list, 0, %b) $= %item) %a++; | a = 0                                           | if string.sub(list, 1, b) == item then a = a + 1 end
%a = strreplace(%list, "echo", %item); |                                               | %a = strreplace(%list, "echo", %item); |                                                  | a = string.gsub(list, "echo", item)
%a = strreplace(%list, "echo", getWord($glist, f(%j) % 3)); | $glist = %list; | %a = strreplace(%list, "echo", getWord($glist, f(%j) % 3)); | glist = { "alpha", "bravo", "charlie" } | a = string.gsub(list, "echo", glist[f(j) % 3 + 1])
%id.list = %item @ %j;        |                                                         | %id.list = %item @ %j;         |                                                          | id.list = item .. j
%a = %id.bag.m3(getWord(...), 1 + f(%j) % 3, %w); | %id.bag = %id;                  | %a = %id.bag.m3(getWord(%list, f(%j) % 8), 1 + f(%j) % 3, %w); | id.bag = id local words = { "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel" } | a = id.bag:m3(words[f(j) % 8 + 1], 1 + f(j) % 3, w)
%a = %id.bag.m3(%j, %b, %w);  | %id.bag = %id;                                          | %a = %id.bag.m3(%j, %b, %w);   | id.bag = id                                              | a = id.bag:m3(j, b, w)
ROWS
)

enginePrelude=$(cat <<'CS'
function R::m(%this, %x)
{
   return %x;
}
function R::m3(%this, %x, %y, %z)
{
   return %y;
}
function R::m4(%this, %x, %y, %z, %u)
{
   return %y;
}
function f(%x)
{
   return %x;
}
datablock SimDataBlock(Tmpl) { atk = 7; };
new ScriptObject(R_1) { class = R; cnt = 5; data = "Tmpl"; };
R_1.have["wood"] = 1;
CS
)
engineLocals=$(cat <<'CS'
   %b = 3;
   %id = R_1.getId();
   %name = "R_1";
   %w = 1;
   %item = "wood";
   %list = "alpha bravo charlie delta echo foxtrot golf hotel";
   %p = "1 2 3";
   %v = "0.5 0.25 1";
CS
)
luaPrelude=$(cat <<'LUA'
local R = {}
R.__index = R
function R:m(x)
   return x
end
function R:m3(x, y, z)
   return y
end
function R:m4(x, y, z, u)
   return y
end
local function f(x)
   return x
end
local templates = { Tmpl = { atk = 7 } }
local objects = { R_1 = setmetatable({ cnt = 5, have = { wood = 1 }, data = "Tmpl" }, R) }
local function vadd(a, b)
   return { a[1] + b[1], a[2] + b[2], a[3] + b[3] }
end
local b, id, name, w, item = 3, objects.R_1, "R_1", 1, "wood"
local list = "alpha bravo charlie delta echo foxtrot golf hotel"
local p, v = { 1, 2, 3 }, { 0.5, 0.25, 1 }
local a
LUA
)
turns=200000

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"
source "$here/support/benchSetUp.sh"
benchSetUp "$root" "$build" 1

trimmed() {
   local text="$1"
   text="${text#"${text%%[![:space:]]*}"}"
   echo "${text%"${text##*[![:space:]]}"}"
}

# engineGame <folder> <set-up> <statement>: a game whose main.cs execs a
# program running the loop (from its compiled file after a first run).
engineGame() {
   mkdir -p "$1"
   {
      echo "$enginePrelude"
      echo 'function statementLoop()'
      echo '{'
      echo "$engineLocals"
      echo "   $2"
      echo "   for (%j = 0; %j < $turns; %j++)"
      echo '   {'
      echo "      $3"
      echo '   }'
      echo '   echo("result " @ %a);'
      echo '}'
      echo 'statementLoop();'
   } >"$1/program.cs"
   {
      echo 'enableWinConsole(true);'
      echo 'function onExit() {}'
      echo 'exec("program.cs");'
      echo 'quit();'
   } >"$1/main.cs"
   timeout 300 "$engine" -project "$1" main.cs </dev/null >"$1/first.out" 2>&1 || true
}

luaProgram() {
   {
      echo "$luaPrelude"
      echo "$2"
      echo "for j = 0, $((turns - 1)) do"
      echo "   $3"
      echo 'end'
   } >"$1"
}

# The games and programs of every row, then the counts, JOBS at a time.
labels=() hasLua=()
row=0
while IFS='|' read -r label engineSetup engineStatement luaSetup luaStatement; do
   [[ -z "$(trimmed "$label")" ]] && continue
   row=$((row + 1))
   if [[ -n "${ONLY:-}" && " $ONLY " != *" $row "* ]]; then
      continue
   fi
   labels[$row]="$(trimmed "$label")"
   engineGame "$work/$row/with" "$(trimmed "$engineSetup")" "$(trimmed "$engineStatement")"
   engineGame "$work/$row/without" "$(trimmed "$engineSetup")" ""
   luaStatement="$(trimmed "$luaStatement")"
   if [[ -n "$luaStatement" ]]; then
      hasLua[$row]=1
      luaProgram "$work/$row/with.lua" "$(trimmed "$luaSetup")" "$luaStatement"
      luaProgram "$work/$row/without.lua" "$(trimmed "$luaSetup")" ""
   fi
done <<<"$rows"

callgrind="valgrind --tool=callgrind --callgrind-out-file=/dev/null"
countOne() {
   local out="$1"
   shift
   "$@" >/dev/null 2>"$out.log" || true
   sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out.log" | tail -1 >"$out"
}
running=0
for row in "${!labels[@]}"; do
   for run in with without; do
      countOne "$work/$row/$run.engine" timeout 3000 $callgrind "$engine" -project "$work/$row/$run" main.cs </dev/null &
      running=$((running + 1))
      if [[ -n "${hasLua[$row]:-}" ]]; then
         countOne "$work/$row/$run.lua" $callgrind lua5.4 "$work/$row/$run.lua" &
         running=$((running + 1))
      fi
      while ((running >= ${JOBS:-2})); do
         wait -n || true
         running=$((running - 1))
      done
   done
done
wait

# perTurn <row> <side>: instructions per execution of the statement.
perTurn() {
   local with without
   with=$(cat "$work/$1/with.$2" 2>/dev/null || true)
   without=$(cat "$work/$1/without.$2" 2>/dev/null || true)
   awk -v a="$with" -v b="$without" -v n="$turns" \
      'BEGIN { if (a == "" || b == "") print "-"; else printf "%.0f", (a - b) / n }'
}

printf "%-30s %8s %8s %7s  %s\n" "statement" "engine" "lua" "ratio" "engine's %a"
for row in "${!labels[@]}"; do
   e=$(perTurn "$row" engine)
   l=$(perTurn "$row" lua)
   r=$(awk -v e="$e" -v l="$l" 'BEGIN { if (e != "-" && l != "-" && l > 0) printf "%.1fx", e / l; else print "-" }')
   result=$(sed -n 's/^result //p' "$work/$row/with/first.out" | tail -1)
   printf "%-30s %8s %8s %7s  %s\n" "${labels[$row]}" "$e" "$l" "$r" "${result:0:30}"
   # Anything else the engine printed (an error) makes the row suspect.
   grep -v -e '^result ' -e '^Compiling ' -e '^Loading compiled script ' "$work/$row/with/first.out" |
      head -2 | sed 's/^/      engine said: /' || true
done
