"""lofivox: a small, fast, deterministic English text-to-speech engine.

    >>> import lofivox
    >>> speech = lofivox.speak("Hello, world.")
    >>> speech.sample_rate, speech.samples.dtype
    (22050, dtype('uint8'))
    >>> speech.to_wav("hello.wav")              # the bytes lofivox-cli -w writes
    >>> for piece in lofivox.stream(long_text):  # rendered as it is pulled
    ...     send(piece.samples)

Two voices: "classic" (the default, 8-bit unsigned samples) and "clear" (16-bit signed);
lofivox.voices() lists them with their presets. The same text and options give the same
samples on every run and in every thread; renderings run in parallel, the interpreter's lock
released while they render.

Errors: ValueError for a bad value (an unknown voice, a rate outside the voice's 80..450 or 80..900), OSError for a
dictionary file that cannot be read, MemoryError, TextError for a text the engine refused in
part (the rest is spoken; it is also a ValueError), lofivox.Error for the rest (playback).
What the engine left out or cut short without stopping is in the result's .warnings.

Text positions (text_start, text_end) are indices into the str given: text[start:end] is the
word. Tested by python/tests/.
"""

from __future__ import annotations

import operator
import os
import warnings as _warnings
from typing import Any, Iterator, List, Mapping, NamedTuple, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _core

__version__: str = _core.version

__all__ = [
    "SAMPLE_RATE",
    "Error",
    "Event",
    "Mark",
    "Piece",
    "Speech",
    "Stream",
    "TextError",
    "TextWarning",
    "Timing",
    "VisemeSpan",
    "Voice",
    "Word",
    "ipa",
    "phonemes",
    "speak",
    "stream",
    "voices",
]

SAMPLE_RATE: int = _core.sample_rate
"""Samples per second of all audio: 22050."""

# How a rendering ended, as the library numbers it.
_OK, _TEXT_PROBLEM, _INVALID_OPTIONS, _WRITE_FAILED, _CANCELLED, _PLAYBACK_FAILED = range(6)
# What kept the options from being made.
_BAD_VALUE, _CANNOT_READ = 1, 2

Samples = Union[npt.NDArray[np.uint8], npt.NDArray[np.int16]]
Dictionary = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]", Mapping[str, str]]


class Error(Exception):
    """A failure of the library that is no bad value: the sound device, for one."""


class TextError(Error, ValueError):
    """Part of the text was refused or cut: phoneme text the engine cannot read, SSML that is
    not well-formed, a line of phoneme text too long. The rest of the text was spoken.

    speech: the rendering of the rest, from speak(); None from stream(), phonemes() and ipa().
    """

    def __init__(self, message: str, speech: Optional[Speech] = None) -> None:
        super().__init__(message)
        self.speech = speech


class TextWarning(UserWarning):
    """Something phonemes() or ipa() left out or cut short; speak() and stream() put these in
    their result's .warnings instead."""


class Timing(NamedTuple):
    """When one phoneme entry sounds."""

    name: str  # as phoneme text writes it; "*" for an entry without a name of its own
    phoneme: int  # phoneme number
    stress: int  # 0 unstressed, 1..9
    piece: int  # which passage of the text (0-based)
    start_sample: int
    end_sample: int  # one past the entry's last sample
    start_ms: float
    end_ms: float
    word: int  # the word it belongs to (0-based), -1 for a pause
    text_start: int  # the word's place in the text given, -1 for none
    text_end: int


class Word(NamedTuple):
    """When one word of the text sounds: from its first phoneme's start to its last's end."""

    word: int  # counted from 0, as Timing.word
    text: str  # as written in the text given
    text_start: int
    text_end: int
    start_sample: int
    end_sample: int
    start_ms: float
    end_ms: float


class Mark(NamedTuple):
    """Where an SSML <mark> falls in the audio."""

    name: str
    sample: int
    ms: float


class VisemeSpan(NamedTuple):
    """A stretch of audio spoken with one mouth shape of the 15-viseme set ("sil", "PP", "FF",
    "TH", "DD", "kk", "CH", "SS", "nn", "RR", "aa", "E", "ih", "oh", "ou")."""

    viseme: str
    start_sample: int
    end_sample: int
    start_ms: float
    end_ms: float


class Event(NamedTuple):
    """Where a sentence or a word of the text starts in the audio of a stream."""

    kind: str  # "sentence" (its first word: it has a "word" event too) or "word"
    sample: int
    ms: float
    sentence: int  # sentences counted from 0
    word: int
    text_start: int
    text_end: int


class Voice(NamedTuple):
    """A voice that speak() takes by name, with the voice values it sets."""

    name: str  # "classic", "classic+croak", "clear", ...
    description: str
    engine: str  # the synthesizer: "classic" or "clear"
    speed: int  # steps per frame: larger is slower
    pitch: int  # glottal period: larger is lower
    mouth: int  # first formant factor, 128 neutral
    throat: int  # second formant factor, 128 neutral


