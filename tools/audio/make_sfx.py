#!/usr/bin/env python3
"""Writes the game's sound effects: content/audio/sfx/*.wav, synthesized from the settings in
content/audio/sfx.json in the manner of sfxr (one oscillator a voice, with pitch slide,
vibrato, arpeggio, an attack-sustain-punch-decay envelope and one-pole filters). The noise
comes from a seeded random source, so a run writes the same bytes every time. Also writes
audio/sfx/files.txt, which names the files written (WAV files cannot carry the generated-file
marker).

Every effect is loudness-normalised: its loudest tenth of a second plays at LOUDNESS dBFS (mean
square), moved by the effect's own "level" (dB, default 0) where the designer wants one to sit
under the rest, and no sample of it goes above PEAK dBFS (a louder one is turned down to that).

    python3 tools/audio/make_sfx.py [--out CONTENT_DIR] [--list]
"""
import hashlib
import io
import json
import math
import os
import random
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scene_json import CONTENT, output_folder, write_text  # noqa: E402

TOOL = "tools/audio/make_sfx.py"
SETTINGS = "audio/sfx.json"
LOUDNESS = -12.0  # dBFS, mean square over an effect's loudest tenth of a second
PEAK = -1.0  # dBFS: no effect's sample goes above this
WAVES = ("square", "saw", "triangle", "sine", "noise")
KEYS = {"at", "wave", "freq", "slide", "slideAccel", "limit", "vibrato", "vibratoHz", "arp",
        "arpAt", "duty", "dutySlide", "attack", "sustain", "punch", "decay", "lowpass",
        "highpass", "repeat", "gain"}


class SettingsError(Exception):
    pass


def load_settings(path):
    with open(path, encoding="utf-8") as f:
        lines = [ln for ln in f.read().split("\n") if not ln.lstrip().startswith("//")]
    try:
        data = json.loads("\n".join(lines))
    except json.JSONDecodeError as e:
        raise SettingsError(f"{SETTINGS}: not JSON: {e}")
    for i, eff in enumerate(data.get("effects", [])):
        where = f"{SETTINGS}: effects[{i}] ({eff.get('name', '?')})"
        if not eff.get("name") or not eff.get("voices"):
            raise SettingsError(f"{where}: needs a name and voices")
        if not isinstance(eff.get("level", 0), (int, float)) or not -30 <= eff.get("level", 0) <= 0:
            raise SettingsError(f"{where}: level must be a number of dB from -30 to 0")
        for j, v in enumerate(eff["voices"]):
            unknown = set(v) - KEYS
            if unknown:
                raise SettingsError(f"{where}: voices[{j}]: unknown field {sorted(unknown)[0]}")
            if v.get("wave") not in WAVES:
                raise SettingsError(f"{where}: voices[{j}]: wave must be one of {WAVES}")
            if not v.get("freq", 0) > 0:
                raise SettingsError(f"{where}: voices[{j}]: freq must be above 0")
    return data


