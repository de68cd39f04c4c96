#!/usr/bin/env python3
"""languageExamples.py -- runs every script example of a Markdown page and compares what it prints.

    python3 languageExamples.py --engine <ombrastel> <page.md> [--whole] [--print]

An example is a fenced block whose info string is "cs"; the next fenced block,
which must be a "text" block, is what it prints.  A block "cs <path>" before an
example is a file of its game folder.  Each example runs as the body of main.cs
in a fresh game folder (ombrastel -project <folder> main.cs), with its own
preferences folder, on the same first line as a prelude that switches the
terminal console on, makes every frame advance game time by 32 ms, quits after
3 s of game time and defines onExit, so line numbers in messages are those of
the example.  Standard output and error together must equal the text block.
--print shows what each example prints.

With --whole each example is the whole of main.cs, with no prelude: it
switches the console on and quits by itself, as a game does.  It runs with
the off-screen video driver and the silent sound driver, so a canvas opens
without a display.  A line "<!-- args: ... -->" just before an example gives
the words that follow "main.cs" on its command line.  A line
"<!-- x: <xdotool command> | ... -->" just before an example runs it in a
real X window instead (its own Xvfb display): once the window shows, the
commands are given to xdotool one after the other, "{window}" standing for
the window's id.  Without Xvfb and xdotool such an example is skipped, but
fails in a CI run.  In what it prints, the game folder reads "<project>"
and its preferences folder's parent "<data>".
A line "<!-- server: port N -->" just before an example makes it a server
and the next example its client: the two run at the same time, each in its
own game folder and process, the client started once the server has printed
a line with its port; every N in both scripts is replaced by a free UDP
port, and that port by N in what they print, where the client's own port
(which setNetPort(0) chooses) reads "<port>".  Each must quit by itself
within a minute.
A line "<!-- picture: <file> <x> <y> = <r> <g> <b> | ... -->" just before an
example checks a picture the example writes into its game folder (a PNG of
8-bit RGB or RGBA, as screenShot makes): the pixel at each x y (from the top
left) must have about that colour, or the example fails as if it printed
something else.
The files of a folder beside the page named as the page (docs/guide/ for
docs/guide.md) are copied into every game folder first.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

PRELUDE = "enableWinConsole(true); $timeAdvance = 32; schedule(3000, 0, quit); function onExit() {} "
# How far a channel of a checked pixel may lie from the page's colour (smoothed edges, rounding).
PICTURE_TOLERANCE = 12


def read_examples(path):
    examples, pending, files, args, xsteps, port, picture = [], None, [], [], [], None, None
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
                pending = (start, text, files, args, xsteps, port, picture)
                files, args, xsteps, port, picture = [], [], [], None, None
            elif pending:
                if info != "text":
                    sys.exit("%s:%d: the block after an example must be a \"text\" block" % (path, start))
                examples.append(pending + (text,))
                pending = None
            block = None
        elif block is not None:
            block.append(line)
        elif line.startswith("<!-- args:") and line.rstrip().endswith("-->"):
            args = line.strip()[len("<!-- args:"):-len("-->")].split()
        elif line.startswith("<!-- x:") and line.rstrip().endswith("-->"):
            xsteps = [step.split() for step in line.strip()[len("<!-- x:"):-len("-->")].split("|")]
        elif line.startswith("<!-- server: port ") and line.rstrip().endswith("-->"):
            port = line.strip()[len("<!-- server: port "):-len("-->")].strip()
        elif line.startswith("<!-- picture:") and line.rstrip().endswith("-->"):
            picture = read_picture_checks(path, number, line.strip()[len("<!-- picture:"):-len("-->")])
    if pending:
        sys.exit("%s:%d: an example without its output block" % (path, pending[0]))
    return examples


def read_picture_checks(path, number, text):
    """(file, [((x, y), (r, g, b))]) from "<file> <x> <y> = <r> <g> <b> | ..."."""
    words = text.split()
    if not words:
        sys.exit("%s:%d: a picture check names its file first" % (path, number))
    checks = []
    for check in " ".join(words[1:]).split("|"):
        where, _, colour = check.partition("=")
        try:
            x, y = (int(w) for w in where.split())
            r, g, b = (int(w) for w in colour.split())
        except ValueError:
            sys.exit("%s:%d: a picture check is \"<x> <y> = <r> <g> <b>\"" % (path, number))
        checks.append(((x, y), (r, g, b)))
    return words[0], checks


def read_png(path):
    """(width, height, rows of bytes, channels) of an 8-bit RGB or RGBA PNG file without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, packed, head = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
    if head is None:
        raise ValueError("no image header")
    width, height, depth, colour, _, _, interlace = head
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("only 8-bit RGB or RGBA files without interlacing are read")
    raw, stride, rows = zlib.decompress(packed), width * channels, []
    prev = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        # Undo the row's filter (PNG's five: none, sub, up, average, Paeth).
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows, channels