class Piece(NamedTuple):
    """A short stretch of a stream's audio (at most a quarter of a second) with the timings,
    marks and events that start in it."""

    samples: Samples
    first_sample: int  # where it starts in the whole rendering's audio
    timings: List[Timing]
    marks: List[Mark]
    events: List[Event]


class _TextPlaces:
    """The library's byte offsets in the UTF-8 text as indices into the str."""

    __slots__ = ("_text", "_starts")

    def __init__(self, text: str) -> None:
        self._text = text
        self._starts: Optional[npt.NDArray[np.intp]] = None

    def index(self, offset: int) -> int:
        if offset < 0 or self._text.isascii():
            return offset
        if self._starts is None:
            data = np.frombuffer(self._text.encode("utf-8"), dtype=np.uint8)
            self._starts = np.flatnonzero((data & 0xC0) != 0x80)
        return int(np.searchsorted(self._starts, offset))

    def timing(self, raw: Tuple[Any, ...]) -> Timing:
        t = Timing(*raw)
        if t.text_start < 0 or self._text.isascii():
            return t
        return t._replace(text_start=self.index(t.text_start), text_end=self.index(t.text_end))

    def event(self, raw: Tuple[Any, ...]) -> Event:
        e = Event(*raw)
        if e.text_start < 0 or self._text.isascii():
            return e
        return e._replace(text_start=self.index(e.text_start), text_end=self.index(e.text_end))


def _warnings_of(ending: Tuple[Any, ...], volume: Optional[int]) -> List[str]:
    _, _, warning, notices, clipped = ending
    found = ([warning] if warning else []) + list(notices)
    if clipped > 0:
        found.append(
            f"volume {volume} is more than 8-bit samples hold: {clipped} samples were clipped"
        )
    return found


def _raise_for(ending: Tuple[Any, ...], speech: Optional[Speech] = None) -> None:
    status, error = ending[0], ending[1]
    if status in (_OK, _CANCELLED):
        return
    if status == _TEXT_PROBLEM:
        raise TextError(error, speech)
    if status == _INVALID_OPTIONS:
        raise ValueError(error)
    raise Error(error)


class Speech:
    """A finished rendering: its samples, timings and what is made from them."""

    __slots__ = ("_rendering", "_places", "_cache", "warnings")

    sample_rate: int = SAMPLE_RATE
    """Samples per second: 22050."""

    def __init__(self, rendering: _core.Rendering, text: str, warnings: List[str]) -> None:
        self._rendering = rendering
        self._places = _TextPlaces(text)
        self._cache: dict[str, Any] = {}
        self.warnings: List[str] = warnings
        """What was left out or cut short without stopping the rendering, one sentence each:
        characters the voice cannot say, a word too long for the engine, bad dictionary
        entries, a voice name read as the nearest one, clipped samples."""

    def _cached(self, name: str, make: Any) -> Any:
        if name not in self._cache:
            self._cache[name] = make()
        return self._cache[name]

    @property
    def samples(self) -> Samples:
        """The audio, mono at 22050 Hz: uint8 (silence at 128) in the classic voice, int16 in
        the clear voice. A read-only view of the rendering's own buffer."""
        return self._cached("samples", self._rendering.samples)  # type: ignore[no-any-return]

    @property
    def duration(self) -> float:
        """Seconds of audio."""
        return len(self.samples) / SAMPLE_RATE

    @property
    def phonemes(self) -> str:
        """The phoneme text that was spoken, one passage a line."""
        return "\n".join(self._rendering.phonemes())

    @property
    def timings(self) -> List[Timing]:
        """When each phoneme entry sounds, in order."""
        return self._cached(  # type: ignore[no-any-return]
            "timings", lambda: [self._places.timing(t) for t in self._rendering.timings()]
        )

    @property
    def words(self) -> List[Word]:
        """When each word of the text sounds, in order."""
        return self._cached("words", self._words)  # type: ignore[no-any-return]

    def _words(self) -> List[Word]:
        text = self._places._text
        words: List[Word] = []
        for t in self.timings:
            if t.word < 0:
                continue
            if words and words[-1].word == t.word:
                words[-1] = words[-1]._replace(end_sample=t.end_sample, end_ms=t.end_ms)
                continue
            said = text[t.text_start : t.text_end] if 0 <= t.text_start <= t.text_end else ""
            words.append(
                Word(t.word, said, t.text_start, t.text_end, t.start_sample, t.end_sample,
                     t.start_ms, t.end_ms)
            )
        return words

    @property
    def marks(self) -> List[Mark]:
        """Where the SSML marks fall."""
        return [Mark(*m) for m in self._rendering.marks()]

    @property
    def visemes(self) -> List[VisemeSpan]:
        """The mouth shapes, covering the audio from its first sample to its end."""
        return [VisemeSpan(*v) for v in self._rendering.visemes()]

    def subtitles(self, format: str = "srt") -> str:
        """Subtitles of the text as spoken: "srt" (SubRip) or "vtt" (WebVTT); cues of at most
        two lines of 42 characters and 7 s, as lofivox-cli --subtitles writes them."""
        if format not in ("srt", "vtt"):
            raise ValueError(f"subtitles are 'srt' or 'vtt', not {format!r}")
        return self._rendering.subtitles(format == "vtt")

    def to_wav(self, file: Union[str, "os.PathLike[str]", Any]) -> None:
        """Writes the WAV image (RIFF, mono, 22050 Hz) to a path or a binary file object: the
        bytes lofivox-cli -w writes for the same text and options."""
        image = self._rendering.wave()
        if hasattr(file, "write"):
            file.write(image.data)
            return
        with open(file, "wb") as out:
            out.write(image.data)

    def play(self, device: Optional[str] = None) -> None:
        """Plays the speech on an ALSA device (the default one when None) and returns once it
        has been heard; Ctrl-C stops it. lofivox.Error when it cannot be played, or when this
        build has no playback (it was built without ALSA's headers)."""
        if not _core.playback:
            raise Error(
                "this lofivox was built without playback: install libasound2-dev "
                "(Debian) and pip install it again"
            )
        status, error = self._rendering.play(device or "")
        if status not in (_OK, _CANCELLED):
            raise Error(error)

    def __len__(self) -> int:
        return len(self.samples)

    def __repr__(self) -> str:
        return (
            f"<lofivox.Speech {self.duration:.2f} s, {self.samples.dtype}, "
            f"{len(self.warnings)} warnings>"
        )


