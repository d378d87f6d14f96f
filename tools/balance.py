#!/usr/bin/env python3
"""The balance report: the bot plays the levels headless, one railshot process per attempt (a few at
a time), at each of its skills, and the results become tables and a plot.

    tools/balance.py [--seeds N] [--skills novice,casual,expert] [--levels 30] [--weapons all]
                     [--weapon-seeds N] [--jobs 3] [--out docs]

Two parts:
  the curve    every level at every skill, with the weapon a player has in hand there (the newest
               one won by progress): the first-try win rate (won without a continue) and the win rate
               with a continue (the bot continues once after an advert), against the target curve
               authored beside the levels (tools/levels.py);
  the weapons  the casual bot with each catalogue weapon over the levels where a player holds it
               (from the level after it is won to the last; a lent weapon over the levels it is lent
               for), beside the Pistol on the same levels: win rate, time to clear, shots per kill.

Writes OUT/balance.md and OUT/balance.png."""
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
from levels import LEVELS, TARGET_FIRST_TRY  # noqa: E402
from plot_png import Canvas  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
LINE = re.compile(r"^\[level\] (\d+) (\S+) (won|lost)([^:]*): ([\d.]+) s, (\d+)/(\d+) enemies, (\d+) shots, ([+-]\d+) coins, (\S+)$")
CONTINUES = re.compile(r"after (a|\d+) continues?")
# An attempt that neither wins nor loses within this much game time counts as lost.
FRAME_CAP = 60 * 240
SKILLS = ["novice", "casual", "expert"]
# A weapon may take this much longer than the Pistol to clear the same levels.
SECONDS_SLOWER = 4.0
# A level is a wall when its casual first-try win rate is this far below both of its neighbours'.
WALL = 20.0


def game_data():
    return json.loads((ROOT / "content/templates/GameDataManager.json").read_text())["components"][0]


def progress_weapons():
    """(level number that wins it, name) of the weapons won by progress, in order."""
    return sorted((row["levelIndex"], row["weaponConfig"]) for row in game_data()["spetialWeapon"])


def lent_weapons():
    """The special weapons, and the level numbers on which one is in hand after each offer."""
    config = json.loads((ROOT / "content/assets/LentWeapons.json").read_text())
    bonus = {row["Level"]: row["Duration"] for row in config["_specialWeaponAdditionalLevels"]}
    offers = {}
    level = config["_firstSpecialWeaponLevel"]
    while level <= len(LEVELS):
        offers[level] = config["_levelsDuration"]
        level += max(1, config["_specialWeaponGivePeriod"])
    offers.update(bonus)
    held = set()
    for offer, duration in offers.items():
        held.update(range(offer + 1, offer + 1 + max(1, duration)))
    return config["_weaponConfigs"], sorted(lv for lv in held if lv <= len(LEVELS))


def role(weapon):
    return json.loads((ROOT / "content/assets/weapons" / f"{weapon}.json").read_text()).get("_role", "")


def catalogue():
    names = []
    for page in game_data()["StorePages"]:
        names += json.loads((ROOT / "content/assets/store" / f"{page}.json").read_text())["_weaponConfigs"]
    return names + lent_weapons()[0]


def in_hand(level):
    """The newest weapon won by progress before this level: what a player holds there."""
    held = "Pistol"
    for won_at, name in progress_weapons():
        if won_at < level:
            held = name
    return held


def weapon_levels(weapon, levels):
    """The levels where a player holds this weapon."""
    if weapon in lent_weapons()[0]:
        return [lv for lv in lent_weapons()[1] if lv <= levels]
    for won_at, name in progress_weapons():
        if name == weapon:
            return list(range(won_at + 1, levels + 1))
    return list(range(1, levels + 1))


def play(binary, level, weapon, seed, skill, data_root, *options):
    """One attempt at the level, with railshot's `options` after the usual ones; its row."""
    data = Path(data_root) / f"{level}-{weapon}-{seed}-{skill}"
    args = [str(binary), "--headless", "--autoplay", "1", "--level", str(level), "--weapon", weapon,
            "--seed", str(seed), "--bot-skill", skill, "--frames", str(FRAME_CAP),
            "--data-dir", str(data), "--log-level", "error", *options]
    out = subprocess.run(args, capture_output=True, text=True, check=False).stdout
    row = {"level": level, "weapon": weapon, "seed": seed, "skill": skill, "won": False, "continues": 0,
           "time": FRAME_CAP / 60, "kills": 0, "enemies": 0, "shots": 0, "coins": 0}
    for line in out.splitlines():
        m = LINE.match(line)
        if m:
            c = CONTINUES.search(m.group(4))
            row.update({"won": m.group(3) == "won", "continues": 0 if not c else 1 if c.group(1) == "a" else int(c.group(1)),
                        "time": float(m.group(5)), "kills": int(m.group(6)), "enemies": int(m.group(7)),
                        "shots": int(m.group(8)), "coins": int(m.group(9))})
    return row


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
    first = [r for r in rows if r["won"] and r["continues"] == 0]
    won = [r for r in rows if r["won"]]
    kills = sum(r["kills"] for r in rows)
    return {"n": len(rows), "first": 100.0 * len(first) / len(rows) if rows else 0.0,
            "continue": 100.0 * len(won) / len(rows) if rows else 0.0,
            "time": mean([r["time"] for r in first]), "shots_per_kill": sum(r["shots"] for r in rows) / kills if kills else 0.0}


