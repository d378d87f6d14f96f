#!/usr/bin/env python3
"""The balance report: the bot plays every level of the level list with several weapons and seeds,
headless, one railshot process per attempt (a few at a time), and the results become a table and a
plot of win rate and time by level.

    tools/balance.py [--seeds N] [--weapons A,B] [--aim-errors 6,30] [--jobs 3] [--out docs]

The first aim error is the bot's own (the one the game is balanced for); the others show how the win
rate falls along the levels for a clumsier player. Writes OUT/balance.md and OUT/balance.png."""
import argparse
import concurrent.futures
import json
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from plot_png import Canvas  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
LINE = re.compile(r"^\[level\] (\d+) (\S+) (won|lost)[^:]*: ([\d.]+) s, (\d+)/(\d+) enemies, (\d+) shots, ([+-]\d+) coins, (\S+)$")
# An attempt that neither wins nor loses within this much game time counts as lost.
FRAME_CAP = 60 * 180


def catalogue():
    names = []
    for page in ("Basic", "Advanced"):
        names += json.loads((ROOT / "content/assets/store" / f"{page}.json").read_text())["_weaponConfigs"]
    names += json.loads((ROOT / "content/assets/LentWeapons.json").read_text())["_weaponConfigs"]
    return names


def level_count():
    return len(json.loads((ROOT / "content/assets/GameConfig.json").read_text())["_levelsSettings"]["Scenes"])


def play(binary, level, weapon, seed, aim_error, data_root):
    data = Path(data_root) / f"{level}-{weapon}-{seed}-{aim_error}"
    args = [str(binary), "--headless", "--autoplay", "1", "--level", str(level), "--weapon", weapon,
            "--seed", str(seed), "--bot-aim-error", str(aim_error), "--frames", str(FRAME_CAP),
            "--data-dir", str(data), "--log-level", "error"]
    out = subprocess.run(args, capture_output=True, text=True, check=False).stdout
    for line in out.splitlines():
        m = LINE.match(line)
        if m:
            return {"level": level, "weapon": weapon, "seed": seed, "aim": aim_error, "won": m.group(3) == "won",
                    "time": float(m.group(4)), "kills": int(m.group(5)), "enemies": int(m.group(6)),
                    "shots": int(m.group(7)), "coins": int(m.group(8)), "scene": m.group(2)}
    return {"level": level, "weapon": weapon, "seed": seed, "aim": aim_error, "won": False, "time": FRAME_CAP / 60,
            "kills": 0, "enemies": 0, "shots": 0, "coins": 0, "scene": "?"}


def progress(done, total):
    width = 40
    filled = width * done // total
    sys.stderr.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {done}/{total} attempts")
    if done == total:
        sys.stderr.write("\n")
    sys.stderr.flush()


def mean(values):
    return statistics.fmean(values) if values else 0.0


def summarise(rows):
    won = [r for r in rows if r["won"]]
    return {"win": 100.0 * len(won) / len(rows), "time": mean([r["time"] for r in won]),
            "kills": mean([r["kills"] for r in rows]), "shots": mean([r["shots"] for r in rows]),
            "coins": mean([r["coins"] for r in rows])}


def group(results, *keys):
    groups = {}
    for r in results:
        groups.setdefault(tuple(r[k] for k in keys), []).append(r)
    return groups


def write_table(results, aims, levels, weapons, seeds, path):
    base = [r for r in results if r["aim"] == aims[0]]
    lines = ["# Balance report", "",
             f"The bot (aim error {aims[0]} px) played each of the {levels} levels with {len(weapons)} weapons "
             f"over {seeds} seeds: {len(base)} attempts, {summarise(base)['win']:.1f}% won.", ""]
    for aim in aims[1:]:
        other = [r for r in results if r["aim"] == aim]
        lines.append(f"With an aim error of {aim} px: {summarise(other)['win']:.1f}% won.")
    lines += ["", "Mean time is over won attempts; kills, shots and coins over all attempts.", "",
              "| level | weapon | win rate | mean time (s) | kills | shots | coins |",
              "|---:|---|---:|---:|---:|---:|---:|"]
    for (level, weapon), rows in sorted(group(base, "level", "weapon").items(), key=lambda kv: (kv[0][0], weapons.index(kv[0][1]))):
        s = summarise(rows)
        lines.append(f"| {level} | {weapon} | {s['win']:.0f}% | {s['time']:.1f} | {s['kills']:.1f} | {s['shots']:.1f} | {s['coins']:.0f} |")
    Path(path).write_text("\n".join(lines) + "\n")


