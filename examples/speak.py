#!/usr/bin/env python3
"""lofivox from Python through ctypes and the shared library, nothing else: renders a text
into a WAV file, streams it piece by piece, and shows the limits of the voice values.
usage: speak.py LIBRARY OUT.wav [TEXT]   (LIBRARY: the path of liblofivox.so.0)"""
import ctypes
import sys


class Options(ctypes.Structure):
    _fields_ = [
        ("voice_name", ctypes.c_char_p),
        ("speed", ctypes.c_int),
        ("pitch", ctypes.c_int),
        ("mouth", ctypes.c_int),
        ("throat", ctypes.c_int),
        ("amplitude", ctypes.c_int),
        ("phonetic", ctypes.c_int),
        ("ssml", ctypes.c_int),
        ("rules_only", ctypes.c_int),
        ("dictionary_path", ctypes.c_char_p),
        ("dictionary_entries", ctypes.c_void_p),
        ("dictionary_entry_count", ctypes.c_size_t),
        ("collect_timings", ctypes.c_int),
    ]


class Limits(ctypes.Structure):
    _fields_ = [
        ("name", ctypes.c_char_p),
        ("minimum", ctypes.c_int),
        ("maximum", ctypes.c_int),
        ("normal", ctypes.c_int),
    ]


class Timing(ctypes.Structure):
    _fields_ = [
        ("name", ctypes.c_char_p),
        ("phoneme", ctypes.c_int),
        ("stress", ctypes.c_int),
        ("piece", ctypes.c_int),
        ("start_sample", ctypes.c_int64),
        ("end_sample", ctypes.c_int64),
        ("start_ms", ctypes.c_double),
        ("end_ms", ctypes.c_double),
        ("word", ctypes.c_int),
        ("text_start", ctypes.c_int64),
        ("text_end", ctypes.c_int64),
    ]


class Piece(ctypes.Structure):
    _fields_ = [
        ("bytes", ctypes.POINTER(ctypes.c_ubyte)),
        ("samples", ctypes.c_size_t),
        ("format", ctypes.c_int),
        ("first_sample", ctypes.c_int64),
        ("timings", ctypes.POINTER(Timing)),
        ("timing_count", ctypes.c_size_t),
        ("marks", ctypes.c_void_p),
        ("mark_count", ctypes.c_size_t),
    ]


CALLBACK = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(Piece), ctypes.c_void_p)
NUL_TERMINATED = ctypes.c_size_t(-1).value
OK, BAD_VALUE, CANCELLED = 0, 2, 5
CONTINUE, STOP = 0, 1


def load(path):
    lib = ctypes.CDLL(path)
    lib.lofivox_status_message.restype = ctypes.c_char_p
    lib.lofivox_last_error.restype = ctypes.c_char_p
    lib.lofivox_result_error.restype = ctypes.c_char_p
    lib.lofivox_result_error.argtypes = [ctypes.c_void_p]
    lib.lofivox_result_phonemes.restype = ctypes.c_char_p
    lib.lofivox_result_phonemes.argtypes = [ctypes.c_void_p, ctypes.c_size_t]
    lib.lofivox_result_wave.restype = ctypes.POINTER(ctypes.c_ubyte)
    lib.lofivox_result_wave.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_size_t)]
    lib.lofivox_result_samples.restype = ctypes.c_int64
    lib.lofivox_result_samples.argtypes = [ctypes.c_void_p]
    lib.lofivox_result_free.argtypes = [ctypes.c_void_p]
    lib.lofivox_render_wave.argtypes = [ctypes.c_char_p, ctypes.c_size_t,
                                        ctypes.POINTER(Options), ctypes.c_void_p,
                                        ctypes.POINTER(ctypes.c_void_p)]
    lib.lofivox_render_stream.argtypes = [ctypes.c_char_p, ctypes.c_size_t,
                                          ctypes.POINTER(Options), CALLBACK, ctypes.c_void_p,
                                          ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p)]
    lib.lofivox_value_limits_get.argtypes = [ctypes.c_char_p, ctypes.c_size_t,
                                             ctypes.POINTER(Limits)]
    return lib


def main():
    lib = load(sys.argv[1])
    out = sys.argv[2]
    text = (sys.argv[3] if len(sys.argv) > 3 else "Hello from Python.").encode()

    limits = Limits()
    index = 0
    while lib.lofivox_value_limits_get(b"classic", index, ctypes.byref(limits)) == OK:
        print(f"{limits.name.decode()}: {limits.minimum}..{limits.maximum}"
              f" (normal {limits.normal})")
        index += 1

    options = Options()
    lib.lofivox_options_init(ctypes.byref(options))
    options.speed = 0
    status = lib.lofivox_render_wave(text, NUL_TERMINATED, ctypes.byref(options), None, None)
    assert status == BAD_VALUE, status
    print("speed 0:", lib.lofivox_last_error().decode())

    lib.lofivox_options_init(ctypes.byref(options))
    result = ctypes.c_void_p()
    status = lib.lofivox_render_wave(text, NUL_TERMINATED, ctypes.byref(options), None,
                                     ctypes.byref(result))
    if status != OK:
        sys.exit(f"render: {lib.lofivox_status_message(status).decode()}")
    size = ctypes.c_size_t()
    image = lib.lofivox_result_wave(result, ctypes.byref(size))
    wave = ctypes.string_at(image, size.value)
    with open(out, "wb") as f:
        f.write(wave)
    print(f"{out}: {lib.lofivox_result_samples(result)} samples, phonemes:"
          f"{lib.lofivox_result_phonemes(result, 0).decode()}")
    lib.lofivox_result_free(result)

    # Streaming: the audio in short pieces; the second rendering stops after three of them.
    for stop_after in (None, 3):
        pieces = []

        def take(piece, _user):
            p = piece.contents
            names = [p.timings[i].name.decode() for i in range(p.timing_count)]
            pieces.append((ctypes.string_at(p.bytes, p.samples), names))
            return STOP if stop_after and len(pieces) == stop_after else CONTINUE

        status = lib.lofivox_render_stream(text, NUL_TERMINATED, ctypes.byref(options),
                                           CALLBACK(take), None, None, None)
        audio = b"".join(p[0] for p in pieces)
        if stop_after is None:
            assert status == OK, status
            assert audio == wave[44:], "the pieces make up the same audio"
            assert max(len(p[0]) for p in pieces) <= 5512
            print(f"streamed: {len(pieces)} pieces, first phonemes {pieces[0][1]}")
        else:
            assert status == CANCELLED and len(pieces) == stop_after, (status, len(pieces))
            print(f"stopped after {len(pieces)} pieces: "
                  f"{lib.lofivox_status_message(status).decode()}")


if __name__ == "__main__":
    main()