class Stream(Iterator[Piece]):
    """The pieces of a rendering, rendered as they are pulled (half a second ahead at most).
    Closing it, leaving its with-block or dropping it stops the rendering."""

    sample_rate: int = SAMPLE_RATE

    def __init__(
        self, pieces: _core.PieceStream, text: str, warnings: List[str], volume: Optional[int]
    ) -> None:
        self._pieces = pieces
        self._places = _TextPlaces(text)
        self._volume = volume
        self._ended = False
        self.warnings: List[str] = warnings
        """As Speech.warnings; complete once the stream has ended."""

    def __iter__(self) -> Stream:
        return self

    def __next__(self) -> Piece:
        if self._ended:
            raise StopIteration
        raw = self._pieces.next()
        if raw is None:
            # A close() from another thread may have ended the stream while this one waited.
            if not self._ended:
                self._end()
            raise StopIteration
        samples, first, timings, marks, events = raw
        return Piece(
            samples,
            first,
            [self._places.timing(t) for t in timings],
            [Mark(*m) for m in marks],
            [self._places.event(e) for e in events],
        )

    def _end(self) -> None:
        self._ended = True
        ending = self._pieces.ending
        if ending is None:
            raise MemoryError("out of memory while rendering")
        self.warnings.extend(_warnings_of(ending, self._volume))
        _raise_for(ending)

    @property
    def samples_rendered(self) -> int:
        """Samples rendered so far: how far the rendering has come ahead of the reader."""
        return self._pieces.samples_rendered

    def close(self) -> None:
        """Stops the rendering and drops the pieces not taken; the iteration then ends."""
        self._pieces.close()
        if not self._ended:
            self._ended = True
            ending = self._pieces.ending
            if ending is not None:
                self.warnings.extend(_warnings_of(ending, self._volume))

    def __enter__(self) -> Stream:
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()


def _dictionary_of(
    dictionary: Optional[Dictionary],
) -> Tuple[Optional[bytes], List[Tuple[str, str]]]:
    if dictionary is None:
        return None, []
    if isinstance(dictionary, (str, bytes, os.PathLike)):
        path = os.fsencode(dictionary)
        # The library opens the name up to its first NUL: refused, as open() refuses it.
        if b"\0" in path:
            raise ValueError("dictionary: embedded null byte in the file name")
        return path, []
    if isinstance(dictionary, Mapping):
        return None, list(dictionary.items())
    raise TypeError(
        "dictionary is a path or a mapping of word to phoneme text, not "
        f"{type(dictionary).__name__}"
    )


# The extension takes 64-bit values: a larger int is as far outside every range.
_WIDEST = 2**63 - 1


def _whole(value: Optional[int]) -> Optional[int]:
    if value is None:
        return None
    return max(-_WIDEST, min(_WIDEST, operator.index(value)))