def group(rows, *keys):
    groups = {}
    for r in rows:
        groups.setdefault(tuple(r[k] for k in keys), []).append(r)
    return groups


def walls(by_level, levels):
    """Levels whose first-try rate is far below both neighbours'."""
    found = []
    for lv in range(2, levels):
        here, before, after = (by_level.get(x, {}).get("first") for x in (lv, lv - 1, lv + 1))
        if None not in (here, before, after) and here < before - WALL and here < after - WALL:
            found.append(lv)
    return found


def curve_summary(curve, skills, levels):
    out = {}
    for skill in skills:
        rows = [r for r in curve if r["skill"] == skill]
        out[skill] = {lv: summarise(rs) for (lv,), rs in group(rows, "level").items()}
    return out


def weapon_table(trials, levels):
    """One row per weapon: its figures and the Pistol's over the same levels."""
    pistol = {(r["level"], r["seed"]): r for r in trials if r["weapon"] == "Pistol"}
    rows = []
    for weapon in [w for w in catalogue() if w != "Pistol"]:
        mine = [r for r in trials if r["weapon"] == weapon]
        if not mine:
            continue
        theirs = [pistol[(r["level"], r["seed"])] for r in mine if (r["level"], r["seed"]) in pistol]
        s, p = summarise(mine), summarise(theirs)
        ok = s["first"] >= p["first"] and s["time"] <= p["time"] + SECONDS_SLOWER
        lv = sorted({r["level"] for r in mine})
        rows.append({"weapon": weapon, "levels": f"{lv[0]}-{lv[-1]}" if lv == list(range(lv[0], lv[-1] + 1)) else ", ".join(map(str, lv)),
                     "mine": s, "pistol": p, "ok": ok})
    return rows


def write_report(curve, trials, skills, levels, seeds, weapon_seeds, path):
    by = curve_summary(curve, skills, levels)
    lines = ["# Balance report", "",
             "Written by `./dev balance` (`tools/balance.py`): the bot played every level headless, at each of its skills "
             "(`--bot-skill`), with the weapon a player holds there (the newest one won by progress).", "",
             "| skill | reaction | a tap every | aim error | who it stands for |", "|---|---:|---:|---:|---|",
             "| novice | 0.70 s | 0.80 s | 26 px | someone on their first day with the game |",
             "| casual | 0.45 s | 0.55 s | 16 px | the phone player the curve is made for |",
             "| expert | 0.25 s | 0.30 s | 6 px | a practised thumb |", ""]
    for skill in skills:
        s = summarise([r for r in curve if r["skill"] == skill])
        lines.append(f"- {skill}: {s['n']} attempts over {seeds} seeds, {s['first']:.1f}% won first try, "
                     f"{s['continue']:.1f}% with a continue.")
    if "casual" in by:
        found = walls(by["casual"], levels)
        lost = [r for r in curve if r["skill"] == "casual" and not (r["won"] and r["continues"] == 0)]
        saved = [r for r in lost if r["won"]]
        lines += ["", f"For the casual bot a continue saved {len(saved)} of its {len(lost)} first-try losses"
                  f" ({100.0 * len(saved) / len(lost) if lost else 100:.0f}%); "
                  + (f"walls (a level {WALL:.0f} points below both neighbours): {', '.join(map(str, found))}." if found
                     else "no level is a wall (none is " + f"{WALL:.0f} points below both of its neighbours).")]
    lines += ["", "## The curve", "",
              "First-try win rate / with a continue, per level and skill; the target is the casual first-try rate the "
              "levels are authored for (`TARGET_FIRST_TRY` in `tools/levels.py`). Time: the casual bot's mean time of a "
              "first-try win.", "",
              "| level | weapon | target | " + " | ".join(skills) + " | time (s) |",
              "|---:|---|---:|" + "---:|" * len(skills) + "---:|"]
    for lv in range(1, levels + 1):
        cells = []
        for skill in skills:
            s = by[skill].get(lv)
            cells.append(f"{s['first']:.0f}% / {s['continue']:.0f}%" if s else "-")
        t = by.get("casual", {}).get(lv)
        time = f"{t['time']:.1f}" if t else "-"
        lines.append(f"| {lv} | {in_hand(lv)} | {TARGET_FIRST_TRY[lv - 1]:.0f}% | " + " | ".join(cells) + f" | {time} |")
    table = weapon_table(trials, levels)
    if table:
        lines += ["", "## The weapons", "",
                  f"The casual bot with each weapon over the levels where a player holds it, over {weapon_seeds} seeds, beside "
                  "the Pistol on the same levels and seeds: first-try win rate, mean time of a first-try win, and shots per "
                  f"kill. A weapon passes when it wins at least as often as the Pistol and is at most {SECONDS_SLOWER:.0f} s "
                  "slower.", "",
                  "| weapon | role | levels | win | Pistol's | time (s) | Pistol's | shots per kill | Pistol's | |",
                  "|---|---|---|---:|---:|---:|---:|---:|---:|---|"]
        for row in table:
            m, p = row["mine"], row["pistol"]
            lines.append(f"| {row['weapon']} | {role(row['weapon'])} | {row['levels']} | {m['first']:.0f}% | "
                         f"{p['first']:.0f}% | {m['time']:.1f} | {p['time']:.1f} | {m['shots_per_kill']:.2f} | "
                         f"{p['shots_per_kill']:.2f} | {'ok' if row['ok'] else 'WORSE'} |")
    Path(path).write_text("\n".join(lines) + "\n")
    return by, table


