#!/usr/bin/env python3
"""Writes the game's music: content/audio/music/*.mid, General MIDI scores that the mixer
plays through FluidSynth and a sound font. One theme for the menu and the map, one for each
restaurant, each over a minute long and looping cleanly: every note ends inside the last bar,
the score ends exactly on the bar line and its last chord leads back to the first.

Each theme is a key, a tempo, a chord plan of four 8-bar phrases (A A' B A) and a band; the
tunes are made from a seeded random source, so a run writes the same bytes every time. The
themes are described in THEMES below. Also writes audio/music/files.txt, which names the
files written (MIDI files cannot carry the generated-file marker).

Every theme plays at one loudness, LOUDNESS dBFS (the menu's track and a kitchen's sound equally
loud): RAW_LOUDNESS is how loud each renders through the sound font with its parts at their
base volumes, and each part's channel volume is scaled to make up the difference. After
changing a theme, `--measure` renders the scores again (needs libfluidsynth) and prints the
raw figures to put in RAW_LOUDNESS and how loud the written scores play.

    python3 tools/audio/compose.py [--out CONTENT_DIR] [--list] [--measure]
"""
import hashlib
import os
import random
import struct
import sys
from typing import NamedTuple

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scene_json import output_folder, write_text  # noqa: E402

TOOL = "tools/audio/compose.py"
TPQ = 480  # ticks per quarter note

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITY = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
           "m7": (0, 3, 7, 10), "dim": (0, 3, 6), "sus4": (0, 5, 7), "6": (0, 4, 7, 9),
           "m6": (0, 3, 7, 9)}
MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
DORIAN = (0, 2, 3, 5, 7, 9, 10)


def chord(name):
    """Pitch classes of a chord name: root letter, optional # or b, quality ("Am7", "Bb")."""
    root = NOTE[name[0]]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return [(root + i) % 12 for i in QUALITY[rest]]


class Band(NamedTuple):
    lead: int       # General MIDI program of the tune
    comp: int       # of the chords
    bass: int
    pad: int        # held chords under everything (-1: none)
    drums: str      # drum pattern name ("" for none)
    comp_style: str  # "block", "arp", "offbeat", "strum", "waltz"
    bass_style: str  # "root5", "walk", "octave", "waltz", "rock"


class Theme(NamedTuple):
    name: str
    bpm: int
    beats: int       # beats per bar
    tonic: int       # pitch class of the key
    scale: tuple
    phrases: dict    # "A" and "B": 8 chord names, one a bar
    band: Band
    swing: float     # 0: straight eighths; 0.33: triplet swing
    seed: int
    lead_octave: int  # MIDI note of the tune's lowest comfortable C


THEMES = [
    # Welcoming and bright: a piano tune over strings and a bouncing bass.
    Theme("menu", 104, 4, 0, MAJOR,
          {"A": ["C", "Am", "F", "G", "C", "Am", "Dm7", "G7"],
           "B": ["F", "G", "Em", "Am", "Dm7", "G", "C", "G7"]},
          Band(lead=0, comp=48, bass=32, pad=-1, drums="pop", comp_style="block",
               bass_style="root5"), 0.0, 11, 72),
    # Sweet and light: glockenspiel and marimba, a little skip in the step.
    Theme("donut", 120, 4, 5, MAJOR,
          {"A": ["F", "Dm", "Bb", "C7", "F", "Dm", "Gm7", "C7"],
           "B": ["Bb", "C", "Am", "Dm", "Gm7", "C7", "F", "C7"]},
          Band(lead=9, comp=12, bass=33, pad=-1, drums="light", comp_style="arp",
               bass_style="octave"), 0.25, 23, 72),
    # Diner rock and roll: overdriven guitar, organ stabs, a driving bass and a backbeat.
    Theme("burger", 148, 4, 9, MINOR,
          {"A": ["Am", "Am", "G", "G", "F", "F", "E7", "E7"],
           "B": ["C", "G", "Am", "F", "C", "G", "E7", "E7"]},
          Band(lead=29, comp=17, bass=34, pad=-1, drums="rock", comp_style="offbeat",
               bass_style="rock"), 0.0, 37, 64),
    # A calm morning waltz: flute over a picked guitar.
    Theme("breakfast", 96, 3, 7, MAJOR,
          {"A": ["G", "Em", "C", "D", "G", "Em", "Am7", "D7"],
           "B": ["C", "D", "Bm", "Em", "C", "Am7", "D", "D7"]},
          Band(lead=73, comp=24, bass=32, pad=-1, drums="", comp_style="waltz",
               bass_style="waltz"), 0.0, 41, 72),
    # An evening lounge: vibraphone and electric piano, a walking bass and brushed ride.
    Theme("steak", 84, 4, 2, DORIAN,
          {"A": ["Dm7", "G7", "Cmaj7", "A7", "Dm7", "G7", "Em7", "A7"],
           "B": ["Gm7", "C7", "Fmaj7", "Bb", "Em7", "A7", "Dm7", "A7"]},
          Band(lead=11, comp=4, bass=32, pad=89, drums="jazz", comp_style="block",
               bass_style="walk"), 0.33, 53, 67),
]

