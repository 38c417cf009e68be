#!/usr/bin/env python3
"""Synthesises the test car's sounds and radio station pictures (no recordings involved).

    python3 tools/sounds/make_sounds.py [--data DIR]

Writes 16-bit mono WAV files at 22050 Hz into DIR/sounds/testcar/ and 128x64 PNG station
pictures into DIR/ui/radio/ (DIR defaults to data/ next to this tree). The output is the same on
every run: noise comes from a seeded generator, and the pictures are drawn by ImageMagick
without time stamps.
"""

import argparse
import math
import os
import random
import struct
import subprocess
import wave

RATE = 22050
TAU = 2.0 * math.pi


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.89 / peak if peak > 0.89 else 1.0  # headroom, never clipped
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def lowpass_circular(x, alpha):
    """One-pole low-pass run twice round the buffer, so the result loops without a seam."""
    y = 0.0
    out = [0.0] * len(x)
    for _ in range(2):
        for i, v in enumerate(x):
            y += alpha * (v - y)
            out[i] = y
    return out


def engine_loop(seconds=2.0, firing=30.0):
    # Four cylinders at 900 rpm fire 30 times a second; every part repeats within the loop.
    rnd = random.Random(1)
    n = int(RATE * seconds)
    noise = lowpass_circular([rnd.uniform(-1, 1) for _ in range(n)], 0.08)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(math.sin(TAU * firing * k * t + k * 0.7) / k ** 1.3 for k in range(1, 9))
        pulse = 0.5 + 0.5 * math.cos(TAU * firing * t)
        s += 1.6 * noise[i] * pulse ** 3
        s *= 0.85 + 0.15 * math.sin(TAU * 0.5 * t)  # a slow sway, whole periods per loop
        out.append(s)
    return out


def throttle(seconds=2.5):
    # A blip: the firing rate climbs from 30 to 95 Hz in 0.6 s and settles back.
    rnd = random.Random(2)
    n = int(RATE * seconds)
    noise = lowpass_circular([rnd.uniform(-1, 1) for _ in range(n)], 0.2)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        if t < 0.6:
            f = 30 + 65 * math.sin(0.5 * math.pi * t / 0.6)
        else:
            f = 35 + 60 * math.exp(-(t - 0.6) / 0.5)
        phase += TAU * f / RATE
        s = sum(math.sin(k * phase) / k for k in range(1, 7)) + 0.8 * noise[i] * (f / 95)
        env = min(1.0, t / 0.04) * min(1.0, (seconds - t) / 0.3)
        out.append(s * env)
    return out


def click(seconds, tone, decay, seed):
    rnd = random.Random(seed)
    out = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        env = math.exp(-t / decay)
        out.append(env * (0.7 * math.sin(TAU * tone * t) + 0.5 * rnd.uniform(-1, 1) * math.exp(-t / (decay / 3))))
    return out


def note(freq, t, shape):
    if shape == "square":
        return 0.6 if math.sin(TAU * freq * t) >= 0 else -0.6
    if shape == "soft":
        return math.sin(TAU * freq * t + 0.3 * math.sin(TAU * 5.0 * t))  # vibrato
    return math.sin(TAU * freq * t)


def song(melody, beat, shape, seconds=4.0, bass=None, drums=False, seed=3):
    """melody: semitones above A3 per beat (None rests); bass the same per two beats."""
    rnd = random.Random(seed)
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        b = int(t / beat)
        tb = t - b * beat
        s = 0.0
        m = melody[b % len(melody)]
        if m is not None:
            env = min(1.0, tb / 0.01) * math.exp(-tb / (beat * 0.8))
            s += 0.5 * env * note(220.0 * 2 ** (m / 12), t, shape)
        if bass:
            k = bass[(b // 2) % len(bass)]
            s += 0.35 * note(55.0 * 2 ** (k / 12), t, "sine")
        if drums:
            if b % 2 == 0:
                s += 0.8 * math.exp(-tb / 0.08) * math.sin(TAU * (50 + 90 * math.exp(-tb / 0.03)) * tb)
            else:
                s += 0.3 * math.exp(-tb / 0.04) * rnd.uniform(-1, 1)
        fade = min(1.0, t / 0.05) * min(1.0, (seconds - t) / 0.2)
        out.append(s * fade)
    return out


STATIONS = [
    # file stem, name on the picture, gradient colours
    ("off", "RADIO OFF", "#202020", "#000000"),
    ("station1", "Sunny FM", "#ff9a1f", "#ffd23f"),
    ("station2", "Night Jazz", "#1b1f5e", "#5a2a82"),
    ("station3", "Retro Beat", "#0f7a5a", "#2ec4b6"),
]


def station_picture(path, label, top, bottom, font):
    cmd = ["convert", "-size", "128x64", "gradient:%s-%s" % (top, bottom),
           "-fill", "none", "-stroke", "#ffffff40", "-strokewidth", "2"]
    for x in range(-64, 128, 16):  # diagonal stripes
        cmd += ["-draw", "line %d,64 %d,0" % (x, x + 64)]
    cmd += ["-stroke", "none", "-fill", "white", "-pointsize", "16"]
    if font:
        cmd += ["-font", font]
    cmd += ["-gravity", "center", "-annotate", "+0+0", label,
            "-strip", "-define", "png:exclude-chunks=date,time", "PNG24:" + path]
    subprocess.run(cmd, check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    args = parser.parse_args()
    sounds = os.path.join(args.data, "sounds", "testcar")
    pictures = os.path.join(args.data, "ui", "radio")
    os.makedirs(sounds, exist_ok=True)
    os.makedirs(pictures, exist_ok=True)

    write_wav(os.path.join(sounds, "engine_loop.wav"), engine_loop())
    write_wav(os.path.join(sounds, "throttle.wav"), throttle())
    write_wav(os.path.join(sounds, "click_on.wav"), click(0.06, 2200, 0.008, 4))
    write_wav(os.path.join(sounds, "click_off.wav"), click(0.05, 1500, 0.006, 5))
    # Major arpeggios, a slow minor walk with vibrato, and a bass-and-drums groove.
    write_wav(os.path.join(sounds, "station1.wav"),
              song([0, 4, 7, 12, 7, 4, 0, None, 5, 9, 12, 17, 12, 9, 5, None], 0.25, "square"))
    write_wav(os.path.join(sounds, "station2.wav"),
              song([0, 3, 7, 10, 8, 7, 3, None], 0.5, "soft", bass=[0, -4, -2, -5]))
    write_wav(os.path.join(sounds, "station3.wav"),
              song([12, None, 15, 12, None, 10, 7, None], 0.25, "sine", bass=[0, 0, 3, 5], drums=True))

    font = os.path.join(args.data, "fonts", "DejaVuSans.ttf")
    for stem, label, top, bottom in STATIONS:
        station_picture(os.path.join(pictures, stem + ".png"), label, top, bottom, font if os.path.exists(font) else None)


if __name__ == "__main__":
    main()
