#!/usr/bin/env python3
"""Synthesises every sound of the game into content/sounds as mono Ogg Vorbis files: the button
click, a shot per weapon family, impacts on flesh, wood and metal, a death, the slow-motion dip, the
victory and defeat stings and the music loops (one per two level themes). Nothing is recorded:
each sound is built from tones and noise here, with a fixed seed, and encoded by oggenc
(vorbis-tools) with a fixed stream serial number, so the files repeat exactly. `./dev sounds` runs it.

    tools/synth_sounds.py [OUT_DIR]"""
import array
import io
import math
import random
import subprocess
import sys
import wave
import zlib
from pathlib import Path

RATE = 22050
TAU = 2 * math.pi


def env(t, attack, decay):
    # A fast attack and an exponential tail.
    return (t / attack if t < attack else math.exp(-(t - attack) * decay)) if attack > 0 else math.exp(-t * decay)


def render(fn, seconds):
    return [fn(i / RATE) for i in range(int(RATE * seconds))]


class Noise:
    """White noise through a one-pole low-pass filter (k near 0: dark, near 1: bright)."""

    def __init__(self, k):
        self.k = k
        self.y = 0.0

    def __call__(self):
        self.y += self.k * (random.uniform(-1, 1) - self.y)
        return self.y


def click(t):
    tone = math.sin(TAU * 2200 * t) * math.exp(-t * 90)
    return 0.55 * tone + 0.25 * random.uniform(-1, 1) * math.exp(-t * 400)


def shot_gun():
    # A sharp crack and a short low thump: pistol, rifle, shotgun, minigun.
    n = Noise(0.6)
    return render(lambda t: 0.8 * n() * env(t, 0.001, 28) + 0.6 * math.sin(TAU * (110 - 60 * t) * t) * env(t, 0.002, 18), 0.4)


def shot_bow():
    # A string's twang falling in pitch: bow, crossbow, harpoon.
    def f(t):
        pitch = 180 * (1 - 0.3 * min(t, 0.3))
        return 0.5 * (math.sin(TAU * pitch * t) + 0.4 * math.sin(TAU * 2 * pitch * t)) * env(t, 0.003, 11)
    n = Noise(0.2)
    return [s + 0.15 * n() * math.exp(-i / RATE * 40) for i, s in enumerate(render(f, 0.45))]


def shot_throw():
    # A whoosh: band-limited noise that swells and fades: knife, axe, spear.
    n = Noise(0.08)
    return render(lambda t: 2.2 * n() * math.sin(math.pi * min(t / 0.32, 1)) ** 2, 0.32)


def shot_rocket():
    # A launch: a low roar with a rising hiss: bazooka.
    lo, hi = Noise(0.05), Noise(0.5)
    return render(lambda t: 2.0 * lo() * env(t, 0.01, 4) + 0.3 * hi() * env(t, 0.05, 6) + 0.4 * math.sin(TAU * 55 * t) * env(t, 0.005, 8), 0.9)


def impact_flesh():
    n = Noise(0.1)
    return render(lambda t: 1.6 * n() * env(t, 0.002, 35) + 0.5 * math.sin(TAU * 90 * t) * env(t, 0.002, 30), 0.25)


def impact_wood():
    n = Noise(0.35)
    return render(lambda t: 0.6 * n() * env(t, 0.001, 45) + 0.5 * math.sin(TAU * 320 * t) * env(t, 0.001, 40) + 0.3 * math.sin(TAU * 510 * t) * env(t, 0.001, 60), 0.3)


def impact_metal():
    # Inharmonic partials ring like struck steel.
    parts = [(820, 1.0, 9), (1340, 0.6, 12), (2210, 0.4, 16), (3170, 0.25, 22)]
    return render(lambda t: 0.35 * sum(a * math.sin(TAU * f * t) * math.exp(-t * d) for f, a, d in parts) + 0.2 * random.uniform(-1, 1) * math.exp(-t * 300), 0.8)


def death():
    # A falling groan: a voice-like tone with vibrato sliding down.
    def f(t):
        pitch = 220 * math.exp(-t * 1.2) + 70
        phase = TAU * (pitch * t + 2.5 * math.sin(TAU * 6 * t) / 6)
        return 0.4 * (math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase)) * env(t, 0.03, 2.8)
    return render(f, 0.9)


def slow_motion():
    # The time dip: a deep swoop down and back up over half a second of game time.
    def f(t):
        pitch = 60 + 140 * abs(math.cos(math.pi * t / 0.9))
        return 0.55 * math.sin(TAU * pitch * t) * math.sin(math.pi * min(t / 0.9, 1))
    return render(f, 0.9)


