#!/usr/bin/env python3
"""Whose work a program's instructions were, from a callgrind profile: Bullet's, the physics
layer's (src/platform/physics/), the rest of the platform's, the game folders' or the system
libraries'.

Each function's own instructions, with everything the compiler inlined into it, count to the part
that its source file belongs to: vector arithmetic from Bullet's or GLM's headers inside the physics
layer is the layer's work, done with their types. A function of a library (the C library's maths, the
allocator, an out-of-line piece of the C++ library) works for whoever calls it: its instructions are
shared among its callers' parts in proportion to what each call cost, so that the sines and square
roots Bullet asks for are Bullet's. Bullet's sources are recognised by their folders (LinearMath,
BulletCollision, BulletDynamics under bullet/src/), wherever they were unpacked: ccache may have kept
the path of the worktree that compiled them first.

    tools/instructions.py PROFILE [--game-seconds S] [--top N]

Prints the instructions of each part, the total (per game second with --game-seconds) and the ratio
of the game's own instructions (everything but Bullet's) to Bullet's; --top lists the dearest
functions by their own instructions."""
import argparse
import re
import sys
from collections import defaultdict

BULLET = re.compile(r"/bullet/src/(LinearMath|BulletCollision|BulletDynamics)/")
NAMED = re.compile(r"^(fl|fi|fe|fn|ob|cob|cfi|cfl|cfn)=\((\d+)\)(?: (.*))?$")
SOURCE = re.compile(r"\.(c|cc|cpp|cxx)$")
PARTS = ["Bullet", "physics layer", "platform", "game", "system"]


def part_of(file):
    if file is None:
        return "system"
    if BULLET.search(file):
        return "Bullet"
    if "/src/platform/physics/" in file:
        return "physics layer"
    if "/src/platform/" in file:
        return "platform"
    if "/src/" in file or "/bench/" in file or "/tests/" in file:
        return "game"
    return "system"


def read(path):
    """Each function's instructions by the file of their lines, and each call's inclusive cost."""
    files, names = {}, {}
    lines = defaultdict(lambda: defaultdict(int))  # function -> file -> instructions
    calls = defaultdict(lambda: defaultdict(int))  # callee -> caller -> instructions
    line_file = function = callee = None
    in_call = False  # the cost line after calls= is the call's inclusive cost
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            c = line[0]
            if c.isdigit() or c in "+-*":
                fields = line.split()
                if len(fields) < 2:
                    continue
                if in_call:
                    calls[callee][function] += int(fields[1])
                    in_call = False
                else:
                    lines[function][line_file] += int(fields[1])
                continue
            if line.startswith("calls="):
                in_call = True
                continue
            m = NAMED.match(line.rstrip("\n"))
            if not m:
                continue
            key, ident, name = m.groups()
            if key in ("fn", "cfn"):
                if name is not None:
                    names[ident] = name
                if key == "fn":
                    function = names.get(ident, "???")
                else:
                    callee = names.get(ident, "???")
            elif key in ("fl", "fi", "fe", "cfi", "cfl"):
                if name is not None:
                    files[ident] = name
                if key in ("fl", "fi", "fe"):
                    line_file = files.get(ident)
    return lines, calls


def home(by_file):
    """The part of a function: that of its source file (the one its own lines are in, not a header
    it inlined), or for a function made from a header alone, that header's."""
    sources = {f: n for f, n in by_file.items() if f and SOURCE.search(f)}
    files = sources or by_file
    return part_of(max(files, key=files.get))


def split(path):
    # shares() below climbs a chain of library functions to their callers, a call deeper for each one.
    sys.setrecursionlimit(max(sys.getrecursionlimit(), 100000))
    lines, calls = read(path)
    own = {fn: sum(by_file.values()) for fn, by_file in lines.items()}
    part = {fn: home(by_file) for fn, by_file in lines.items()}
    shares_memo = {}

    def shares(fn, seen):
        """How a library function's work divides among the parts that called it."""
        if part.get(fn, "system") != "system":
            return {part[fn]: 1.0}
        if fn in shares_memo:
            return shares_memo[fn]
        callers = calls.get(fn, {})
        total = sum(callers.values())
        result = defaultdict(float)
        if total == 0 or fn in seen:
            result["system"] = 1.0
        else:
            for caller, cost in callers.items():
                for p, s in shares(caller, seen | {fn}).items():
                    result[p] += s * cost / total
        shares_memo[fn] = result
        return result

    by_part = defaultdict(float)
    for fn, n in own.items():
        for p, s in shares(fn, frozenset()).items():
            by_part[p] += n * s
    return by_part, own, part


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("profile")
    ap.add_argument("--game-seconds", type=float)
    ap.add_argument("--top", type=int, default=0)
    args = ap.parse_args()
    by_part, own, part = split(args.profile)
    total = sum(by_part.values())
    if total == 0:
        sys.exit(f"{args.profile}: no instructions in the profile")
    for p in PARTS:
        print(f"  {p:14} {by_part[p] / 1e9:8.3f} G instructions ({100 * by_part[p] / total:5.1f}%)")
    for fn, n in sorted(own.items(), key=lambda kv: -kv[1])[: args.top]:
        print(f"    {100 * n / total:5.1f}%  {fn}  [{part[fn]}]")
    line = f"total {total / 1e9:.3f} G instructions"
    if args.game_seconds:
        line += f", {total / args.game_seconds / 1e6:.1f} M per game second over {args.game_seconds:.1f} game seconds"
    print(line)
    if by_part["Bullet"]:
        print(f"ratio the game's own instructions/Bullet's {(total - by_part['Bullet']) / by_part['Bullet']:.3f}")


if __name__ == "__main__":
    main()