def check_picture(folder, picture):
    """Lines saying where the picture differs from the page (none when it matches)."""
    name, checks = picture
    try:
        width, height, rows, channels = read_png(os.path.join(folder, name))
    except (OSError, ValueError, zlib.error) as e:
        return ["picture %s: cannot be read (%s)\n" % (name, e)]
    wrong = []
    for (x, y), want in checks:
        if not (0 <= x < width and 0 <= y < height):
            wrong.append("picture %s: %d %d lies outside its %d x %d pixels\n" % (name, x, y, width, height))
            continue
        got = tuple(rows[y][x * channels:x * channels + 3])
        if any(abs(g - w) > PICTURE_TOLERANCE for g, w in zip(got, want)):
            wrong.append("picture %s: at %d %d the colour is %d %d %d, not %d %d %d\n" % ((name, x, y) + got + want))
    return wrong


def play_in_x(command, folder, env, xsteps):
    """Runs the engine in a window of a fresh Xvfb display and drives it with xdotool."""
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        if os.environ.get("CI") == "true":
            return 1, "Xvfb and xdotool are needed for this example (a CI run has them)\n"
        return None, ""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as f:
            display = ":" + f.readline().strip()
        env = dict(env, DISPLAY=display, SDL_VIDEODRIVER="x11")
        xenv = dict(os.environ, DISPLAY=display)
        engine = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        # The window the canvas shows, once the same one is seen twice: opening
        # the display may make a window and replace it.
        window, seen, deadline = "", "", time.monotonic() + 60
        while not window and engine.poll() is None and time.monotonic() < deadline:
            time.sleep(0.3)
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=xenv,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            last = (found.stdout.decode().split() or [""])[-1]
            window, seen = (last if last and last == seen else ""), last
        if window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=xenv, stderr=subprocess.DEVNULL)
            for step in xsteps:
                time.sleep(0.5)
                subprocess.run(["xdotool"] + [w.replace("{window}", window) for w in step], env=xenv)
        try:
            out, _ = engine.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            engine.kill()
            out, _ = engine.communicate()
            out += b"(still running a minute after the last input: stopped)\n"
        return engine.returncode, out.decode("utf-8", "replace")
    finally:
        xvfb.terminate()
        xvfb.wait()


def prepare(top, code, files, whole, fixtures):
    """A fresh game folder under `top` with the example as main.cs: (folder, its environment)."""
    folder = os.path.join(top, "game")
    if os.path.isdir(fixtures):
        shutil.copytree(fixtures, folder)
    for name, text in [("main.cs", code if whole else PRELUDE + code)] + files:
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    env = dict(os.environ)
    env["XDG_DATA_HOME"] = os.path.join(top, "data")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    if whole:
        env["SDL_VIDEODRIVER"] = "offscreen"
        env["ALSOFT_DRIVERS"] = "null"
    else:
        env.setdefault("SDL_VIDEODRIVER", "dummy")
    return folder, env


def anonymous(out, top):
    folder = os.path.join(top, "game")
    return out.replace(folder, "<project>").replace(os.path.join(top, "data"), "<data>")