COLOURS = {"novice": (220, 90, 40), "casual": (32, 110, 200), "expert": (60, 150, 60)}


def write_plot(by, table, skills, levels, path):
    c = Canvas(1000, 1000 if table else 700)
    left, right = 80, 970

    def x_of(level):
        return left + (right - left) * (level - 0.5) / levels

    def axes(top, bottom, label, ticks, y_of, level_axis=True):
        c.line(left, bottom, right, bottom, (60, 60, 60))
        c.line(left, top, left, bottom, (60, 60, 60))
        for value in ticks:
            y = y_of(value)
            c.line(left - 4, y, right, y, (225, 225, 225))
            c.text(left - 8 - Canvas.text_width(str(value)), y - 7, str(value))
        c.text(left, top - 24, label)
        if level_axis:
            for level in range(1, levels + 1):
                if level == 1 or level % 5 == 0:
                    c.text(x_of(level) - Canvas.text_width(str(level)) / 2, bottom + 8, str(level))
            c.text(right - Canvas.text_width("level"), bottom + 26, "level")

    def polyline(points, colour, width, dashed=False):
        for i, ((x0, y0), (x1, y1)) in enumerate(zip(points, points[1:])):
            if dashed:
                for k in range(0, 10, 2):
                    a, b = k / 10, (k + 1) / 10
                    c.line(x0 + (x1 - x0) * a, y0 + (y1 - y0) * a, x0 + (x1 - x0) * b, y0 + (y1 - y0) * b, colour, width)
            else:
                c.line(x0, y0, x1, y1, colour, width)

    # Win rates by level: first try solid, with a continue dashed, the target in grey.
    top, bottom = 90, 400

    def win_y(value):
        return bottom - (bottom - top) * value / 100

    axes(top, bottom, "win rate %: first try (solid), with a continue (dashed), target (grey)", [0, 25, 50, 75, 100], win_y)
    polyline([(x_of(lv), win_y(TARGET_FIRST_TRY[lv - 1])) for lv in range(1, levels + 1)], (150, 150, 150), 5)
    for i, skill in enumerate(skills):
        colour = COLOURS.get(skill, (120, 120, 120))
        first = [(x_of(lv), win_y(by[skill][lv]["first"])) for lv in range(1, levels + 1) if lv in by[skill]]
        again = [(x_of(lv), win_y(by[skill][lv]["continue"])) for lv in range(1, levels + 1) if lv in by[skill]]
        polyline(again, colour, 2, dashed=True)
        polyline(first, colour, 3)
        for x, y in first:
            c.rect(x - 3, y - 3, x + 3, y + 3, colour)
        lx, ly = left + 140 * i, 12
        c.rect(lx, ly + 4, lx + 20, ly + 8, colour)
        c.text(lx + 28, ly, skill)

    # The casual bot's mean time of a first-try win by level.
    top, bottom = 470, 650
    times = {lv: s["time"] for lv, s in by.get("casual", {}).items()}
    ceiling = max(70, int(max(times.values(), default=0) // 10 + 1) * 10)

    def time_y(value):
        return bottom - (bottom - top) * value / ceiling

    axes(top, bottom, "casual: mean time of a first-try win, s", list(range(0, ceiling + 1, 20)), time_y)
    half = (right - left) / levels * 0.35
    for lv, t in times.items():
        if t > 0:
            c.rect(x_of(lv) - half, time_y(t), x_of(lv) + half, bottom - 1, COLOURS["casual"])

    if table:
        # Each weapon's first-try win rate beside the Pistol's on the same levels.
        top, bottom = 760, 940
        def bar_y(value):
            return bottom - (bottom - top) * value / 100

        axes(top, bottom, "casual, per weapon over its levels: win rate % (weapon, then pistol in grey)", [0, 50, 100], bar_y,
             level_axis=False)
        slot = (right - left) / len(table)
        for i, row in enumerate(table):
            x = left + slot * i + slot * 0.2
            w = slot * 0.28
            c.rect(x, bar_y(row["mine"]["first"]), x + w, bottom - 1, COLOURS["casual"] if row["ok"] else (200, 40, 40))
            c.rect(x + w + 2, bar_y(row["pistol"]["first"]), x + 2 * w + 2, bottom - 1, (170, 170, 170))
            name = row["weapon"].lower()
            c.text(left + slot * i + (slot - Canvas.text_width(name)) / 2, bottom + 8, name)
    c.write_png(path)


def run_all(binary, jobs, parallel):
    results = []
    with tempfile.TemporaryDirectory(prefix="railshot-balance-") as data_root:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, parallel)) as pool:
            futures = [pool.submit(play, binary, *job, data_root) for job in jobs]
            progress(0, len(jobs))
            for i, future in enumerate(concurrent.futures.as_completed(futures), 1):
                results.append(future.result())
                progress(i, len(jobs))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=4, help="seeds per level and skill for the curve")
    parser.add_argument("--skills", default=",".join(SKILLS), help="comma-separated bot skills")
    parser.add_argument("--levels", type=int, default=0, help="play the first N levels (default: all of them)")
    parser.add_argument("--weapons", default="all", help="comma-separated catalogue names for the weapon table, all, or none")
    parser.add_argument("--weapon-seeds", type=int, default=3, help="seeds per level for the weapon table")
    parser.add_argument("--jobs", type=int, default=3, help="railshot processes at a time")
    parser.add_argument("--binary", default=str(ROOT / "build" / "railshot"))
    parser.add_argument("--out", default=str(ROOT / "docs"))
    args = parser.parse_args()

    skills = args.skills.split(",")
    unknown = [s for s in skills if s not in SKILLS]
    if unknown:
        parser.error(f"--skills: unknown skill {', '.join(unknown)} (there are {', '.join(SKILLS)})")
    levels = min(args.levels or len(LEVELS), len(LEVELS))
    weapons = [] if args.weapons == "none" else catalogue() if args.weapons == "all" else args.weapons.split(",")
    missing = [w for w in weapons if w not in catalogue()]
    if missing:
        parser.error(f"--weapons: no weapon {', '.join(missing)} in the catalogue ({', '.join(catalogue())})")
    jobs = [(lv, in_hand(lv), s, skill) for skill in skills for lv in range(1, levels + 1) for s in range(1, args.seeds + 1)]
    trial_jobs = set()
    for weapon in weapons:
        for lv in weapon_levels(weapon, levels):
            for s in range(1, args.weapon_seeds + 1):
                trial_jobs.add((lv, weapon, s, "casual"))
                trial_jobs.add((lv, "Pistol", s, "casual"))
    results = run_all(args.binary, jobs + sorted(trial_jobs - set(jobs)), args.jobs)
    curve = [r for r in results if (r["level"], r["weapon"], r["seed"], r["skill"]) in set(jobs)]
    trials = [r for r in results if (r["level"], r["weapon"], r["seed"], r["skill"]) in trial_jobs]
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    by, table = write_report(curve, trials, skills, levels, args.seeds, args.weapon_seeds, out / "balance.md")
    write_plot(by, table, skills, levels, out / "balance.png")
    for skill in skills:
        print(f"{skill}: first try " + " ".join(f"{lv}:{by[skill][lv]['first']:.0f}" for lv in sorted(by[skill])))
        print(f"{' ' * len(skill)}  continue  " + " ".join(f"{lv}:{by[skill][lv]['continue']:.0f}" for lv in sorted(by[skill])))
    for row in table:
        m, p = row["mine"], row["pistol"]
        print(f"{row['weapon']:>9} levels {row['levels']}: win {m['first']:.0f}% (Pistol {p['first']:.0f}%), "
              f"time {m['time']:.1f} s (Pistol {p['time']:.1f} s), shots per kill {m['shots_per_kill']:.2f} "
              f"(Pistol {p['shots_per_kill']:.2f}) {'ok' if row['ok'] else 'WORSE'}")
    print(f"wrote {out / 'balance.md'} and {out / 'balance.png'}")


if __name__ == "__main__":
    main()
