"""Writes a 16-bit mono WAV as Ogg Opus through libsndfile (the library the
app decodes with), for the narration clips.

    from opus_clip import wav_to_opus
    wav_to_opus("clip.wav", "clip.ogg", OPUS_LEVEL)

libsndfile sets an Opus stream's bit rate from its compression level; with
libsndfile 1.2 it came out here at about 6 kbit/s + (1 - level) x 250
kbit/s, so 0.96 asks for about 16 kbit/s.
"""

import ctypes
import ctypes.util
import wave

_SF_FORMAT_OGG = 0x200000
_SF_FORMAT_OPUS = 0x0064
_SFM_WRITE = 0x20
_SFC_SET_COMPRESSION_LEVEL = 0x1301
_SF_TRUE = 1


class _Info(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int),
                ("channels", ctypes.c_int), ("format", ctypes.c_int),
                ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def _library():
    name = ctypes.util.find_library("sndfile") or "libsndfile.so.1"
    lib = ctypes.CDLL(name)
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(_Info)]
    lib.sf_command.restype = ctypes.c_int
    lib.sf_command.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    lib.sf_writef_short.restype = ctypes.c_int64
    lib.sf_writef_short.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
    lib.sf_close.restype = ctypes.c_int
    lib.sf_close.argtypes = [ctypes.c_void_p]
    lib.sf_strerror.restype = ctypes.c_char_p
    lib.sf_strerror.argtypes = [ctypes.c_void_p]
    return lib


_lib = None


def wav_to_opus(wav_path, out_path, level):
    """Encodes wav_path (16-bit mono at an Opus rate: 8, 12, 16, 24 or 48 kHz)."""
    global _lib
    if _lib is None:
        _lib = _library()
    with wave.open(wav_path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise RuntimeError(f"{wav_path}: expected 16-bit mono")
        rate, frames = w.getframerate(), w.getnframes()
        samples = w.readframes(frames)
    info = _Info(0, rate, 1, _SF_FORMAT_OGG | _SF_FORMAT_OPUS, 0, 0)
    handle = _lib.sf_open(out_path.encode(), _SFM_WRITE, ctypes.byref(info))
    if not handle:
        raise RuntimeError(f"libsndfile cannot write {out_path}: {_lib.sf_strerror(None).decode()}")
    try:
        wanted = ctypes.c_double(level)
        if _lib.sf_command(handle, _SFC_SET_COMPRESSION_LEVEL, ctypes.byref(wanted),
                           ctypes.sizeof(wanted)) != _SF_TRUE:
            raise RuntimeError(f"libsndfile refused compression level {level}")
        buffer = ctypes.create_string_buffer(samples, len(samples))
        written = _lib.sf_writef_short(handle, buffer, frames)
        if written != frames:
            raise RuntimeError(f"{out_path}: wrote {written} of {frames} frames: "
                               f"{_lib.sf_strerror(handle).decode()}")
    finally:
        if _lib.sf_close(handle) != 0:
            raise RuntimeError(f"libsndfile could not finish {out_path}")