def voice(v, rate, rng):
    """The samples (floats, -1..1 before gain) of one voice."""
    attack, sustain, decay = v.get("attack", 0.0), v.get("sustain", 0.1), v.get("decay", 0.1)
    punch = v.get("punch", 0.0)
    total = int((attack + sustain + decay) * rate)
    base = v["freq"]
    slide, accel = v.get("slide", 0.0), v.get("slideAccel", 0.0)
    limit = v.get("limit", 0.0)
    vib, vib_hz = v.get("vibrato", 0.0), v.get("vibratoHz", 0.0)
    arp, arp_at = v.get("arp", 1.0), v.get("arpAt", 0.0)
    duty, duty_slide = v.get("duty", 0.5), v.get("dutySlide", 0.0)
    repeat = v.get("repeat", 0.0)
    wave_kind = v["wave"]
    lp = v.get("lowpass", 0.0)
    hp = v.get("highpass", 0.0)
    lp_a = 1 - math.exp(-2 * math.pi * lp / rate) if lp else 1.0
    hp_a = math.exp(-2 * math.pi * hp / rate) if hp else 0.0
    noise = [rng.uniform(-1, 1) for _ in range(32)]
    phase = 0.0
    lp_y = 0.0
    hp_x = hp_y = 0.0
    out = []
    for n in range(total):
        t = n / rate
        tp = t % repeat if repeat else t  # the pitch starts over each repeat
        f = base * 2 ** (slide * tp + 0.5 * accel * tp * tp)
        if arp != 1.0 and arp_at and tp >= arp_at:
            f *= arp
        if vib:
            f *= 1 + vib * math.sin(2 * math.pi * vib_hz * t)
        if limit and f < limit:
            break
        phase += f / rate
        if phase >= 1:
            phase -= int(phase)
            if wave_kind == "noise":
                noise = [rng.uniform(-1, 1) for _ in range(32)]
        if wave_kind == "square":
            d = min(0.95, max(0.05, duty + duty_slide * t))
            s = 1.0 if phase < d else -1.0
        elif wave_kind == "saw":
            s = 2 * phase - 1
        elif wave_kind == "triangle":
            s = 4 * phase - 1 if phase < 0.5 else 3 - 4 * phase
        elif wave_kind == "sine":
            s = math.sin(2 * math.pi * phase)
        else:
            s = noise[int(phase * 32) % 32]
        # Envelope: rise, hold (starting above full by the punch), fall.
        if t < attack:
            env = t / attack
        elif t < attack + sustain:
            env = 1 + punch * (1 - (t - attack) / sustain) if sustain else 1
        else:
            env = max(0.0, 1 - (t - attack - sustain) / decay) if decay else 0
        lp_y += lp_a * (s - lp_y)
        s = lp_y
        if hp:
            hp_y = hp_a * (hp_y + s - hp_x)
            hp_x = s
            s = hp_y
        out.append(s * env)
    return out


def loudest(mix, rate):
    """Mean square of the loudest tenth of a second of `mix` (steps of a hundredth)."""
    window, step = max(1, rate // 10), max(1, rate // 100)
    squares = [v * v for v in mix]
    best = 0.0
    for start in range(0, max(1, len(mix) - window + 1), step):
        best = max(best, sum(squares[start:start + window]) / window)
    return best


def normalising_scale(mix, rate, loudness_db):
    """The factor that brings `mix` to `loudness_db`, lowered so that it peaks at most PEAK."""
    peak = max((abs(s) for s in mix), default=0)
    ms = loudest(mix, rate)
    if peak <= 0 or ms <= 0:
        return 1.0
    scale = 10 ** (loudness_db / 20) / math.sqrt(ms)
    # A step of the 16-bit rounding under the ceiling.
    return min(scale, (10 ** (PEAK / 20) * 32767 - 1) / 32767 / peak)


def effect(eff, rate):
    rng = random.Random(eff.get("seed", 0))
    mix = []
    for v in eff["voices"]:
        start = int(v.get("at", 0.0) * rate)
        samples = voice(v, rate, rng)
        gain = v.get("gain", 0.5)
        if len(mix) < start + len(samples):
            mix.extend([0.0] * (start + len(samples) - len(mix)))
        for i, s in enumerate(samples):
            mix[start + i] += s * gain
    scale = normalising_scale(mix, rate, LOUDNESS + eff.get("level", 0))
    pcm = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in mix)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm)
    return buf.getvalue(), len(mix) / rate


def main():
    listing = "--list" in sys.argv
    if listing:
        sys.argv.remove("--list")
    out = output_folder(__doc__.splitlines()[0])
    try:
        settings = load_settings(os.path.join(CONTENT, SETTINGS))
    except SettingsError as e:
        print(e, file=sys.stderr)
        return 1
    rate = settings.get("sampleRate", 22050)
    lines = []
    for eff in settings["effects"]:
        data, seconds = effect(eff, rate)
        rel = f"audio/sfx/{eff['name']}.wav"
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        lines.append(f"{eff['name']}.wav {seconds:.2f}s sha256 {hashlib.sha256(data).hexdigest()}")
        if listing:
            print(f"{rel}: {seconds:.2f} s, {len(data)} bytes")
    write_text(out, "audio/sfx/files.txt", TOOL,
               "# The effects this tool writes, their length and their SHA-256.\n" +
               "\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
