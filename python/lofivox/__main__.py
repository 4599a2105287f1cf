"""python -m lofivox: speak a text, or write it to a WAV file, with lofivox-cli's options of
the same names. Tested by python/tests/test_main.py.

    python -m lofivox "Hello, world." -w hello.wav
    python -m lofivox -v clear -s 200 "Faster, in the clear voice."    # plays
    echo "From standard input." | python -m lofivox -x
"""

from __future__ import annotations

import argparse
import sys
import warnings
from typing import List, Optional

import lofivox

# Exit statuses, as lofivox-cli's.
EXIT_OK, EXIT_FAILURE, EXIT_USAGE = 0, 1, 2


def _parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(
        prog="python -m lofivox",
        description="Speaks English TEXT (the words joined with single spaces) on the sound "
        "device, or writes it to a WAV file. Without TEXT, the text is read from standard "
        "input.",
    )
    p.add_argument("text", nargs="*", metavar="TEXT")
    p.add_argument("-f", metavar="FILE", dest="file", help="read the text from FILE")
    p.add_argument("-w", metavar="FILE", dest="wav", help="write a WAV file, do not play")
    p.add_argument("-d", metavar="DEVICE", dest="device", help="play on this ALSA device")
    p.add_argument("-v", "--voice", metavar="VOICE", help="a voice that --voices lists")
    p.add_argument("-s", type=int, metavar="WPM", dest="rate", help="words per minute, 80..450 (classic) or 80..900 (clear)")
    p.add_argument("-p", type=int, metavar="N", dest="pitch", help="pitch level 0..99")
    p.add_argument("-a", type=int, metavar="N", dest="volume", help="amplitude 0..200")
    p.add_argument("-m", "--ssml", action="store_true", help="the text is SSML markup")
    p.add_argument("--phonetic", action="store_true", help="the text is phoneme text")
    p.add_argument("--rules-only", action="store_true", help="English to the letter rules alone")
    p.add_argument("--dict", metavar="FILE", help="a user dictionary: word TAB phoneme text")
    p.add_argument("-x", "--phonemes", action="store_true", help="print the phoneme text")
    p.add_argument("--ipa", action="store_true", help="print the phoneme text in IPA")
    p.add_argument("--subtitles", metavar="FILE", help="write subtitles: FILE.srt or FILE.vtt")
    p.add_argument("--voices", action="store_true", help="list the voices and exit")
    p.add_argument("--version", action="version", version=f"lofivox {lofivox.__version__}")
    return p


def _warn(message: str) -> None:
    print(f"lofivox: warning: {message}", file=sys.stderr)


def _text_of(args: argparse.Namespace) -> str:
    # Bytes that are not UTF-8 become U+FFFD, which the voice leaves out with a warning.
    if args.file is not None:
        with open(args.file, "rb") as f:
            return f.read().decode("utf-8", "replace")
    if args.text and args.text != ["-"]:
        return " ".join(args.text)
    return sys.stdin.buffer.read().decode("utf-8", "replace")


def _print_voices() -> None:
    print(f"{'voice':<16} {'engine':<8} {'speed':>5} {'pitch':>5} {'mouth':>5} {'throat':>6}  "
          "description")
    for v in lofivox.voices():
        print(f"{v.name:<16} {v.engine:<8} {v.speed:>5} {v.pitch:>5} {v.mouth:>5} {v.throat:>6}  "
              f"{v.description}")


def _run(args: argparse.Namespace) -> int:
    if args.voices:
        _print_voices()
        return EXIT_OK
    if args.subtitles is not None and not args.subtitles.lower().endswith((".srt", ".vtt")):
        raise ValueError(f"--subtitles writes FILE.srt or FILE.vtt, not '{args.subtitles}'")
    text = _text_of(args)
    kinds = dict(ssml=args.ssml, phonetic=args.phonetic, rules_only=args.rules_only,
                 dictionary=args.dict)
    audio = args.wav is not None or args.subtitles is not None
    if args.phonemes or args.ipa:
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always", lofivox.TextWarning)
            shown = lofivox.ipa(text, **kinds) if args.ipa else lofivox.phonemes(text, **kinds)
        print(shown)
        if not audio:
            for caught_warning in caught:
                _warn(str(caught_warning.message))
            return EXIT_OK
    try:
        speech = lofivox.speak(text, voice=args.voice, rate=args.rate, pitch=args.pitch,
                               volume=args.volume, **kinds)
    except lofivox.TextError as refused:
        if refused.speech is not None:
            for warning in refused.speech.warnings:
                _warn(warning)
        raise
    for warning in speech.warnings:
        _warn(warning)
    if args.subtitles is not None:
        with open(args.subtitles, "w", encoding="utf-8") as out:
            out.write(speech.subtitles("vtt" if args.subtitles.lower().endswith(".vtt")
                                       else "srt"))
    if args.wav is not None:
        speech.to_wav(args.wav)
    elif args.subtitles is None:
        speech.play(args.device)
    return EXIT_OK


def main(argv: Optional[List[str]] = None) -> int:
    args = _parser().parse_args(argv)
    try:
        return _run(args)
    except lofivox.TextError as problem:
        print(f"lofivox: {problem}", file=sys.stderr)
        return EXIT_FAILURE
    except ValueError as problem:
        print(f"lofivox: {problem}", file=sys.stderr)
        return EXIT_USAGE
    except (OSError, lofivox.Error) as problem:
        print(f"lofivox: {problem}", file=sys.stderr)
        return EXIT_FAILURE
    except KeyboardInterrupt:
        return 130


if __name__ == "__main__":
    sys.exit(main())