def _options(
    voice: Optional[str],
    rate: Optional[int],
    pitch: Optional[int],
    volume: Optional[int],
    ssml: bool,
    phonetic: bool,
    dictionary: Optional[Dictionary],
    rules_only: bool,
) -> Tuple[_core.Options, List[str]]:
    path, entries = _dictionary_of(dictionary)
    given = (_whole(rate), _whole(pitch), _whole(volume))
    options, problem, message, errno, notices = _core.options(
        voice, given[0], given[1], given[2], bool(ssml), bool(phonetic), bool(rules_only), path,
        entries
    )
    if problem == _BAD_VALUE:
        for value, passed in zip((rate, pitch, volume), given):
            if value is not None and passed != operator.index(value):
                message = message.replace(f"not {passed}", f"not {operator.index(value)}")
        raise ValueError(message)
    if problem == _CANNOT_READ:
        raise OSError(errno, message) if errno else OSError(message)
    assert options is not None
    return options, notices


def speak(
    text: str,
    *,
    voice: Optional[str] = None,
    rate: Optional[int] = None,
    pitch: Optional[int] = None,
    volume: Optional[int] = None,
    ssml: bool = False,
    phonetic: bool = False,
    dictionary: Optional[Dictionary] = None,
    rules_only: bool = False,
) -> Speech:
    """Renders the text into speech.

    voice: a name lofivox.voices() lists ("classic", "clear", "clear+f1", ...; espeak-ng's
        names are read as the nearest, with a warning); the default voice when None.
    rate: words per minute, as lofivox-cli -s: 80..450 in the classic voice, 80..900 in the
        clear voice (without it, the speed byte's rate).
    pitch: pitch level 0..99, larger is higher (50 by default), as lofivox-cli -p.
    volume: amplitude 0..200 (100 by default), as lofivox-cli -a.
    ssml: the text is SSML markup. phonetic: the text is phoneme text, a passage a line.
    dictionary: a user dictionary file (word TAB phoneme text lines) or a mapping of word to
        phoneme text; its entries win over the built-in readings.
    rules_only: English goes to the letter rules alone (no normaliser or dictionaries).

    The values are those of lofivox-cli: the result's to_wav() writes the bytes that
    lofivox-cli -w writes with the same options.
    """
    options, notices = _options(voice, rate, pitch, volume, ssml, phonetic, dictionary,
                                rules_only)
    rendering = _core.render(text, options)
    ending = rendering.ending
    speech = Speech(rendering, text, notices + _warnings_of(ending, volume))
    _raise_for(ending, speech)
    return speech


def stream(
    text: str,
    *,
    voice: Optional[str] = None,
    rate: Optional[int] = None,
    pitch: Optional[int] = None,
    volume: Optional[int] = None,
    ssml: bool = False,
    phonetic: bool = False,
    dictionary: Optional[Dictionary] = None,
    rules_only: bool = False,
) -> Stream:
    """Renders the text piece by piece as the pieces are pulled: an iterator of Piece, each at
    most a quarter of a second of audio with its timings, marks and events. The options are
    those of speak(), checked at once; the pieces joined are speak()'s samples.

        with lofivox.stream(text) as pieces:
            for piece in pieces:
                out.write(piece.samples.tobytes())
    """
    options, notices = _options(voice, rate, pitch, volume, ssml, phonetic, dictionary,
                                rules_only)
    return Stream(_core.PieceStream(text, options), text, notices, volume)


def _phoneme_pieces(
    text: str, ssml: bool, phonetic: bool, rules_only: bool, dictionary: Optional[Dictionary]
) -> List[str]:
    options, notices = _options(None, None, None, None, ssml, phonetic, dictionary, rules_only)
    pieces, ending = _core.phoneme_pieces(text, options)
    for warning in notices + _warnings_of(ending, None):
        _warnings.warn(warning, TextWarning, stacklevel=3)
    _raise_for(ending)
    return pieces


def phonemes(
    text: str,
    *,
    ssml: bool = False,
    phonetic: bool = False,
    rules_only: bool = False,
    dictionary: Optional[Dictionary] = None,
) -> str:
    """The phoneme text speak() would say, one passage a line, without rendering; fed back with
    phonetic=True it renders the same samples. What is left out warns with TextWarning."""
    return "\n".join(_phoneme_pieces(text, ssml, phonetic, rules_only, dictionary))


def ipa(
    text: str,
    *,
    ssml: bool = False,
    phonetic: bool = False,
    rules_only: bool = False,
    dictionary: Optional[Dictionary] = None,
) -> str:
    """The phoneme text of phonemes() in the International Phonetic Alphabet, one passage a
    line, as lofivox-cli --ipa prints it."""
    pieces = _phoneme_pieces(text, ssml, phonetic, rules_only, dictionary)
    return "\n".join(_core.ipa_text(p) for p in pieces)


def voices() -> List[Voice]:
    """Every voice and preset, in the order lofivox-cli --voices lists them."""
    return [Voice(*v) for v in _core.voices()]
