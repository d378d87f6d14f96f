#!/usr/bin/env python3
"""The soak: the store under SIGKILLs, then a long autoplay whose memory, event subscriptions and
scene objects must stay flat. Prints a report; exits non-zero when either part fails.

    tools/soak.py BUILD_DIR [KILLS] [LEVELS]
"""
import os
import re
import subprocess
import sys
import tempfile

TOLERANCE = 0.05
WARM_UP_LOADS = 10


def kill_soak(build, kills):
    env = dict(os.environ, RAILSHOT_SOAK_KILLS=str(kills))
    run = subprocess.run([os.path.join(build, "tests", "progression_tests"), "--gtest_filter=ProfileDurability.*"],
                         env=env, capture_output=True, text=True)
    ok = run.returncode == 0
    print(f"soak: {kills} kills of a saving child: store intact, profile readable, nothing lost: "
          f"{'yes' if ok else 'NO'}")
    if not ok:
        print(run.stdout[-3000:])
    return ok


def level_soak(build, levels):
    with tempfile.TemporaryDirectory(prefix="railshot-soak-") as data:
        run = subprocess.run([os.path.join(build, "railshot"), "--headless", "--autoplay", str(levels), "--stats",
                              "--log-level", "error", "--data-dir", data], capture_output=True, text=True)
    scene = None
    samples = []  # (scene, memory, subscriptions, objects) at each load
    for line in run.stdout.splitlines():
        m = re.match(r"\[railshot\] frame \d+: scene (\S+)", line)
        if m:
            scene = m.group(1)
        m = re.match(r"\[stats\] frame \d+: memory (\d+) KB, subscriptions (\d+), objects (\d+)", line)
        if m and scene:
            samples.append((scene, int(m.group(1)), int(m.group(2)), int(m.group(3))))
    summary = re.search(r"\[bot\] summary: .*", run.stdout)
    print(f"soak: {levels} levels: {summary.group(0) if summary else 'no summary'} (exit {run.returncode})")
    if run.returncode != 0 or len(samples) <= WARM_UP_LOADS:
        print(run.stdout[-2000:], run.stderr[-2000:])
        return False
    ok = True
    after = samples[WARM_UP_LOADS:]
    half = len(after) // 2
    first_peak = max(s[1] for s in samples[:WARM_UP_LOADS + half])
    late_peak = max(s[1] for s in after[half:]) if after[half:] else first_peak
    grew = late_peak > first_peak * (1 + TOLERANCE)
    ok &= not grew
    print(f"soak: memory: peak {first_peak} KB in the first half, {late_peak} KB in the second: "
          f"{'GREW' if grew else 'flat'}")
    # The same level must come back with the same subscriptions and objects, however often it is
    # played; its first load after the warm-up (when the windows and offers of the first levels are
    # behind) is its baseline.
    first_seen = {}
    worst = {}
    for scene, _, subscriptions, objects in after:
        if scene not in first_seen:
            first_seen[scene] = (subscriptions, objects)
            continue
        for i, (name, value) in enumerate((("subscriptions", subscriptions), ("objects", objects))):
            base = first_seen[scene][i]
            growth = (value - base) / base if base else 0
            worst[name] = max(worst.get(name, 0), growth)
    for name in ("subscriptions", "objects"):
        growth = worst.get(name, 0)
        flat = growth <= TOLERANCE
        ok &= flat
        print(f"soak: {name}: at most {growth * 100:+.1f}% over the same level's first load: {'flat' if flat else 'GREW'}")
    return ok


def main():
    build = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    levels = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    ok = kill_soak(build, kills)
    ok = level_soak(build, levels) and ok
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
