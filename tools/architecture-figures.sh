#!/usr/bin/env bash
# architecture-figures.sh -- the figures that say how the tree holds its
# state and who talks to GL: mutable globals per folder, files calling GL
# directly, the longest functions.
#
#    bash tools/architecture-figures.sh [build-dir]
#
# Globals are counted from the folder libraries of a built tree (default
# build-bench): every defined data or bss symbol (static members, file
# statics and function statics included; guard variables, vtables and type
# information left out).  GL callers are the C++ files that call a `gl*`
# entry by name.  Function lengths count the lines from a definition's
# opening brace in the first column to its closing one.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"

echo "== mutable globals per folder (objects in writable data and bss)"
for library in "$build"/libombrastel_*.a; do
   folder="$(basename "$library" .a)"
   objdump -t -C "$library" | python3 -c '
import re, sys
names = set()
for line in sys.stdin:
    match = re.match(r"^[0-9a-f]+ (.{7}) (\S+)\t[0-9a-f]+ (.*)$", line.rstrip("\n"))
    if not match or "O" not in match.group(1):
        continue
    section, name = match.group(2), match.group(3).replace(".hidden ", "")
    if section.startswith(".data.rel.ro") or not re.match(r"\.(bss|data|tbss|tdata)", section):
        continue
    if re.search(r"DW\.ref|guard variable|vtable for|typeinfo|__odr_asan", name):
        continue
    names.add(name)
print(len(names), sys.argv[1])
' "${folder#libombrastel_}"
done | sort -n -r | awk '{ total += $1; printf "%-14s %5d\n", $2, $1 } END { printf "%-14s %5d\n", "all", total }'
echo

echo "== files calling GL by name, per folder"
cd "$root"
git ls-files '*.cpp' '*.h' |
   grep -v -e '^tests/' -e '^bench/' -e '^fuzz/' |
   xargs grep -l -E '(^|[^A-Za-z0-9_>.:])gl[A-Z][A-Za-z0-9]*\(' 2>/dev/null |
   grep -v -e 'glEntryPoints' |
   awk -F/ '{ print $1 }' | sort | uniq -c | sort -n -r
echo

echo "== longest functions (lines)"
git ls-files '*.cpp' | grep -v -e '^tests/' -e '^bench/' -e '^fuzz/' |
python3 -c '
import sys
rows = []
for path in sys.stdin.read().split():
    try:
        lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    except OSError:
        continue
    start = None
    for number, line in enumerate(lines):
        if line.startswith("{"):
            start = number
            # the signature is the nearest non-empty line above
            head = number - 1
            while head >= 0 and not lines[head].strip():
                head -= 1
            name = lines[head].strip() if head >= 0 else ""
            if name.split(" ")[0] in ("namespace", "extern", "struct", "class", "enum", "union") or name.endswith("="):
                start = None
        elif line.startswith("}") and start is not None:
            rows.append((number - start + 1, path, name[:70]))
            start = None
rows.sort(reverse=True)
for length, path, name in rows[:12]:
    print(f"{length:6d}  {path}  {name}")
'
