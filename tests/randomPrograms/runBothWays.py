#!/usr/bin/env python3
"""runBothWays.py -- runs random programs with fused steps and without, and compares every output line.

    python3 runBothWays.py --engine <ombrastel> --work <dir> [--first <seed>] [--count <n>] [--jobs <n>]

Each seed's program (generate.py) runs as a game's entry script twice, once
as the engine runs normally and once with OMBRASTEL_NO_FUSION=1, each in a
fresh project folder with its own preferences folder.  The run fails when
the two outputs differ (the seed, the program and the first differing line
are printed), when a run does not end with exit code 0 within the time-out,
or when a program made without deliberate errors prints a script error (a
fault of the generator or of the engine, either way one to look at).

The seeds are fixed, so a run is repeatable; the environment variable
OMBRASTEL_RANDOM_SEEDS=<first>:<count> runs another range instead, for long
runs on a developer's machine, e.g. OMBRASTEL_RANDOM_SEEDS=1000:5000.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402

# A script error names the file and line: "main.cs (12): Unknown command ..."
SCRIPT_ERROR = re.compile(r'^main\.cs \(\d+\): |^Syntax error|^Unable to find|Unknown command')


def run_once(engine, folder, program, plain, timeout):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    app_data = folder + '.appdata'
    shutil.rmtree(app_data, ignore_errors=True)
    os.makedirs(app_data)
    with open(os.path.join(folder, 'main.cs'), 'w') as out:
        out.write(program)
    env = dict(os.environ)
    env['XDG_DATA_HOME'] = app_data
    env.pop('OMBRASTEL_NO_FUSION', None)
    if plain:
        env['OMBRASTEL_NO_FUSION'] = '1'
    try:
        done = subprocess.run([engine, '-project', folder, 'main.cs'], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    except subprocess.TimeoutExpired as timed_out:
        text = (timed_out.stdout or b'').decode('utf-8', 'replace')
        return None, text.replace(folder, '<project>').split('\n')
    text = done.stdout.decode('utf-8', 'replace')
    return done.returncode, text.replace(folder, '<project>').split('\n')


def check(args, seed):
    """None when the seed's program prints the same both ways, else the report."""
    errors = seed % 8 == 7
    program = generate.program(seed, errors)
    base = os.path.join(args.work, str(seed))
    fused_code, fused = run_once(args.engine, base + '.fused', program, False, args.timeout)
    plain_code, plain = run_once(args.engine, base + '.plain', program, True, args.timeout)
    problem = None
    if fused_code != 0 or plain_code != 0:
        problem = 'exit codes: fused %s, plain %s (None: timed out)' % (fused_code, plain_code)
    elif fused != plain:
        for line in range(max(len(fused), len(plain))):
            f = fused[line] if line < len(fused) else '<end>'
            p = plain[line] if line < len(plain) else '<end>'
            if f != p:
                problem = 'first difference at output line %d\n  fused: %s\n  plain: %s' % (line + 1, f, p)
                break
    elif not errors:
        bad = [line for line in fused if SCRIPT_ERROR.search(line)]
        if bad:
            problem = 'a program without deliberate errors printed: %s' % bad[0]
    if problem is None:
        shutil.rmtree(base + '.fused', ignore_errors=True)
        shutil.rmtree(base + '.plain', ignore_errors=True)
        shutil.rmtree(base + '.fused.appdata', ignore_errors=True)
        shutil.rmtree(base + '.plain.appdata', ignore_errors=True)
        return None
    generator = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'generate.py')
    return 'seed %d: %s\n--- program (python3 %s %d)\n%s--- fused output\n%s\n' % (
        seed, problem, generator, seed, program, '\n'.join(fused))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--engine', required=True)
    parser.add_argument('--work', required=True)
    parser.add_argument('--first', type=int, default=1)
    parser.add_argument('--count', type=int, default=40)
    parser.add_argument('--jobs', type=int, default=2)
    parser.add_argument('--timeout', type=float, default=60)
    parser.add_argument('--keep-going', action='store_true', help='report every failing seed, not the first only')
    args = parser.parse_args()
    seeds = os.environ.get('OMBRASTEL_RANDOM_SEEDS')
    if seeds:
        first, count = seeds.split(':')
        args.first, args.count = int(first), int(count)
    os.makedirs(args.work, exist_ok=True)

    failures = 0
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)
    for report in pool.map(lambda seed: check(args, seed), range(args.first, args.first + args.count)):
        if report:
            failures += 1
            print(report, flush=True)
            if not args.keep_going:
                break
    pool.shutdown(wait=True, cancel_futures=True)
    print('%d of seeds %d..%d differ or fail' % (failures, args.first, args.first + args.count - 1))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