# The one loudness every score plays at (dBFS, mean square over the loop, at full music volume).
# Low enough that the quietest band reaches it with its channel volumes at most 127.
LOUDNESS = -23.0
# How loud each theme renders with the base volumes of its parts (measured by --measure).
RAW_LOUDNESS = {"menu": -18.23, "donut": -26.77, "burger": -23.24, "breakfast": -22.62,
                "steak": -22.93}

FORM = ["A", "A2", "B", "A"]  # A2: the A chords with the tune varied


def form(theme):
    """The phrases of a theme: A A' B A, with B A' more until it is past a minute."""
    sections = list(FORM)
    while len(sections) * 8 * theme.beats * 60 / theme.bpm < 62:
        sections += ["B", "A2"]
    return sections


# ---------------------------------------------------------------------------------------------
# Notes and the score


class Note(NamedTuple):
    start: int   # ticks
    length: int  # ticks
    pitch: int
    velocity: int


def swung(theme, beat):
    """Ticks of a position in beats, with the off-beat eighths delayed by the swing."""
    whole = int(beat)
    frac = beat - whole
    if theme.swing and abs(frac - 0.5) < 1e-9:
        frac = 0.5 + theme.swing / 2
    return int(round((whole + frac) * TPQ))


def bar_chords(theme):
    out = []
    for section in form(theme):
        out += theme.phrases["B" if section == "B" else "A"]
    return out


def nearest(pitch_classes, target, low, high):
    """The note of one of `pitch_classes` closest to `target` within [low, high]."""
    best = None
    for p in range(low, high + 1):
        if p % 12 in pitch_classes and (best is None or abs(p - target) < abs(best - target)):
            best = p
    return best


