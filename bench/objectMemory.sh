#!/usr/bin/env bash
# objectMemory.sh -- heap bytes per live script object against a Lua 5.4 table with a metatable:
# the peak resident set of 100,000 objects kept, less that of none.  (Time and instructions of
# making, calling and deleting objects, and of indexed fields, are bench/scriptVsLua.sh's
# "objects" and "fields" programs.)
#
#    bash bench/objectMemory.sh [build-dir]
#
# The build folder (default build-bench, a Release build) must hold ombrastel.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-bench}"
engine="$build/ombrastel"
[[ -x "$engine" ]] || { echo "no $engine (cmake -DCMAKE_BUILD_TYPE=Release, target ombrastel)"; exit 1; }
command -v lua5.4 >/dev/null || { echo "lua5.4 is missing"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# game <folder> <count>: a game folder that keeps <count> objects, then quits.
game() {
   mkdir -p "$1"
   { echo 'enableWinConsole(true);'; cat "$here/objects/keep.cs"; echo "echo(\"checksum \" @ keepObjects($2)); quit();"; } >"$1/main.cs"
}
rss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

game "$work/keep0" 0
game "$work/keep1" 100000
o0=$(rss "$engine" -project "$work/keep0"); o1=$(rss "$engine" -project "$work/keep1")
l0=$(rss lua5.4 "$here/objects/keep.lua" 0); l1=$(rss lua5.4 "$here/objects/keep.lua" 100000)
echo "bytes per object (100,000 kept): ours $(( (o1 - o0) * 1024 / 100000 ))  lua $(( (l1 - l0) * 1024 / 100000 ))"
