#!/usr/bin/env python3
"""scriptSweep.py -- calls every script function and every method of every script class with hostile arguments.

    python3 scriptSweep.py --engine <ombrastel> --mode headless|window --shard <i> --shards <n> --work <dir>
                           [--only <regex>] [--keep <call>] [--list] [--slow-ms <ms>] [--limit-ms <ms>]
                           [--timeout <s>]

The call list comes from the engine itself (dumpScriptReference), so it covers
whatever is registered today.  Every global function and every method of every
class that derives from SimObject (on the class itself and on each class that
inherits it) is called:
  - with no argument and with one argument more than it takes,
  - eight times with the hostile values rotated over its argument positions,
    so each value reaches each position once ("", "-1", "2147483648", "1e309",
    "nan", a 100 KB text, a deleted object's id and the object itself),
  - and, on the class that defines it, with each value at each position behind
    plain arguments ("1"), passing as many arguments as reach that position.
Calls that end or block the process or reach outside the test's folder are left
out, each with its reason, by excluded.txt beside this file.

The calls are spread over --shards shards by their number; one run makes a fresh
project folder under --work (its preferences folder, home and temporary folder
too), writes the harness and this shard's calls as main.cs and runs the engine
on it.  It passes when the engine ends normally after the last call (no
sanitizer report, no crash, no hang within --timeout) and no call took
--limit-ms or longer; calls of --slow-ms or longer are listed.  --only keeps
the calls whose text matches, for looking at one fault; --keep <call> runs a call
excluded.txt leaves out (to see whether its fault is fixed); --list prints the calls.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77  # ctest's SKIP_RETURN_CODE: no GL context where one was not required

# The hostile values in script syntax; the last three are the harness's.
VALUES = ['""', '"-1"', '"2147483648"', '"1e309"', '"nan"', "$Sweep::big", "$Sweep::dead", "$Sweep::obj"]
PLAIN = '"1"'
# How an object of a class is made when "new <Class>()" cannot make one by design.
MAKE = {"ConsoleLogger": 'new ConsoleLogger("", "sweepLogger.log")'}
# Argument positions tried for a function without an upper limit: its minimum plus these.
OPEN_EXTRA = 2
BATCH = 250


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "r": "\r"}.get(m.group(1), m.group(1)), text)


def read_dump(path):
    functions, classes = [], {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            rec = [unescape(x) for x in line.rstrip("\n").split("\t")]
            if rec[0] == "function":
                functions.append(dict(ns=rec[1], name=rec[2], min=int(rec[3]), max=int(rec[4])))
            elif rec[0] == "class":
                classes[rec[1]] = dict(name=rec[1], parent=rec[2], methods=[])
            elif rec[0] == "method":
                classes[rec[1]]["methods"].append(dict(name=rec[2], min=int(rec[3]), max=int(rec[4])))
    return functions, classes


def ancestry(classes, name):
    chain = []
    while name and name in classes and name not in chain:
        chain.append(name)
        name = classes[name]["parent"]
    return chain


def read_exclusions(mode):
    """excluded.txt: '<call> <reason>' a line, the call a function name, Namespace::function or
    Class::method (which covers the classes derived from Class too); '[window] ' or '[headless] '
    in front limits a line to one mode."""
    out = {}
    with open(os.path.join(HERE, "excluded.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = re.match(r"^(?:\[(\w+)\]\s+)?(\S+)\s+(.+)$", line)
            if not m:
                sys.exit("excluded.txt: cannot read '%s'" % line)
            if m.group(1) and m.group(1) != mode:
                continue
            out[m.group(2).lower()] = m.group(3)
    return out


def argument_lists(lo, hi, skipped, deep):
    """The argument lists of one call: lo and hi are the registered limits (counting the name and,
    for methods, the object; hi 0 for none)."""
    least = max(lo - skipped, 0)
    most = hi - skipped if hi > 0 else least + OPEN_EXTRA
    lists = [[]]
    if hi > 0:
        lists.append([PLAIN] * (most + 1))
    if most == 0:
        return lists
    for k in range(len(VALUES)):
        lists.append([VALUES[(k + p) % len(VALUES)] for p in range(most)])
    if deep:
        for p in range(most):
            for v in VALUES:
                count = max(p + 1, least)
                lists.append([PLAIN] * p + [v] + [PLAIN] * (count - p - 1))
    return lists


def simobject_classes(classes):
    return [n for n in sorted(classes, key=lambda n: (n.lower(), n)) if "SimObject" in ancestry(classes, n)]


def plan(functions, classes, excluded, made):
    """Units in a fixed order: (title, class, kind, calls, restore after each call).  made: the
    classes whose objects the engine makes; a method is searched in depth on the first of them
    that has it, the class that defines it first."""
    units, skipped = [], []
    for fn in functions:
        full = (fn["ns"] + "::" if fn["ns"] else "") + fn["name"]
        if full.lower() in excluded:
            skipped.append("%s: %s" % (full, excluded[full.lower()]))
            continue
        calls = ["%s(%s);" % (full, ", ".join(a)) for a in argument_lists(fn["min"], fn["max"], 1, True)]
        units.append((full, "", "", calls, True))

    deep_on = {}
    for name in [n for n in simobject_classes(classes) if n in made]:
        for owner in ancestry(classes, name):
            for m in classes[owner]["methods"]:
                key = "%s::%s" % (owner, m["name"])
                if owner in made:
                    deep_on[key] = owner
                else:
                    deep_on.setdefault(key, name)
    for name in simobject_classes(classes):
        chain = ancestry(classes, name)
        kind = "scene" if "qelSceneObject" in chain else "gui" if "GuiControl" in chain else ""
        calls = []
        for owner in chain:
            for m in classes[owner]["methods"]:
                key = "%s::%s" % (owner, m["name"])
                hit = next((k for k in ("%s::%s" % (c, m["name"]) for c in chain) if k.lower() in excluded), None)
                if hit:
                    reason = excluded[hit.lower()]
                    skipped.append("%s::%s: %s" % (name, m["name"], reason))
                    continue
                deep = deep_on.setdefault(key, name) == name
                for a in argument_lists(m["min"], m["max"], 2, deep):
                    calls.append("$Sweep::obj.%s(%s);" % (m["name"], ", ".join(a)))
        units.append((name, name, kind, calls, False))
    return units, skipped


def split(units, shards):
    """Spreads the units over the shards by their number of calls, biggest first; a class with
    many calls is cut into parts of about an even share."""
    total = sum(len(u[3]) for u in units)
    share = max(total // (shards * 3), 1)
    parts = []
    for title, cls, kind, calls, restore in units:
        for i in range(0, len(calls), share):
            parts.append((title, cls, kind, calls[i:i + share], restore))
    bins = [[0, []] for _ in range(shards)]
    for part in sorted(parts, key=lambda p: -len(p[3])):
        target = min(range(shards), key=lambda b: (bins[b][0], b))
        bins[target][0] += len(part[3])
        bins[target][1].append(part)
    return [b[1] for b in bins]


def write_script(path, parts, window, slow_ms):
    lines, texts, batch, in_batch = [], [], 0, 0
    lines.append("function sweepBatch0()\n{")
    for title, cls, kind, calls, restore in parts:
        lines.append('   sweepUnit("%s", "%s");' % (cls, kind))
        for call in calls:
            if in_batch == BATCH:
                batch += 1
                in_batch = 0
                lines.append("}\nfunction sweepBatch%d()\n{" % batch)
                lines.append('   sweepUnit("%s", "%s");' % (cls, kind))
            n = len(texts)
            texts.append("%s  [%s]" % (call, title))
            lines.append("   sweepAt(%d); %s%s" % (n, call, " sweepRestore();" if restore else ""))
            in_batch += 1
    lines.append("}")
    with open(os.path.join(HERE, "sweepHarness.cs"), encoding="utf-8") as f:
        harness = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(harness)
        f.write("\n// The calls of this shard.\n")
        f.write("\n".join(lines) + "\n")
        f.write("$Sweep::slowMs = %d;\n" % slow_ms)
        for name, how in sorted(MAKE.items()):
            f.write('$Sweep::make["%s"] = "%s";\n' % (name, how.replace("\\", "\\\\").replace('"', '\\"')))
        f.write("if (sweepSetUp(%d))\n   sweepStart(%d);\n" % (1 if window else 0, batch + 1))
    return texts


def engine_environment(work, window):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    for sub in ("appdata", "home", "tmp"):
        os.makedirs(os.path.join(work, sub), exist_ok=True)
    env.update(XDG_DATA_HOME=os.path.join(work, "appdata"), HOME=os.path.join(work, "home"),
               TMPDIR=os.path.join(work, "tmp"), ALSOFT_DRIVERS="null", LC_ALL="C",
               SDL_VIDEODRIVER="offscreen" if window else "dummy")
    return env


def dump_reference(engine, work):
    folder = os.path.join(work, "dump")
    os.makedirs(folder)
    with open(os.path.join(folder, "main.cs"), "w") as f:
        f.write('if (!dumpScriptReference("reference.tsv"))\n   error("no reference");\nquit();\n')
    run = subprocess.run([engine, "-project", folder, "main.cs"], env=engine_environment(work, False),
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    path = os.path.join(folder, "reference.tsv")
    if run.returncode != 0 or not os.path.exists(path):
        sys.stdout.write(run.stdout.decode("utf-8", "replace"))
        sys.exit("sweep: the engine did not write its script reference")
    return path


def probe_classes(engine, work, names):
    """The classes of which the engine makes an object (headless)."""
    folder = os.path.join(work, "probe")
    os.makedirs(folder)
    with open(os.path.join(folder, "main.cs"), "w") as f:
        f.write("enableWinConsole(true);\n")
        for name in names:
            f.write('$p = 0; $p = %s; if (isObject($p)) { echo("probe: made %s"); $p.delete(); }\n'
                    % (MAKE.get(name, "new %s()" % name), name))
        f.write("quit();\n")
    run = subprocess.run([engine, "-project", folder, "main.cs"], cwd=folder, env=engine_environment(work, False),
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if run.returncode != 0:
        sys.stdout.write(run.stdout.decode("utf-8", "replace"))
        sys.exit("sweep: making one object of each class failed")
    return set(re.findall(r"^probe: made (\w+)$", run.stdout.decode("utf-8", "replace"), re.M))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", required=True)
    ap.add_argument("--mode", choices=("headless", "window"), required=True)
    ap.add_argument("--shard", type=int, default=0)
    ap.add_argument("--shards", type=int, default=1)
    ap.add_argument("--work", required=True)
    ap.add_argument("--only")
    ap.add_argument("--keep", action="append", default=[])
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--slow-ms", type=int, default=1000)
    ap.add_argument("--limit-ms", type=int, default=10000)
    ap.add_argument("--timeout", type=int, default=280)
    args = ap.parse_args()
    window = args.mode == "window"
    args.engine = os.path.abspath(args.engine)

    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    functions, classes = read_dump(dump_reference(args.engine, work))
    made = probe_classes(args.engine, work, simobject_classes(classes))
    excluded = read_exclusions(args.mode)
    for call in args.keep:
        excluded.pop(call.lower(), None)
    units, skipped = plan(functions, classes, excluded, made)
    if args.only:
        pattern = re.compile(args.only)
        units = [(t, c, k, [x for x in calls if pattern.search("%s  [%s]" % (x, t))], r)
                 for t, c, k, calls, r in units]
        units = [u for u in units if u[3]]
        parts = units
    else:
        parts = split(units, args.shards)[args.shard]

    project = os.path.join(work, "project")
    os.makedirs(project)
    texts = write_script(os.path.join(project, "main.cs"), parts, window, args.slow_ms)
    if args.list:
        print("\n".join(texts))
        return 0
    print("sweep %s shard %d of %d: %d calls on %d units; %d calls left out (excluded.txt)"
          % (args.mode, args.shard, args.shards, len(texts), len(parts), len(skipped)))

    log_path = os.path.join(work, "engine.log")
    timed_out = False
    with open(log_path, "wb") as log:
        proc = subprocess.Popen([args.engine, "-project", project, "main.cs"], cwd=project,
                                env=engine_environment(work, window), stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT)
        try:
            rc = proc.wait(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            rc = proc.wait()
            timed_out = True

    last, slow, refused, done, no_window, tail = None, [], [], False, False, []
    with open(log_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("@") and line[1:].isdigit():
                last = int(line[1:])
                tail = []
                continue
            tail.append(line)
            if len(tail) > 60:
                tail.pop(0)
            m = re.match(r"^sweep: slow call (\d+): (\d+) ms$", line)
            if m:
                slow.append((int(m.group(2)), int(m.group(1))))
            elif line.startswith("sweep: cannot create "):
                name = line[len("sweep: cannot create "):]
                if name not in refused:
                    refused.append(name)
            elif line == "sweep: done":
                done = True
            elif line == "sweep: no window":
                no_window = True

    if no_window:
        if os.environ.get("CI"):
            print("sweep: a CI run requires a GL context, and the offscreen window could not be made")
            return 1
        print("sweep: skipped, no GL context (the offscreen video driver made no window)")
        return SKIP

    for ms, n in sorted(slow, reverse=True):
        print("slow: %d ms  %s" % (ms, texts[n]))
    if refused:
        print("classes that 'new' did not make (their calls went to no object): " + ", ".join(refused))
    failed = []
    if timed_out:
        failed.append("no end within %d s" % args.timeout)
    if rc != 0:
        failed.append("exit code %d" % rc)
    if not done and not timed_out and rc == 0:
        failed.append("the engine ended before the last call")
    over = [(ms, n) for ms, n in slow if ms >= args.limit_ms]
    if over:
        failed.append("%d call(s) took %d ms or longer" % (len(over), args.limit_ms))
    if failed:
        print("FAILED: " + "; ".join(failed))
        if last is not None and not done:
            print("last call started: @%d %s" % (last, texts[last]))
        print("--- engine output after it (%s) ---" % log_path)
        print("\n".join(tail))
        return 1
    print("passed: %d calls" % len(texts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