RHYTHMS_4 = [
    [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
    [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
    [(0, 2), (2, 1), (3, 1)],
    [(0.5, 0.5), (1, 0.5), (1.5, 1), (2.5, 0.5), (3, 1)],
]
RHYTHMS_3 = [
    [(0, 1), (1, 1), (2, 1)],
    [(0, 2), (2, 1)],
    [(0, 1.5), (1.5, 0.5), (2, 1)],
    [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1)],
]
ENDING_4 = [(0, 1), (1, 1), (2, 2)]
ENDING_3 = [(0, 1), (1, 2)]


def tune(theme, rng):
    """The lead line: a two-bar motif per phrase, repeated and bent to the chords, with a
    phrase ending on the chord's root every fourth bar."""
    chords = bar_chords(theme)
    scale = [(theme.tonic + s) % 12 for s in theme.scale]
    rhythms = RHYTHMS_3 if theme.beats == 3 else RHYTHMS_4
    ending = ENDING_3 if theme.beats == 3 else ENDING_4
    low, high = theme.lead_octave - 3, theme.lead_octave + 16
    motifs = {}
    for section in ("A", "A2", "B"):
        motif = []
        for _ in range(2):
            motif.append((rng.choice(rhythms), [rng.choice((-2, -1, 1, 2, 3, -3)) for _ in range(8)]))
        motifs[section] = motif
    # The varied A keeps the rhythm of A with new steps.
    motifs["A2"] = [(motifs["A"][i][0], motifs["A2"][i][1]) for i in range(2)]
    notes = []
    pitch = theme.lead_octave + 4
    for bar, name in enumerate(chords):
        section = form(theme)[bar // 8]
        in_phrase = bar % 8
        tones = chord(name)
        if in_phrase in (3, 7):
            rhythm, steps = ending, [0] * 8
        else:
            rhythm, steps = motifs[section][in_phrase % 2]
        for i, (beat, length) in enumerate(rhythm):
            strong = beat == int(beat) and int(beat) % 2 == 0
            if i == len(rhythm) - 1 and in_phrase in (3, 7):
                pitch = nearest([tones[0]], pitch, low, high)
            elif strong or i == 0:
                pitch = nearest(tones, pitch + steps[i % len(steps)], low, high)
            else:
                idx = min(range(len(scale)), key=lambda k: abs(scale[k] - pitch % 12))
                step = steps[i % len(steps)]
                target = pitch + (2 if step > 0 else -2) * (1 if abs(step) < 3 else 2)
                pitch = nearest(scale, target, low, high) or pitch
                del idx
            start = swung(theme, bar * theme.beats + beat)
            end = swung(theme, bar * theme.beats + beat + length)
            vel = 92 if strong else 78
            notes.append(Note(start, max(1, end - start - 20), pitch, vel))
    return notes


def comping(theme):
    chords = bar_chords(theme)
    notes = []
    style = theme.band.comp_style
    for bar, name in enumerate(chords):
        tones = chord(name)
        voiced = sorted(nearest([pc], 60 + i * 4, 52, 76) for i, pc in enumerate(tones))
        b0 = bar * theme.beats
        if style == "block":
            hits = [(0, 1.5), (2, 1.5)] if theme.beats == 4 else [(0, 2.5)]
            for beat, length in hits:
                for p in voiced:
                    notes.append(Note(swung(theme, b0 + beat), int(length * TPQ) - 40, p, 62))
        elif style == "arp":
            order = voiced + [voiced[0] + 12]
            for k in range(theme.beats * 2):
                p = order[[0, 1, 2, 3, 2, 1, 0, 2][k % 8] % len(order)]
                start, end = swung(theme, b0 + k * 0.5), swung(theme, b0 + k * 0.5 + 0.5)
                notes.append(Note(start, end - start - 30, p, 58))
        elif style == "offbeat":
            for beat in (0.5, 1.5, 2.5, 3.5):
                start, end = swung(theme, b0 + beat), swung(theme, b0 + beat + 0.5)
                for p in voiced:
                    notes.append(Note(start, end - start - 60, p, 70))
        elif style == "waltz":
            # Picked: the low tone on one, the chord on two and three.
            notes.append(Note(swung(theme, b0), TPQ - 30, voiced[0], 66))
            for beat in (1, 2):
                for p in voiced[1:]:
                    notes.append(Note(swung(theme, b0 + beat), TPQ - 60, p, 54))
    return notes


def pad(theme):
    notes = []
    for bar, name in enumerate(bar_chords(theme)):
        for i, pc in enumerate(chord(name)):
            p = nearest([pc], 55 + i * 4, 48, 72)
            notes.append(Note(bar * theme.beats * TPQ, theme.beats * TPQ - 30, p, 44))
    return notes


def bassline(theme):
    chords = bar_chords(theme)
    scale = [(theme.tonic + s) % 12 for s in theme.scale]
    notes = []
    style = theme.band.bass_style
    for bar, name in enumerate(chords):
        tones = chord(name)
        nxt = chord(chords[(bar + 1) % len(chords)])  # the last bar leads to the first
        root = nearest([tones[0]], 38, 28, 50)
        fifth = nearest([tones[2]], root + 7, 28, 52)
        b0 = bar * theme.beats
        if style == "root5":
            seq = [(0, root, 1.5), (1.5, root, 0.5), (2, fifth, 1.5), (3.5, fifth, 0.5)]
        elif style == "octave":
            seq = [(k * 0.5, root + (12 if k % 2 else 0), 0.5) for k in range(8)]
        elif style == "rock":
            seq = [(k * 0.5, root if k < 6 else fifth, 0.5) for k in range(8)]
        elif style == "waltz":
            seq = [(0, root, 1), (1, fifth, 1), (2, root + 12 if root < 40 else fifth, 1)]
        else:  # walk: root, chord tone, passing tone, a step into the next root
            target = nearest([nxt[0]], root, 28, 50)
            third = nearest([tones[1]], root + 4, 28, 52)
            approach = target - 1 if target - 1 >= 28 else target + 1
            passing = nearest(scale, (third + approach) // 2, 28, 52)
            seq = [(0, root, 1), (1, third, 1), (2, passing, 1), (3, approach, 1)]
        for beat, p, length in seq:
            start = swung(theme, b0 + beat)
            end = swung(theme, b0 + beat + length)
            notes.append(Note(start, end - start - 30, p, 88 if beat == 0 else 76))
    return notes


KICK, SNARE, HAT, OPEN_HAT, RIDE, SIDE_STICK, SHAKER, TAMBOURINE = 36, 38, 42, 46, 51, 37, 70, 54
DRUMS = {
    "pop": [(0, KICK, 90), (1, SNARE, 72), (2, KICK, 84), (2.5, KICK, 70), (3, SNARE, 76)]
    + [(k * 0.5, HAT, 50) for k in range(8)],
    "light": [(0, KICK, 70), (2, SIDE_STICK, 64)] + [(k * 0.5, SHAKER, 46) for k in range(8)],
    "rock": [(0, KICK, 100), (1, SNARE, 92), (1.5, KICK, 86), (2, KICK, 96), (3, SNARE, 96)]
    + [(k * 0.5, HAT, 64) for k in range(8)] + [(3.5, OPEN_HAT, 60)],
    "jazz": [(0, RIDE, 60), (1, RIDE, 66), (1.5, RIDE, 48), (2, RIDE, 60), (3, RIDE, 66),
             (3.5, RIDE, 48), (1, 44, 54), (3, 44, 54), (0, KICK, 40)],
}


def drums(theme):
    if not theme.band.drums:
        return []
    notes = []
    bars = len(bar_chords(theme))
    for bar in range(bars):
        pattern = DRUMS[theme.band.drums]
        # A fill closes each eight-bar phrase.
        if bar % 8 == 7 and theme.band.drums in ("pop", "rock"):
            pattern = [h for h in pattern if h[0] < 2] + [(2, SNARE, 80), (2.5, SNARE, 84),
                                                          (3, SNARE, 90), (3.5, SNARE, 96)]
        for beat, p, vel in pattern:
            notes.append(Note(swung(theme, bar * theme.beats + beat), TPQ // 8, p, vel))
    if theme.band.drums == "rock":
        notes.append(Note(0, TPQ, 49, 90))  # a crash on the first beat of the loop
    return notes


# ---------------------------------------------------------------------------------------------
# The MIDI file


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(events, end_tick):
    """events: (tick, order, bytes); order puts note-offs before note-ons at the same tick."""
    data = b""
    now = 0
    for tick, _, ev in sorted(events, key=lambda e: (e[0], e[1])):
        data += vlq(tick - now) + ev
        now = tick
    data += vlq(end_tick - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def part_events(notes, channel, program, volume, pan, name):
    ev = [(0, 0, b"\xff\x03" + vlq(len(name)) + name.encode()),
          (0, 1, bytes([0xC0 | channel, program])) if channel != 9 else (0, 1, b""),
          (0, 1, bytes([0xB0 | channel, 7, volume])),
          (0, 1, bytes([0xB0 | channel, 10, pan])),
          (0, 1, bytes([0xB0 | channel, 91, 40]))]
    ev = [e for e in ev if e[2]]
    for n in notes:
        ev.append((n.start, 3, bytes([0x90 | channel, n.pitch, n.velocity])))
        ev.append((n.start + n.length, 2, bytes([0x80 | channel, n.pitch, 0])))
    return ev


def channel_volume(base, gain_db):
    """A part's MIDI channel volume (CC7) raised or lowered by `gain_db`: the synthesizer
    attenuates by 40 log10(volume / 127) dB, so volume goes as the fortieth root."""
    v = int(round(base * 10 ** (gain_db / 40)))
    assert 0 < v <= 127, (base, gain_db, v)
    return v


def song(theme, gain_db=None):
    """The score's bytes and its length in seconds; `gain_db` (default: what brings the theme
    to LOUDNESS) scales every part's volume."""
    if gain_db is None:
        gain_db = LOUDNESS - RAW_LOUDNESS[theme.name]
    rng = random.Random(theme.seed)
    bars = len(bar_chords(theme))
    end = bars * theme.beats * TPQ
    tempo = int(round(60_000_000 / theme.bpm))
    meta = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
            (0, 0, b"\xff\x58\x04" + bytes([theme.beats, 2, 24, 8])),
            (0, 0, b"\xff\x03" + vlq(len(theme.name)) + theme.name.encode())]
    b = theme.band
    parts = [("Lead", tune(theme, rng), 0, b.lead, 100, 72),
             ("Chords", comping(theme), 1, b.comp, 78, 48),
             ("Bass", bassline(theme), 2, b.bass, 96, 64)]
    if b.pad >= 0:
        parts.append(("Pad", pad(theme), 3, b.pad, 64, 80))
    if b.drums:
        parts.append(("Drums", drums(theme), 9, 0, 84, 64))
    for label, notes, *_ in parts:
        for n in notes:
            assert 0 < n.length and n.start + n.length <= end, (theme.name, label, n)
            assert 0 <= n.pitch < 128
    tracks = [track(meta, end)] + [
        track(part_events(n, ch, prog, channel_volume(vol, gain_db), pan, label), end)
        for label, n, ch, prog, vol, pan in parts]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TPQ)
    seconds = end / TPQ * 60 / theme.bpm
    return header + b"".join(tracks), seconds


def measure(out):
    """Prints each theme's raw loudness (for RAW_LOUDNESS) and how loud its written score is."""
    import tempfile
    import loudness
    for theme in THEMES:
        with tempfile.NamedTemporaryFile(suffix=".mid") as f:
            f.write(song(theme, 0)[0])
            f.flush()
            raw, _ = loudness.score(f.name)
        level, peak = loudness.score(os.path.join(out, "audio", "music", f"{theme.name}.mid"))
        print(f'"{theme.name}": {raw:.2f}   written: {level:.2f} dBFS (want {LOUDNESS}), '
              f"peak {peak:.1f} dBFS")


def main():
    listing = "--list" in sys.argv
    if listing:
        sys.argv.remove("--list")
    measuring = "--measure" in sys.argv
    if measuring:
        sys.argv.remove("--measure")
    out = output_folder(__doc__.splitlines()[0])
    lines = []
    for theme in THEMES:
        data, seconds = song(theme)
        assert seconds >= 60, (theme.name, seconds)
        rel = f"audio/music/{theme.name}.mid"
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        lines.append(f"{theme.name}.mid {seconds:.2f}s sha256 {hashlib.sha256(data).hexdigest()}")
        if listing:
            print(f"{rel}: {seconds:.1f} s, {len(data)} bytes")
    write_text(out, "audio/music/files.txt", TOOL,
               "# The scores this tool writes, their length and their SHA-256.\n" +
               "\n".join(lines) + "\n")
    if measuring:
        measure(out)


if __name__ == "__main__":
    main()
