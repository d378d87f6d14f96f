#!/usr/bin/env python3
"""The soak: the game under kills and under a long run, with a report at the end.

1. Crash test: the bot plays while the process is killed with SIGKILL at random moments, half of
   them just after a scene load (when the profile is being saved). After every kill the store must
   pass integrity_check, the saved profile must read, and coins and level never go back from what
   an earlier kill found (a change in flight when the kill came may be lost, nothing before it).
   Every tenth kill the game itself reads the profile back (railshot profile show).
2. Long run: the bot plays many levels with --stats; memory (resident set), scene objects and
   event handlers are sampled at every scene load, and after level 10 scene objects and handlers
   must stay within 5% of their value at the first load of the same scene after level 10; memory
   within 5% of its value once every scene of the run has been loaded (each level's content stays
   cached after its first load).
"""
import argparse
import json
import os
import pathlib
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

LIMIT = 0.05
WARMUP_LEVELS = 10


def game_env():
    return dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")


def read_store(db):
    """(integrity, profile dict or None, problem)"""
    if not db.exists():
        return "ok", None, ""
    con = sqlite3.connect(db)
    try:
        integrity = con.execute("PRAGMA integrity_check").fetchone()[0]
        row = con.execute("SELECT value FROM settings WHERE key = 'Profile.save'").fetchone()
    except sqlite3.DatabaseError as e:
        return f"error: {e}", None, ""
    finally:
        con.close()
    if row is None:
        return integrity, None, ""
    value = row[0]
    if isinstance(value, bytes):
        value = value.decode("utf-8", "replace")
    try:
        return integrity, json.loads(value), ""
    except (TypeError, ValueError) as e:
        return integrity, None, f"the saved profile is not JSON: {e}"


def progress(profile):
    """(level index, coins, how far the weapons have come: the sum of their states)"""
    weapons = profile.get("Weapons") or []
    return (int(profile.get("LevelIndex", 0)), int(profile.get("Coins", 0)),
            sum(int(w.get("State", 0)) for w in weapons if isinstance(w, dict)))


def describe(state):
    return "no profile yet" if state is None else f"level index {state[0]}, coins {state[1]}"


def went_back(before, now):
    """What a kill lost from what an earlier kill had found on disk; coins only go down with a purchase."""
    if now[0] < before[0]:
        return f"the level index went back from {before[0]} to {now[0]}"
    if now[1] < before[1] and now[2] <= before[2]:
        return f"the coins went back from {before[1]} to {now[1]} with no weapon bought"
    return ""


class Child:
    """A game process whose output lines are read on a thread, each with the time it arrived."""

    def __init__(self, args):
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=game_env(), text=True)
        self.lines = []
        self.loaded = threading.Event()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append((time.monotonic(), line.rstrip("\n")))
            if "[railshot] frame" in line:
                self.loaded.set()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        self.thread.join(timeout=5)


