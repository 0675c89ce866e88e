#!/usr/bin/env python3
"""Checks the game's sound files as a player would hear them, from the files themselves:

- every score in audio/music/ is at least a minute long and loops cleanly: it ends on a bar
  line, every note it starts ends by then, and no two themes share a tempo and a lead sound;
- every effect in audio/sfx/ is a short 16-bit mono WAV that peaks at most -1 dBFS (so the
  mix has room) and sounds unlike every other: they differ in length, brightness (zero crossings) or loudness shape.

    python3 tools/audio/check_audio.py [CONTENT_DIR]

Exit 0 when all holds; else 1 with one line per problem.
"""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scene_json import CONTENT  # noqa: E402


def vlq(data, i):
    n = 0
    while True:
        b = data[i]
        i += 1
        n = (n << 7) | (b & 0x7F)
        if not b & 0x80:
            return n, i


def read_midi(path):
    """(ticks per quarter, tempo in us, beats per bar, end tick, problems, lead program)."""
    data = open(path, "rb").read()
    problems = []
    if data[:4] != b"MThd":
        return None, [f"{path}: not a MIDI file"]
    _, fmt, ntracks, tpq = struct.unpack(">IHHH", data[4:14])
    i = 14
    tempo, beats, end, lead = 500000, 4, 0, None
    for _ in range(ntracks):
        assert data[i:i + 4] == b"MTrk"
        length = struct.unpack(">I", data[i + 4:i + 8])[0]
        j, stop, tick, running = i + 8, i + 8 + length, 0, 0
        sounding = {}
        while j < stop:
            delta, j = vlq(data, j)
            tick += delta
            status = data[j]
            if status == 0xFF:
                kind, n = data[j + 1], 0
                n, k = vlq(data, j + 2)
                body = data[k:k + n]
                if kind == 0x51:
                    tempo = int.from_bytes(body, "big")
                elif kind == 0x58:
                    beats = body[0]
                elif kind == 0x2F:
                    end = max(end, tick)
                    if sounding:
                        problems.append(f"{path}: {len(sounding)} notes still sound at its end")
                j = k + n
                continue
            if status & 0x80:
                running = status
                j += 1
            kind, ch = running & 0xF0, running & 0x0F
            size = 1 if kind in (0xC0, 0xD0) else 2
            args = data[j:j + size]
            j += size
            if kind == 0xC0 and ch == 0 and lead is None:
                lead = args[0]
            if kind == 0x90 and args[1] > 0:
                sounding[(ch, args[0])] = tick
            elif kind == 0x80 or (kind == 0x90 and args[1] == 0):
                sounding.pop((ch, args[0]), None)
        i = stop
    return (tpq, tempo, beats, end, lead), problems


def check_music(folder):
    problems, seen = [], {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".mid"):
            continue
        path = os.path.join(folder, name)
        info, p = read_midi(path)
        problems += p
        if not info:
            continue
        tpq, tempo, beats, end, lead = info
        seconds = end / tpq * tempo / 1e6
        if seconds < 60:
            problems.append(f"{name}: {seconds:.1f} s, shorter than a minute")
        if end % (tpq * beats):
            problems.append(f"{name}: ends {end % (tpq * beats)} ticks past a bar line")
        key = (round(60e6 / tempo), lead)
        if key in seen:
            problems.append(f"{name}: same tempo and lead sound as {seen[key]}")
        seen[key] = name
    if len(seen) < 5:
        problems.append(f"{folder}: {len(seen)} themes, want the menu's and four restaurants'")
    return problems


def features(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            return None
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    s = [v / 32768 for v in struct.unpack(f"<{len(raw) // 2}h", raw)]
    peak = max(abs(v) for v in s)
    crossings = sum(1 for a, b in zip(s, s[1:]) if (a < 0) != (b < 0)) / (len(s) / rate)
    parts = 8
    env = []
    for k in range(parts):
        seg = s[k * len(s) // parts:(k + 1) * len(s) // parts]
        env.append(math.sqrt(sum(v * v for v in seg) / max(1, len(seg))))
    norm = math.sqrt(sum(e * e for e in env)) or 1
    return len(s) / rate, crossings, [e / norm for e in env], peak


def check_effects(folder):
    problems, feats = [], {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".wav"):
            continue
        f = features(os.path.join(folder, name))
        if not f:
            problems.append(f"{name}: not 16-bit mono")
            continue
        if f[3] > 10 ** (-1 / 20):
            problems.append(f"{name}: peaks at {20 * math.log10(f[3]):.2f} dBFS, above -1")
        if f[0] > 4:
            problems.append(f"{name}: {f[0]:.1f} s is long for an effect")
        feats[name] = f
    names = sorted(feats)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            fa, fb = feats[a], feats[b]
            longer = max(fa[0], fb[0]) / min(fa[0], fb[0])
            brighter = max(fa[1], fb[1]) / max(1.0, min(fa[1], fb[1]))
            shape = sum(x * y for x, y in zip(fa[2], fb[2]))
            if longer < 1.15 and brighter < 1.3 and shape > 0.97:
                problems.append(f"{a} and {b} sound alike (length x{longer:.2f}, "
                                f"brightness x{brighter:.2f}, shape {shape:.2f})")
    return problems


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else CONTENT
    problems = check_music(os.path.join(content, "audio", "music"))
    problems += check_effects(os.path.join(content, "audio", "sfx"))
    for p in problems:
        print(p)
    if not problems:
        print("the scores loop and last a minute; every effect sounds unlike the others")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
