#!/usr/bin/env python3
"""Headless play measured three ways side by side: the bot's levels on a fresh profile timed on the
wall and on the CPU (the median of a few runs), and one run under callgrind, whose instructions this
machine counts exactly however busy it is, split by tools/instructions.py into Bullet's and the
game's own. Wall and CPU time that part say the machine was busy; the instructions do not move.

    tools/headless_bench.py --binary build/railshot [--levels 30] [--seed 1] [--runs 3]

The binary needs its debug information (a RelWithDebInfo build) for the split by source file.
Prints each figure with its budget; exits with status 1 when a run fails."""
import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import instructions  # noqa: E402

# Budgets: the game's own instructions (all but Bullet's) against Bullet's, and instructions per
# game second over the levels, a third under the 43.9 M that 30 levels cost before the physics work.
OWN_TO_BULLET = 0.25
PER_GAME_SECOND = 43.9e6 * 2 / 3

DONE = re.compile(r"^\[railshot\] done: \d+ frames, ([\d.]+) s of game time", re.M)


def play(command, data):
    """One headless run: its game seconds, wall seconds and CPU seconds."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    run = subprocess.run(command + ["--data-dir", data], capture_output=True, text=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = DONE.search(run.stdout)
    if run.returncode != 0 or not done:
        tail = "\n".join((run.stdout + run.stderr).splitlines()[-5:])
        sys.exit(f"headless bench: {' '.join(command)} stopped with status {run.returncode}:\n{tail}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return float(done.group(1)), wall, cpu


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", required=True)
    ap.add_argument("--levels", type=int, default=30)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("headless bench: valgrind is not installed: run ./dev setup bench")
    game = [args.binary, "--headless", "--autoplay", str(args.levels), "--seed", str(args.seed)]
    walls, cpus = [], []
    game_seconds = 0.0
    for _ in range(args.runs):
        with tempfile.TemporaryDirectory(prefix="railshot-bench-") as data:
            game_seconds, wall, cpu = play(game, data)
        walls.append(wall)
        cpus.append(cpu)
    wall, cpu = statistics.median_high(walls), statistics.median_high(cpus)
    load = os.getloadavg()[0]
    print(f"headless play, {' '.join(['railshot'] + game[1:])}: {game_seconds:.1f} s of game time in {wall:.2f} s "
          f"wall ({game_seconds / wall:.0f}x real time) and {cpu:.2f} s CPU ({game_seconds / cpu:.0f}x) "
          f"(medians of {args.runs} runs; load {load:.1f})")
    print(f"ratio CPU time/wall time {cpu / wall:.2f} (below 1: the run waited for the machine)")

    with tempfile.TemporaryDirectory(prefix="railshot-callgrind-") as scratch:
        profile = os.path.join(scratch, "callgrind.out")
        counted, _, _ = play(["valgrind", "--tool=callgrind", "--quiet", f"--callgrind-out-file={profile}"] + game,
                             os.path.join(scratch, "data"))
        by_part, _, _ = instructions.split(profile)
    total = sum(by_part.values())
    bullet = by_part["Bullet"]
    if not total or not bullet:
        sys.exit("headless bench: the profile has no instructions of Bullet's (is the binary built with -g?)")
    parts = ", ".join(f"{p} {by_part[p] / 1e9:.2f} G ({100 * by_part[p] / total:.1f}%)" for p in instructions.PARTS)
    print(f"instructions (callgrind, one run of {counted:.1f} game seconds): {total / 1e9:.2f} G; {parts}")
    print(f"instructions per game second {total / counted / 1e6:.1f} M "
          f"(budget {PER_GAME_SECOND / 1e6:.1f} M: a third under 43.9 M)")
    print(f"ratio the game's own instructions/Bullet's {(total - bullet) / bullet:.3f} (budget {OWN_TO_BULLET:.2f})")


if __name__ == "__main__":
    main()
