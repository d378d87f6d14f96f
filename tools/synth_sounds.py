#!/usr/bin/env python3
"""Synthesises the game's short interface sounds into content/sounds as 16-bit mono WAV files."""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100


def click(t):
    # A bright tick: a fast-decaying 2.2 kHz tone over a short burst of noise.
    tone = math.sin(2 * math.pi * 2200 * t) * math.exp(-t * 90)
    noise = random.uniform(-1, 1) * math.exp(-t * 400)
    return 0.55 * tone + 0.25 * noise


SOUNDS = {"click": (click, 0.06)}


def write(path, fn, seconds):
    frames = int(RATE * seconds)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, fn(i / RATE))) * 32767)) for i in range(frames))
        w.writeframes(data)


def main():
    random.seed(7)
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "sounds"
    out.mkdir(parents=True, exist_ok=True)
    for name, (fn, seconds) in SOUNDS.items():
        write(out / f"{name}.wav", fn, seconds)
        print(f"wrote {out / (name + '.wav')}")


if __name__ == "__main__":
    main()
