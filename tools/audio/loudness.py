"""How loud the game's sound files play, measured as the player hears them.

Scores are rendered offline through FluidSynth (libfluidsynth, the synthesizer the mixer plays
them with) and the General MIDI sound font the game looks for first, at the gain the mixer uses
at full music volume; effects are read from their WAV files. Loudness here is the mean square
of every sample over the whole file (both channels), in dB of full scale: the figure the game's
mixer test measures too.
"""
import array
import ctypes
import ctypes.util
import math
import struct
import wave

SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
RATE = 44100
MIXER_GAIN = 1.0  # FluidSynth's gain at the mixer's full music volume


def db(mean_square):
    return 10 * math.log10(max(mean_square, 1e-12))


def _synth_library():
    name = ctypes.util.find_library("fluidsynth")
    if not name:
        raise SystemExit("libfluidsynth is not installed (apt-get install libfluidsynth3)")
    fs = ctypes.CDLL(name)
    p, i, d, s = ctypes.c_void_p, ctypes.c_int, ctypes.c_double, ctypes.c_char_p
    for fn, res, args in [("new_fluid_settings", p, []), ("new_fluid_synth", p, [p]),
                          ("new_fluid_player", p, [p]), ("fluid_settings_setnum", i, [p, s, d]),
                          ("fluid_synth_sfload", i, [p, s, i]), ("fluid_player_add", i, [p, s]),
                          ("fluid_player_play", i, [p]), ("fluid_player_get_status", i, [p]),
                          ("fluid_synth_write_float", i, [p, i, p, i, i, p, i, i]),
                          ("delete_fluid_player", None, [p]), ("delete_fluid_synth", None, [p]),
                          ("delete_fluid_settings", None, [p])]:
        getattr(fs, fn).restype = res
        getattr(fs, fn).argtypes = args
    return fs


def score(path, font=SOUND_FONT):
    """(loudness dBFS, peak dBFS) of one pass of a MIDI score through the sound font."""
    fs = _synth_library()
    settings = fs.new_fluid_settings()
    fs.fluid_settings_setnum(settings, b"synth.sample-rate", float(RATE))
    fs.fluid_settings_setnum(settings, b"synth.gain", MIXER_GAIN)
    synth = fs.new_fluid_synth(settings)
    if fs.fluid_synth_sfload(synth, font.encode(), 1) < 0:
        raise SystemExit(f"cannot load the sound font {font}")
    player = fs.new_fluid_player(synth)
    fs.fluid_player_add(player, path.encode())
    fs.fluid_player_play(player)
    frames = 4096
    buf = (ctypes.c_float * (2 * frames))()
    total, count, peak = 0.0, 0, 0.0
    while fs.fluid_player_get_status(player) == 1:  # playing
        fs.fluid_synth_write_float(synth, frames, buf, 0, 2, buf, 1, 2)
        block = array.array("f", bytes(buf))
        total += sum(x * x for x in block)
        count += len(block)
        peak = max(peak, max(block), -min(block))
    fs.delete_fluid_player(player)
    fs.delete_fluid_synth(synth)
    fs.delete_fluid_settings(settings)
    return db(total / max(1, count)), 20 * math.log10(max(peak, 1e-6))


def effect(path):
    """(loudness dBFS, peak dBFS) of a 16-bit WAV file."""
    with wave.open(path, "rb") as w:
        raw = w.readframes(w.getnframes())
    s = struct.unpack(f"<{len(raw) // 2}h", raw)
    peak = max(abs(v) for v in s) / 32768
    return db(sum((v / 32768) ** 2 for v in s) / max(1, len(s))), 20 * math.log10(max(peak, 1e-6))
