#!/usr/bin/env python3
"""check-layers.py -- names every #include that crosses a forbidden edge of tools/layers.txt.

Exit code 0 when every include of every engine folder points at its own
folder or at one the folder's line names; 1 otherwise, one line per
offending include ("core/fileObject.h:3: core may not include console
(console/objects/simObject.h)"), and one line per folder a line names that no
include of that folder uses ("tools/layers.txt: gui names messaging, which
no gui file includes"): a grant nothing needs only widens what may come to
depend on what.  Tests, fuzz targets and benchmarks may include anything.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def read_layers(path):
    allowed, order = {}, []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            folder, _, deps = line.partition(':')
            folder, deps = folder.strip(), deps.split()
            for d in deps:
                if d not in allowed:
                    sys.exit(f"{path}:{number}: {folder} names {d}, which is not on a line above it")
            allowed[folder] = set(deps)
            order.append(folder)
    return allowed, order


def main():
    allowed, order = read_layers(os.path.join(ROOT, 'tools', 'layers.txt'))
    engine = set(allowed)
    bad = 0
    for top in sorted(os.listdir(ROOT)):
        folder_path = os.path.join(ROOT, top)
        if not os.path.isdir(folder_path) or top.startswith('.') or top.startswith('build'):
            continue
        if top not in engine:
            if os.path.exists(os.path.join(folder_path, 'CMakeLists.txt')) or top in ('tests', 'fuzz', 'bench', 'examples', 'tools', 'cmake', 'docs'):
                continue
            has_code = any(f.endswith(('.cpp', '.h', '.c')) for _, _, fs in os.walk(folder_path) for f in fs)
            if has_code:
                print(f"{top}/: an engine folder with no line in tools/layers.txt")
                bad += 1
            continue
        used = set()
        for dirpath, _, files in os.walk(folder_path):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h', '.c')):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        used.add(target)
                        if target == top or target not in engine or target in allowed[top]:
                            continue
                        rel = os.path.relpath(path, ROOT)
                        inc = line.split('"')[1]
                        print(f"{rel}:{number}: {top} may not include {target} ({inc})")
                        bad += 1
        for unused in sorted(allowed[top] - used):
            print(f"tools/layers.txt: {top} names {unused}, which no {top} file includes")
            bad += 1
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
