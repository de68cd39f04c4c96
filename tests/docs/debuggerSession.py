#!/usr/bin/env python3
"""debuggerSession.py -- plays every debugger session of a Markdown page against the real debugger.

    python3 debuggerSession.py --engine <ombrastel> <page.md>

A session is a fenced block whose info string is "session" followed by the
words that go after "main.cs" on the engine's command line, "{port}" standing
for a free TCP port.  It belongs to the last "cs" example above it, which runs
as main.cs in a fresh game folder (with the files of the folder beside the
page, as languageExamples.py does).  In the block, a line "> text" is sent to
the debugger (with a line feed); every other line is what the debugger must
answer before the next line is sent, its CR LF line ends read as line breaks.
When the session has played, the socket closes and the game must end by
itself with exit code 0.
"""
import argparse
import os
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from languageExamples import prepare  # noqa: E402  (the game folder, as every doc example gets it)

TIMEOUT = 60


def read_sessions(path):
    sessions, example, block, info = [], None, None, None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            if block is None:
                block, info, start = [], line[3:].strip(), number
                continue
            if info == "cs":
                example = "\n".join(block) + "\n"
            elif info.split()[:1] == ["session"]:
                if example is None:
                    sys.exit("%s:%d: a session without an example above it" % (path, start))
                sessions.append((start, example, info.split()[1:], block))
            block = None
        elif block is not None:
            block.append(line)
    return sessions


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def connect(port, engine):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline and engine.poll() is None:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
        except OSError:
            time.sleep(0.2)
    return None


def play(engine_path, fixtures, start, example, words, script):
    """Returns a failure text, or None when the session plays as written."""
    port = free_port()
    args = [w.replace("{port}", str(port)) for w in words]
    with tempfile.TemporaryDirectory(prefix="ombrastel-session-") as top:
        folder, env = prepare(top, example, [], True, fixtures)
        engine = subprocess.Popen([engine_path, "-project", folder, "main.cs"] + args, cwd=folder, env=env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        failure = None
        try:
            peer = connect(port, engine)
            if peer is None:
                failure = "the debugger never listened on port %d" % port
            else:
                failure = converse(peer, script)
                peer.close()
        finally:
            try:
                out, _ = engine.communicate(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                engine.kill()
                out, _ = engine.communicate()
                failure = failure or "the game did not end after the session"
        if not failure and engine.returncode != 0:
            failure = "the game ended with exit code %d" % engine.returncode
        if failure:
            return "%s\n--- the game printed\n%s" % (failure, out.decode("utf-8", "replace"))
    return None


def converse(peer, script):
    received = ""   # what came and is not yet matched, CR LF turned into line breaks
    for number, line in enumerate(script):
        if line.startswith("> "):
            peer.sendall(line[2:].encode("utf-8") + b"\n")
            continue
        while "\n" not in received:
            try:
                data = peer.recv(4096)
            except socket.timeout:
                data = b""
            if not data:
                return "line %d: waited for \"%s\", the debugger sent nothing more" % (number + 1, line)
            received += data.decode("utf-8", "replace").replace("\r\n", "\n")
        got, received = received.split("\n", 1)
        if got != line:
            return "line %d: expected \"%s\", received \"%s\"" % (number + 1, line, got)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True)
    parser.add_argument("page")
    args = parser.parse_args()
    sessions = read_sessions(args.page)
    if not sessions:
        sys.exit("%s: no sessions found" % args.page)
    fixtures = os.path.splitext(args.page)[0]
    failed = 0
    for start, example, words, script in sessions:
        failure = play(os.path.abspath(args.engine), fixtures, start, example, words, script)
        if failure:
            failed += 1
            print("%s:%d: the session goes otherwise: %s" % (args.page, start, failure))
    if failed:
        sys.exit("%d of %d sessions differ from their page" % (failed, len(sessions)))
    print("%d sessions play as the page says" % len(sessions))


if __name__ == "__main__":
    main()
