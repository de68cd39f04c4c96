#!/usr/bin/env python3
"""languageExamples.py -- runs every script example of a Markdown page and compares what it prints.

    python3 languageExamples.py --engine <ombrastel> <page.md> [--print]

An example is a fenced block whose info string is "cs"; the next fenced block,
which must be a "text" block, is what it prints.  A block "cs <path>" before an
example is a file of its game folder.  Each example runs as the body of main.cs
in a fresh game folder (ombrastel -project <folder> main.cs), with its own
preferences folder, on the same first line as a prelude that switches the
terminal console on, makes every frame advance game time by 32 ms, quits after
3 s of game time and defines onExit, so line numbers in messages are those of
the example.  Standard output and error together must equal the text block.
--print shows what each example prints.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

PRELUDE = "enableWinConsole(true); $timeAdvance = 32; schedule(3000, 0, quit); function onExit() {} "


def read_examples(path):
    examples, pending, files = [], None, []
    block, info, start = None, None, 0
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            if block is None:
                block, info, start = [], line[3:].strip(), number
                continue
            text = "\n".join(block) + ("\n" if block else "")
            if info.startswith("cs "):
                files.append((info[3:].strip(), text))
            elif info == "cs":
                if pending:
                    sys.exit("%s:%d: an example without its output block" % (path, pending[0]))
                pending = (start, text, files)
                files = []
            elif pending:
                if info != "text":
                    sys.exit("%s:%d: the block after an example must be a \"text\" block" % (path, start))
                examples.append((pending[0], pending[1], pending[2], text))
                pending = None
            block = None
        elif block is not None:
            block.append(line)
    if pending:
        sys.exit("%s:%d: an example without its output block" % (path, pending[0]))
    return examples


def run(engine, code, files):
    with tempfile.TemporaryDirectory(prefix="ombrastel-example-") as top:
        folder = os.path.join(top, "game")
        for name, text in [("main.cs", PRELUDE + code)] + files:
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = os.path.join(top, "data")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.setdefault("SDL_VIDEODRIVER", "dummy")
        done = subprocess.run([engine, "-project", folder, "main.cs"], cwd=folder, env=env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=120)
        out = done.stdout.decode("utf-8", "replace").replace(folder, "<project>")
        return done.returncode, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True)
    parser.add_argument("--print", action="store_true")
    parser.add_argument("page")
    args = parser.parse_args()
    args.engine = os.path.abspath(args.engine)
    examples = read_examples(args.page)
    if not examples:
        sys.exit("%s: no examples found" % args.page)
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(lambda e: run(args.engine, e[1], e[2]), examples))
    failed = 0
    for (line, code, _, want), (rc, got) in zip(examples, results):
        if args.print:
            print("--- %s:%d (exit %d)\n%s" % (args.page, line, rc, got), end="")
            continue
        if rc != 0 or got != want:
            failed += 1
            print("%s:%d: the example prints something else (exit code %d)\n--- example\n%s--- expected\n%s"
                  "--- actual\n%s---" % (args.page, line, rc, code, want, got))
    if failed:
        sys.exit("%d of %d examples differ from their page" % (failed, len(examples)))
    print("%d examples print what the page says" % len(examples))


if __name__ == "__main__":
    main()
