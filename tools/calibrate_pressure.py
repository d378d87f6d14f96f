#!/usr/bin/env python3
"""Sets each level's pressure (more of its enemies, closer together and faster: make_levels.py) so that
the casual bot's first-try win rate meets the target curve authored beside the levels, and writes the
pressures into tools/levels.py (the PRESSURE table) and the level scenes.

    tools/calibrate_pressure.py [--rounds 6] [--seeds 8] [--expert-seeds 4] [--first-seed 101] [--jobs 3]
                                [--levels 30] [--around 0.3]

Each round plays every level at the middle of its pressure range, with the weapon a player holds
there, over the seeds, without continues, and halves the range on the side the result points to: a
level won more often than its target gets more pressure, one won less often less; a level the expert
bot does not win every time gets less too. Each level ends at the heaviest pressure that met both.
The levels' own make-up (which kinds, how far, how wide, in how many waves) stays as authored; the
pressure only brings each level onto the curve. A level meant to be won every time keeps the
pressure it has. The seeds start apart from those of the balance report (1 up), so that the report
measures the levels on plays they were not tuned on.
Run ./dev balance afterwards for the full report."""
import argparse
import concurrent.futures
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import balance  # noqa: E402
import levels as level_data  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
LEVELS_FILE = ROOT / "tools" / "levels.py"
# The pressures a level may be given: from a little lighter than authored to twice as heavy.
LIGHTEST, HEAVIEST = 0.8, 2.2
# However heavy a level gets for the casual bot, the expert bot still wins it first try this often.
EXPERT_FIRST_TRY = 100.0


def write_pressures(pressures):
    text = LEVELS_FILE.read_text()
    table = "PRESSURE = [" + ", ".join(f"{p:.2f}" for p in pressures) + "]"
    text, n = re.subn(r"^PRESSURE = \[.*\]$|^PRESSURE = \[1\.0\] \* len\(LEVELS\)$", table, text, flags=re.M)
    if n != 1:
        raise SystemExit(f"{LEVELS_FILE}: no one-line PRESSURE table to write")
    LEVELS_FILE.write_text(text)
    subprocess.run([sys.executable, str(ROOT / "tools" / "make_levels.py")], check=True, capture_output=True)


def first_try(binary, level, seed, skill, data_root):
    """Whether the bot wins the level at its first try: with no adverts there is no continue."""
    return balance.play(binary, level, balance.in_hand(level), seed, skill, data_root, "--ads", "none")["won"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--seeds", type=int, default=8)
    parser.add_argument("--first-seed", type=int, default=101, help="the first of the seeds played")
    parser.add_argument("--expert-seeds", type=int, default=4, help="of those, the seeds the expert bot plays")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--levels", type=int, default=0, help="calibrate the first N levels (default: all)")
    parser.add_argument("--around", type=float, default=0,
                        help="search this far either side of each level's pressure now (default: the whole range)")
    parser.add_argument("--binary", default=str(ROOT / "build" / "railshot"))
    args = parser.parse_args()
    count = len(level_data.LEVELS)
    levels = min(args.levels or count, count)
    pressures = list(level_data.PRESSURE)
    low = [max(LIGHTEST, p - args.around) if args.around else LIGHTEST for p in pressures]
    high = [min(HEAVIEST, p + args.around) if args.around else HEAVIEST for p in pressures]
    # A level meant to be won every time keeps the pressure it has: an edge found by losing it would not do.
    tuned = [lv for lv in range(1, levels + 1) if level_data.TARGET_FIRST_TRY[lv - 1] < 100]
    for r in range(1, args.rounds + 1):
        for lv in tuned:
            pressures[lv - 1] = (low[lv - 1] + high[lv - 1]) / 2
        write_pressures(pressures)
        seeds = range(args.first_seed, args.first_seed + args.seeds)
        jobs = [(lv, s, "casual") for lv in tuned for s in seeds] + \
               [(lv, s, "expert") for lv in tuned for s in seeds[:args.expert_seeds]]
        with tempfile.TemporaryDirectory(prefix="railshot-calibrate-") as data_root:
            with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
                won = list(pool.map(lambda job: first_try(args.binary, *job, data_root), jobs))
        line = []
        for lv in tuned:
            def rate(skill):
                played = [w for (l, _, k), w in zip(jobs, won) if l == lv and k == skill]
                return 100.0 * sum(played) / len(played) if played else 100.0
            casual, expert = rate("casual"), rate("expert")
            target = level_data.TARGET_FIRST_TRY[lv - 1]
            if casual >= target and expert >= EXPERT_FIRST_TRY:
                low[lv - 1] = pressures[lv - 1]
            else:
                high[lv - 1] = pressures[lv - 1]
            line.append(f"{lv}:{pressures[lv - 1]:.2f}={casual:.0f}/{target:.0f}" + ("" if expert >= EXPERT_FIRST_TRY else f",expert {expert:.0f}"))
        print(f"round {r}: " + " ".join(line), flush=True)
    # The last step: the heaviest pressure that met the target. The win rate falls off steeply past
    # some pressure (one more enemy in a wave), and the middle of what is left may lie beyond it.
    for lv in tuned:
        pressures[lv - 1] = low[lv - 1]
    write_pressures(pressures)
    print("pressures: " + " ".join(f"{p:.2f}" for p in pressures))


if __name__ == "__main__":
    main()