def crash_test(binary, kills, seed, report):
    rnd = random.Random(seed)
    tmp = tempfile.mkdtemp(prefix="railshot-soak-")
    data = pathlib.Path(tmp) / "data"
    db = data / "settings.db"
    last = None
    failures = []
    near_saves = 0
    exits = 0
    start = time.monotonic()
    for i in range(kills):
        child = Child([binary, "--headless", "--autoplay", "100000", "--data-dir", str(data), "--seed", str(i + 1),
                       "--log-level", "error"])
        if i % 2 == 0:
            time.sleep(rnd.uniform(0.0, 2.5))
        else:
            # After a scene load, when the level's start and the last level's pay are being saved.
            loads_before = sum(1 for _, l in child.lines if "[railshot] frame" in l)
            deadline = time.monotonic() + 8.0
            while time.monotonic() < deadline:
                loads = sum(1 for _, l in child.lines if "[railshot] frame" in l)
                if loads > loads_before + 1 or (loads > 1 and rnd.random() < 0.02):
                    break
                time.sleep(0.005)
            time.sleep(rnd.uniform(0.0, 0.03))
            near_saves += 1
        if child.proc.poll() is not None:
            exits += 1
        child.kill()
        integrity, profile, problem = read_store(db)
        if integrity != "ok":
            failures.append(f"kill {i + 1}: integrity_check says {integrity}")
        if problem:
            failures.append(f"kill {i + 1}: {problem}")
        if profile is not None:
            now = progress(profile)
            if last is not None:
                problem = went_back(last, now)
                if problem:
                    failures.append(f"kill {i + 1}: {problem}")
            last = now
        if (i + 1) % 10 == 0 or i + 1 == kills:
            shown = subprocess.run([binary, "profile", "show", "--data-dir", str(data), "--log-level", "error"],
                                   capture_output=True, text=True, env=game_env())
            if shown.returncode != 0:
                failures.append(f"kill {i + 1}: profile show failed ({shown.returncode}): {shown.stderr.strip()[:200]}")
            print(f"soak: {i + 1}/{kills} kills, {describe(last)}, {len(failures)} failures",
                  flush=True)
        if len(failures) > 20:
            break
    seconds = time.monotonic() - start
    report.append(f"crash test: {kills} SIGKILLs in {seconds:.0f} s ({near_saves} just after a scene load, "
                  f"{exits} children that had already ended), at the end {describe(last)}")
    report.extend("  FAIL " + f for f in failures)
    subprocess.run(["rm", "-rf", tmp])
    return not failures


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def long_run(binary, levels, report):
    tmp = tempfile.mkdtemp(prefix="railshot-soak-")
    args = [binary, "--headless", "--autoplay", str(levels), "--data-dir", str(pathlib.Path(tmp) / "data"),
            "--stats", "--log-level", "error"]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=game_env(), text=True)
    samples = []  # (level number, scene, rss kb, objects, handlers)
    played = 0
    scene = None
    start = time.monotonic()
    for line in proc.stdout:
        if line.startswith("[level]"):
            played += 1
            if played % 50 == 0:
                print(f"soak: {played}/{levels} levels, {time.monotonic() - start:.0f} s", flush=True)
        elif line.startswith("[railshot] frame"):
            scene = line.rsplit("scene ", 1)[-1].strip()
        elif line.startswith("[stats]"):
            parts = line.split(":", 1)[1]
            objects = int(parts.split("scene objects")[1].split(",")[0])
            handlers = int(parts.split("event handlers")[1])
            samples.append((played, scene, rss_kb(proc.pid), objects, handlers))
    code = proc.wait()
    seconds = time.monotonic() - start
    subprocess.run(["rm", "-rf", tmp])
    failures = []
    if code != 0:
        failures.append(f"the run ended with exit {code}")
    if played < levels:
        failures.append(f"only {played} of {levels} levels were played")
    # Scene objects and event handlers differ from level to level: each scene is its own baseline, at
    # its first load after level 10. Memory is the whole process's: the content of every level stays
    # cached once it was loaded, so it is held flat from the first load after level 10 at which every
    # scene of the run has been played once.
    scenes = {scn for _, scn, _, _, _ in samples}
    seen = set()
    memory_from = None
    # A sample is taken as its scene loads, before it is played: the first sample after every scene
    # has been loaded is the first at which every scene has also been played (the heaviest level
    # sets the allocator's high-water mark only while it plays).
    for level, scn, _, _, _ in samples:
        if level >= WARMUP_LEVELS and seen == scenes:
            memory_from = level
            break
        seen.add(scn)
    baseline = {}
    memory_base = None
    worst = {"memory": 0.0, "scene objects": 0.0, "event handlers": 0.0}
    for level, scn, rss, objects, handlers in samples:
        if level < WARMUP_LEVELS or rss is None:
            continue
        base = baseline.setdefault(scn, (level, {"scene objects": objects, "event handlers": handlers}))
        checks = [("scene objects", objects, base[1]["scene objects"], base[0]),
                  ("event handlers", handlers, base[1]["event handlers"], base[0])]
        if memory_from is not None and level >= memory_from:
            memory_base = memory_base or (level, rss)
            checks.append(("memory", rss, memory_base[1], memory_base[0]))
        for name, value, ref, ref_level in checks:
            growth = (value - ref) / ref if ref else (1.0 if value else 0.0)
            worst[name] = max(worst[name], growth)
            if growth > LIMIT and len(failures) < 20:
                failures.append(f"level {level} ({scn}): {name} {value} against {ref} at level {ref_level}, "
                                f"+{growth * 100:.1f}%")
    last = samples[-1] if samples else None
    report.append(f"long run: {played} levels in {seconds:.0f} s, {len(samples)} samples; largest growth after "
                  f"level {WARMUP_LEVELS} (memory from level {memory_from}, once every scene was played): "
                  + ", ".join(f"{k} {v * 100:+.1f}%" for k, v in worst.items())
                  + (f"; at the end {last[2]} kB, {last[3]} scene objects, {last[4]} event handlers" if last else ""))
    report.extend("  FAIL " + f for f in failures)
    return not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--levels", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    report = []
    ok = True
    if args.kills > 0:
        ok = crash_test(args.binary, args.kills, args.seed, report) and ok
    if args.levels > 0:
        ok = long_run(args.binary, args.levels, report) and ok
    print("soak report:")
    for line in report:
        print("  " + line)
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