def note_freq(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def sting(notes, step):
    # A short arpeggio of plucked, slightly detuned tones.
    total = step * len(notes) + 0.8
    out = [0.0] * int(RATE * total)
    for k, semi in enumerate(notes):
        f = note_freq(semi)
        start = int(RATE * step * k)
        for i in range(int(RATE * 0.9)):
            if start + i >= len(out):
                break
            t = i / RATE
            out[start + i] += 0.3 * (math.sin(TAU * f * t) + 0.5 * math.sin(TAU * f * 2.005 * t)) * env(t, 0.005, 4)
    return out


def music(progression, tempo, lead_scale, seconds, seed):
    """A loop: bass on the root, a pad of the chord, an arpeggio and a soft beat. The length is a
    whole number of bars, so the end meets the start."""
    rng = random.Random(seed)
    beat = 60.0 / tempo
    bar = 4 * beat
    bars = max(len(progression), int(math.ceil(seconds / bar / len(progression))) * len(progression))
    n = int(RATE * bar * bars)
    out = array.array("f", [0.0]) * n
    snare = [rng.uniform(-1, 1) for _ in range(int(RATE * 0.2))]
    for b in range(bars):
        root, quality = progression[b % len(progression)]
        chord = [root, root + (3 if quality == "m" else 4), root + 7]
        t0 = int(RATE * bar * b)
        # Pad: the chord held through the bar, swelling in and out.
        freqs = [note_freq(c - 12) for c in chord]
        for i in range(int(RATE * bar)):
            t = i / RATE
            shape = math.sin(math.pi * t / bar)
            out[t0 + i] += 0.05 * shape * sum(math.sin(TAU * f * t) for f in freqs)
        # Bass: root on every beat.
        fb = note_freq(root - 24)
        for k in range(4):
            s = t0 + int(RATE * beat * k)
            for i in range(int(RATE * beat * 0.9)):
                t = i / RATE
                out[s + i] += 0.16 * math.sin(TAU * fb * t) * env(t, 0.005, 3.5)
        # Arpeggio in eighths, now and then a note from the lead scale.
        for k in range(8):
            semi = chord[k % 3] + (12 if k >= 4 else 0)
            if rng.random() < 0.25:
                semi = root + rng.choice(lead_scale) + 12
            f = note_freq(semi)
            s = t0 + int(RATE * beat * 0.5 * k)
            for i in range(int(RATE * beat * 0.5)):
                t = i / RATE
                out[s + i] += 0.07 * (math.sin(TAU * f * t) + 0.3 * math.sin(TAU * 2 * f * t)) * env(t, 0.004, 7)
        # Beat: a kick on 1 and 3, a brushed snare on 2 and 4.
        for k in range(4):
            s = t0 + int(RATE * beat * k)
            if k % 2 == 0:
                for i in range(int(RATE * 0.18)):
                    t = i / RATE
                    out[s + i] += 0.22 * math.sin(TAU * (50 + 80 * math.exp(-t * 30)) * t) * math.exp(-t * 18)
            else:
                for i, v in enumerate(snare):
                    out[s + i] += 0.05 * v * math.exp(-i / RATE * 25)
    return out


# Vorbis quality (oggenc's -q): 4 keeps the transients of the shots and the music's highs; a minute
# of music is about 250 KB.
QUALITY = 4


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.9 / peak)
    data = array.array("h", (int(max(-1.0, min(1.0, s * gain)) * 32767) for s in samples))
    if sys.byteorder == "big":
        data.byteswap()
    pcm = io.BytesIO()
    with wave.open(pcm, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
    serial = zlib.crc32(path.stem.encode())
    subprocess.run(["oggenc", "--quiet", "-q", str(QUALITY), "-s", str(serial), "-o", str(path), "-"],
                   input=pcm.getvalue(), check=True)


SOUNDS = {
    "click": lambda: render(click, 0.06),
    "shot_gun": shot_gun,
    "shot_bow": shot_bow,
    "shot_throw": shot_throw,
    "shot_rocket": shot_rocket,
    "impact_flesh": impact_flesh,
    "impact_wood": impact_wood,
    "impact_metal": impact_metal,
    "death": death,
    "slow_motion": slow_motion,
    # Up a major arpeggio to the octave; down a minor one.
    "victory": lambda: sting([0, 4, 7, 12, 16], 0.11),
    "defeat": lambda: sting([7, 3, 0, -5, -9], 0.2),
    # Meadow and snow: bright, in C major. Harbour and canyon: warmer, in A minor. Marsh: slow, in D minor.
    "music_open": lambda: music([(3, ""), (10, ""), (0, "m"), (8, "")], 112, [0, 2, 4, 7, 9], 62, 1),
    "music_town": lambda: music([(0, "m"), (8, ""), (3, ""), (10, "")], 96, [0, 3, 5, 7, 10], 62, 2),
    "music_marsh": lambda: music([(5, "m"), (1, ""), (8, ""), (3, "")], 76, [0, 3, 5, 7, 10], 62, 3),
}


def main():
    random.seed(7)
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "sounds"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = make()
        path = out / f"{name}.ogg"
        write(path, samples)
        print(f"wrote {path} ({len(samples) / RATE:.1f} s, {path.stat().st_size // 1024} KiB)")


if __name__ == "__main__":
    main()