def write_plot(results, aims, levels, path):
    c = Canvas(1000, 700)
    left, right = 80, 970
    colours = [(32, 110, 200), (220, 90, 40), (120, 160, 40), (150, 60, 160)]

    def x_of(level):
        return left + (right - left) * (level - 0.5) / levels

    def axes(top, bottom, label, ticks, y_of):
        c.line(left, bottom, right, bottom, (60, 60, 60))
        c.line(left, top, left, bottom, (60, 60, 60))
        for value in ticks:
            y = y_of(value)
            c.line(left - 4, y, right, y, (225, 225, 225))
            c.text(left - 8 - Canvas.text_width(str(value)), y - 7, str(value))
        c.text(left, top - 24, label)
        for level in range(1, levels + 1):
            if level == 1 or level % 5 == 0:
                c.text(x_of(level) - Canvas.text_width(str(level)) / 2, bottom + 8, str(level))
        c.text(right - Canvas.text_width("level"), bottom + 26, "level")

    # Win rate by level, one line per aim error.
    top, bottom = 70, 330

    def win_y(value):
        return bottom - (bottom - top) * value / 100

    axes(top, bottom, "win rate %", [0, 25, 50, 75, 100], win_y)
    for i, aim in enumerate(aims):
        by_level = group([r for r in results if r["aim"] == aim], "level")
        points = [(x_of(lv), win_y(summarise(by_level[(lv,)])["win"])) for lv in range(1, levels + 1) if (lv,) in by_level]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            c.line(x0, y0, x1, y1, colours[i % len(colours)], 3)
        for x, y in points:
            c.rect(x - 3, y - 3, x + 3, y + 3, colours[i % len(colours)])
        legend = f"aim error {aim} px"
        lx = right - 260
        ly = 8 + 20 * i
        c.rect(lx, ly + 4, lx + 20, ly + 8, colours[i % len(colours)])
        c.text(lx + 28, ly, legend)

    # Mean time of won attempts by level, with the aim error the game is balanced for.
    top, bottom = 410, 650
    by_level = group([r for r in results if r["aim"] == aims[0]], "level")
    times = {lv: summarise(rows)["time"] for (lv,), rows in by_level.items()}
    ceiling = max(70, int(max(times.values(), default=0) // 10 + 1) * 10)

    def time_y(value):
        return bottom - (bottom - top) * value / ceiling

    c.rect(left + 1, time_y(60), right, time_y(25), (236, 246, 236))
    axes(top, bottom, f"mean time s (aim error {aims[0]} px, band 25 to 60 s)", list(range(0, ceiling + 1, 10)), time_y)
    half = (right - left) / levels * 0.35
    for lv, t in times.items():
        c.rect(x_of(lv) - half, time_y(t), x_of(lv) + half, bottom - 1, colours[0])
    c.write_png(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--weapons", default="all", help="comma-separated catalogue names, or all")
    parser.add_argument("--aim-errors", default="6,40,80", help="the bot's aim error first, then larger ones")
    parser.add_argument("--levels", type=int, default=0, help="play the first N levels (default: the whole list)")
    parser.add_argument("--jobs", type=int, default=3, help="railshot processes at a time")
    parser.add_argument("--binary", default=str(ROOT / "build" / "railshot"))
    parser.add_argument("--out", default=str(ROOT / "docs"))
    args = parser.parse_args()

    weapons = catalogue() if args.weapons == "all" else args.weapons.split(",")
    aims = [float(a) if "." in a else int(a) for a in args.aim_errors.split(",")]
    levels = args.levels or level_count()
    # The larger aim errors show the curve; they are played with the default weapon only.
    jobs = [(lv, w, s, aims[0]) for lv in range(1, levels + 1) for w in weapons for s in range(1, args.seeds + 1)]
    jobs += [(lv, weapons[0], s, a) for a in aims[1:] for lv in range(1, levels + 1) for s in range(1, args.seeds * 2 + 1)]
    results = []
    with tempfile.TemporaryDirectory(prefix="railshot-balance-") as data_root:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(play, args.binary, *job, data_root) for job in jobs]
            progress(0, len(jobs))
            for i, future in enumerate(concurrent.futures.as_completed(futures), 1):
                results.append(future.result())
                progress(i, len(jobs))
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    write_table(results, aims, levels, weapons, args.seeds, out / "balance.md")
    write_plot(results, aims, levels, out / "balance.png")
    for aim in aims:
        rows = [r for r in results if r["aim"] == aim]
        print(f"aim error {aim} px: {len(rows)} attempts, {summarise(rows)['win']:.1f}% won")
        by_level = group(rows, "level")
        print("  by level: " + " ".join(f"{lv}:{summarise(by_level[(lv,)])['win']:.0f}%" for lv in range(1, levels + 1)))
    print(f"wrote {out / 'balance.md'} and {out / 'balance.png'}")


if __name__ == "__main__":
    main()