def run(engine, code, files, args, xsteps, picture, whole, fixtures):
    with tempfile.TemporaryDirectory(prefix="ombrastel-example-") as top:
        folder, env = prepare(top, code, files, whole, fixtures)
        command = [engine, "-project", folder, "main.cs"] + args
        if xsteps:
            code, out = play_in_x(command, folder, env, xsteps)
        else:
            try:
                done = subprocess.run(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
                code, out = done.returncode, done.stdout.decode("utf-8", "replace")
            except subprocess.TimeoutExpired as stopped:
                code = 1
                out = (stopped.stdout or b"").decode("utf-8", "replace") + "(still running after 120 s: stopped)\n"
        if picture and code is not None:
            out += "".join(check_picture(folder, picture))
        return code, anonymous(out, top)


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("", 0))
        return s.getsockname()[1]


def run_pair(engine, server, client, port, whole, fixtures):
    """A server example and its client ((code, files, args) each), at the same time: their
    [(exit code, output)]."""
    real = str(free_udp_port())
    with tempfile.TemporaryDirectory(prefix="ombrastel-server-") as server_top, \
            tempfile.TemporaryDirectory(prefix="ombrastel-client-") as client_top:
        def start(top, example):
            code, files, args = example
            folder, env = prepare(top, code.replace(port, real), files, whole, fixtures)
            return subprocess.Popen([engine, "-project", folder, "main.cs"] + args, cwd=folder, env=env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

        # The client starts once the server is listening: the first line that names the port
        # comes after the port is bound.
        server_process = start(server_top, server)
        server_output, listening = [], threading.Event()

        def read():
            for line in iter(server_process.stdout.readline, b""):
                server_output.append(line)
                if real.encode() in line:
                    listening.set()
            listening.set()
        reader = threading.Thread(target=read)
        reader.start()
        listening.wait(60)
        client_process = start(client_top, client)

        deadline, codes = time.monotonic() + 60, {}
        for process in (client_process, server_process):
            try:
                codes[process] = process.wait(max(0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                codes[process] = None
        reader.join()
        results = []
        for process, out, top in ((server_process, b"".join(server_output), server_top),
                                  (client_process, client_process.communicate()[0], client_top)):
            out = anonymous(out.decode("utf-8", "replace"), top).replace(real, port)
            out = re.sub(r"(IP:127\.0\.0\.1:)(\d+)",
                         lambda m: m.group(0) if m.group(2) == port else m.group(1) + "<port>", out)
            if codes[process] is None:
                out += "(still running a minute after the server started: stopped)\n"
            results.append((1 if codes[process] is None else codes[process], out))
        return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True)
    parser.add_argument("--whole", action="store_true")
    parser.add_argument("--print", action="store_true")
    parser.add_argument("page")
    args = parser.parse_args()
    args.engine = os.path.abspath(args.engine)
    examples = read_examples(args.page)
    fixtures = os.path.splitext(args.page)[0]
    if not examples:
        sys.exit("%s: no examples found" % args.page)
    # A job is one example, or a server and its client.
    jobs, i = [], 0
    while i < len(examples):
        if examples[i][5] is None:
            jobs.append([examples[i]])
        elif i + 1 == len(examples) or examples[i + 1][5] is not None:
            sys.exit("%s:%d: a server example needs a client example after it" % (args.page, examples[i][0]))
        else:
            jobs.append(examples[i:i + 2])
        i += len(jobs[-1])

    def run_job(job):
        if len(job) == 1:
            e = job[0]
            return [run(args.engine, e[1], e[2], e[3], e[4], e[6], args.whole, fixtures)]
        return run_pair(args.engine, job[0][1:4], job[1][1:4], job[0][5], args.whole, fixtures)
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = [r for rs in pool.map(run_job, jobs) for r in rs]
    failed = skipped = 0
    for (line, code, _, _, _, _, _, want), (rc, got) in zip(examples, results):
        if rc is None:
            skipped += 1
            print("%s:%d: skipped (it needs Xvfb and xdotool)" % (args.page, line))
            continue
        if args.print:
            print("--- %s:%d (exit %d)\n%s" % (args.page, line, rc, got), end="")
            continue
        if rc != 0 or got != want:
            failed += 1
            print("%s:%d: the example prints something else (exit code %d)\n--- example\n%s--- expected\n%s"
                  "--- actual\n%s---" % (args.page, line, rc, code, want, got))
    if failed:
        sys.exit("%d of %d examples differ from their page" % (failed, len(examples)))
    print("%d examples print what the page says" % (len(examples) - skipped))


if __name__ == "__main__":
    main()
