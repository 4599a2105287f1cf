"""lofivox.speak and its Speech, phonemes(), ipa(), voices(): the paths through them, their
errors as exceptions, the warnings of texts spoken in part, renderings in threads."""

import ast
import gc
import os
import pathlib
import re
import subprocess
import sys
import textwrap
import threading
import time

import numpy as np
import pytest

import lofivox
from lofivox import _core

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
SENTENCES = (REPOSITORY / "bench" / "sentences.txt").read_text().splitlines()


def test_hello_renders_at_the_sample_rate():
    speech = lofivox.speak("Hello.")
    assert (speech.sample_rate, lofivox.SAMPLE_RATE) == (22050, 22050)
    assert len(speech.samples) == len(speech) > 2000
    assert speech.duration == len(speech.samples) / 22050
    assert speech.warnings == []


@pytest.mark.parametrize("voice", lofivox.voices(), ids=lambda v: v.name)
def test_every_listed_voice_speaks_in_its_engine_s_sample_format(voice):
    speech = lofivox.speak("Every voice.", voice=voice.name)
    assert speech.samples.dtype == (np.uint8 if voice.engine == "classic" else np.int16)
    assert speech.warnings == []


def test_voices_are_listed_once_each_with_both_engines():
    found = lofivox.voices()
    names = [v.name for v in found]
    assert len(names) == len(set(names))
    assert {"classic", "clear"} <= set(names)
    assert {v.engine for v in found} == {"classic", "clear"}


def test_samples_are_a_read_only_view_of_the_wav_image_that_outlives_the_speech():
    speech = lofivox.speak("No copy of the audio.")
    image = speech._rendering.wave()
    samples = speech.samples
    assert np.shares_memory(samples, image)
    assert samples.tobytes() == bytes(image[44:])
    assert not samples.flags.writeable
    with pytest.raises(ValueError):
        samples[0] = 0
    expected = samples.tobytes()
    del speech, image
    gc.collect()
    assert samples.tobytes() == expected


def test_to_wav_takes_a_path_or_a_binary_file(tmp_path):
    speech = lofivox.speak("Either way.", voice="clear")
    speech.to_wav(tmp_path / "a.wav")
    with open(tmp_path / "b.wav", "wb") as f:
        speech.to_wav(f)
    image = (tmp_path / "a.wav").read_bytes()
    assert image == (tmp_path / "b.wav").read_bytes()
    assert image[:4] == b"RIFF" and image[8:16] == b"WAVEfmt "
    assert image[44:] == speech.samples.tobytes()


def test_words_and_timings_follow_the_text_as_given_in_str_indices():
    text = "Caf\u00e9 \u201cYes,\u201d said na\u00efve Zo\u00eb \U0001f600 twice."
    speech = lofivox.speak(text)
    words = speech.words
    assert [w.text for w in words] == [text[w.text_start : w.text_end] for w in words]
    assert [w.text for w in words][:3] == ["Caf\u00e9", "Yes", "said"]
    assert words[-1].text == "twice"
    starts = [t.start_sample for t in speech.timings]
    assert starts == sorted(starts)
    assert all(t.start_sample <= t.end_sample <= len(speech.samples) for t in speech.timings)
    assert [w.word for w in words] == sorted({t.word for t in speech.timings if t.word >= 0})


def test_marks_and_visemes():
    speech = lofivox.speak('<speak>One <mark name="two"/>two <mark name="end"/></speak>',
                           ssml=True)
    marks = speech.marks
    assert [m.name for m in marks] == ["two", "end"]
    assert 0 < marks[0].sample < marks[1].sample <= len(speech.samples)
    spans = speech.visemes
    assert spans[0].start_sample == 0 and spans[-1].end_sample == len(speech.samples)
    assert all(a.end_sample == b.start_sample for a, b in zip(spans, spans[1:]))
    assert {"sil", "nn"} <= {s.viseme for s in spans}


def test_subtitles_take_srt_or_vtt():
    speech = lofivox.speak("A cue.")
    assert speech.subtitles().startswith("1\n00:00:00,")
    assert speech.subtitles("vtt").startswith("WEBVTT\n")
    with pytest.raises(ValueError, match="'ass'"):
        speech.subtitles("ass")


@pytest.mark.parametrize("voice", ["classic", "clear"])
def test_phonemes_fed_back_as_phoneme_text_speak_the_same(voice):
    # The clear voice lets a question asked with who, what, ... fall, as the reading finds it
    # from the words; phoneme text has no words, so its questions rise: leave them out there.
    sentences = [s for s in SENTENCES if voice == "classic" or "?" not in s]
    text = " ".join(sentences[:12])
    said = lofivox.phonemes(text)
    assert "\n" in said  # several passages
    assert said == lofivox.speak(text).phonemes
    again = lofivox.speak(said, phonetic=True, voice=voice)
    assert again.samples.tobytes() == lofivox.speak(text, voice=voice).samples.tobytes()


def test_ipa():
    assert lofivox.phonemes("Hello world.") == "/HAXLOW4 WER4LD."
    assert lofivox.ipa("Hello world.") == "h\u0259\u02c8lo\u028a \u02c8w\u025dld."
    assert lofivox.ipa("/HAXLOW4", phonetic=True) == "h\u0259\u02c8lo\u028a"


def test_a_dictionary_mapping_wins_over_the_built_in_reading():
    assert lofivox.phonemes("tomato") != "TAHMAA4TOW."
    assert lofivox.phonemes("tomato", dictionary={"Tomato": "TAHMAA4TOW"}) == "TAHMAA4TOW."
    spoken = lofivox.speak("A tomato.", dictionary={"tomato": "TAHMAA4TOW"})
    assert "TAHMAA4TOW" in spoken.phonemes
    assert spoken.warnings == []


# speak()'s keywords, the exception, what its message says
BAD_CHOICES = [
    (dict(voice="nobody"), ValueError, "no voice 'nobody'"),
    (dict(voice="classic+nope"), ValueError, "no voice preset 'nope'"),
    (dict(rate=79), ValueError, "from 80 to 450, not 79"),
    (dict(rate=451), ValueError, "from 80 to 450, not 451"),
    (dict(voice="clear", rate=901), ValueError, "from 80 to 900, not 901"),
    (dict(pitch=-1), ValueError, "from 0 to 99, not -1"),
    (dict(pitch=100), ValueError, "from 0 to 99, not 100"),
    (dict(volume=201), ValueError, "amplitude must be from 0 to 200, not 201"),
    (dict(voice="clear", volume=-1), ValueError, "amplitude must be from 0 to 200, not -1"),
    (dict(ssml=True, phonetic=True), ValueError, "choose one of ssml and phonetic"),
    (dict(rate=10**30), ValueError, f"from 80 to 450, not {10**30}"),
    (dict(volume=-(10**20)), ValueError, f"from 0 to 200, not {-(10**20)}"),
    (dict(rate=1.5), TypeError, None),
    (dict(dictionary=3), TypeError, "a path or a mapping"),
    (dict(dictionary={"word": 3}), TypeError, None),
    (dict(dictionary="/no/such/file.tsv"), FileNotFoundError, "file.tsv: cannot be read"),
    (dict(dictionary=REPOSITORY), IsADirectoryError, "cannot be read"),
    (dict(dictionary=f"{REPOSITORY}/README.md\0.tsv"), ValueError, "embedded null byte"),
]


@pytest.mark.parametrize("keywords, error, message", BAD_CHOICES,
                         ids=[repr(c[0]) for c in BAD_CHOICES])
def test_bad_choices_raise_before_anything_is_rendered(keywords, error, message):
    for call in (lofivox.speak, lofivox.stream):
        with pytest.raises(error, match=message and re.escape(message)):
            call("Never said.", **keywords)


# text, speak()'s keywords, what the error says
REFUSED = [
    ("/HEH4LOW.\nAAX\n/HEH4LOW.", dict(phonetic=True),
     "phoneme text refused at character 3 ('X') of line 2"),
    ("<speak>Not closed", dict(ssml=True), "SSML line 1, column 18: no element found"),
]


@pytest.mark.parametrize("text, keywords, message", REFUSED, ids=["phonemes", "ssml"])
def test_a_refused_text_is_a_text_error_that_keeps_the_rest(text, keywords, message):
    with pytest.raises(lofivox.TextError, match=re.escape(message)) as raised:
        lofivox.speak(text, **keywords)
    assert isinstance(raised.value, ValueError) and isinstance(raised.value, lofivox.Error)
    assert raised.value.speech is not None
    if keywords.get("phonetic"):
        # Lines 1 and 3 were spoken.
        alone = lofivox.speak("/HEH4LOW.", phonetic=True).samples
        assert len(raised.value.speech.samples) == 2 * len(alone)
    else:
        # Phoneme text is only parsed when it is spoken; markup is read before.
        with pytest.raises(lofivox.TextError, match=re.escape(message)):
            lofivox.phonemes(text, **keywords)


def test_a_text_that_is_not_unicode_text_is_refused_by_python():
    with pytest.raises(UnicodeEncodeError):
        lofivox.speak("half \ud800 a pair")
    with pytest.raises(TypeError):
        lofivox.speak(b"bytes")


# text, speak()'s keywords, what the one warning says
WARNINGS = [
    ("Smile \U0001f600 \u0416.", {}, "2 characters that the voice cannot say"),
    ("say " + "k" * 400 + " now", dict(rules_only=True),
     "a word too long for the engine was cut short"),
    ("Hello.", dict(voice="en-gb"), "voice 'en-gb' is read as 'classic'"),
    ("Hello.", dict(voice="EN-US+f3"), "read as"),
    ("Two words.", dict(dictionary={"two words": "TUW"}), "not a single word"),
    ("Bang.", dict(dictionary={"bang": "!!"}), 'dictionary entry "bang": phoneme text refused'),
    ("Loud and louder.", dict(volume=200), "samples were clipped"),
]


@pytest.mark.parametrize("text, keywords, warning", WARNINGS,
                         ids=[w[2].split(":")[0] for w in WARNINGS])
def test_what_is_left_out_is_a_warning_on_the_result(text, keywords, warning):
    speech = lofivox.speak(text, **keywords)
    assert len(speech.warnings) == 1 and warning in speech.warnings[0], speech.warnings
    assert len(speech.samples) > 0
    with lofivox.stream(text, **keywords) as pieces:
        assert b"".join(p.samples.tobytes() for p in pieces) == speech.samples.tobytes()
    assert pieces.warnings == speech.warnings


def test_bad_lines_of_a_dictionary_file_are_warnings_that_name_the_line(tmp_path):
    path = tmp_path / "words.tsv"
    path.write_text("# mine\nlofivox\tLOW4FAYVAAKS\nno tab here\n")
    speech = lofivox.speak("lofivox", dictionary=path)
    assert speech.phonemes == "LOW4FAYVAAKS."
    assert speech.warnings == [f"{path}:3: no tab between the word and its phoneme text"]


def test_a_dictionary_file_s_name_need_not_be_utf8(tmp_path):
    path = os.fsencode(tmp_path) + b"/w\xe9rds.tsv"
    with open(path, "wb") as f:
        f.write(b"lofivox\tLOW4FAYVAAKS\n")
    for given in (path, os.fsdecode(path)):
        assert lofivox.phonemes("lofivox", dictionary=given) == "LOW4FAYVAAKS."


def test_phonemes_and_ipa_warn_with_text_warnings():
    with pytest.warns(lofivox.TextWarning, match="cannot say"):
        assert lofivox.phonemes("Smile \U0001f600.") == lofivox.phonemes("Smile.")
    with pytest.warns(lofivox.TextWarning, match="cut short"):
        lofivox.ipa("say " + "k" * 400, rules_only=True)


def test_out_of_memory_is_a_memory_error():
    # The rendering reserves room for the audio of the whole text first, far more than the
    # limit leaves.
    script = textwrap.dedent("""
        import resource, lofivox
        text = "word " * 2_000_000
        size = next(int(l.split()[1]) * 1024 for l in open("/proc/self/status")
                    if l.startswith("VmSize:"))
        resource.setrlimit(resource.RLIMIT_AS, (size + 200 * 2**20, resource.RLIM_INFINITY))
        try:
            lofivox.speak(text)
        except MemoryError:
            print("MemoryError")
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert (done.returncode, done.stdout) == (0, "MemoryError\n"), done.stderr


def test_renderings_in_threads_give_the_bytes_of_one_thread():
    alone = [lofivox.speak(s, voice=v).samples.tobytes() for s in SENTENCES[:8]
             for v in ("classic", "clear")]
    found = [None] * len(alone)

    def speak(index):
        found[index] = lofivox.speak(SENTENCES[index // 2],
                                     voice=("classic", "clear")[index % 2]).samples.tobytes()

    threads = [threading.Thread(target=speak, args=(i,)) for i in range(len(alone))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert found == alone


def test_version_is_the_project_s():
    project = (REPOSITORY / "CMakeLists.txt").read_text()
    assert re.search(r"project\(lofivox VERSION ([0-9.]+)", project).group(1) == \
        lofivox.__version__


def test_the_extension_s_stub_names_what_it_has():
    stub = ast.parse((pathlib.Path(lofivox.__file__).parent / "_core.pyi").read_text())
    named = set()
    for node in stub.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            named.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            named.add(node.target.id)
    assert named == {n for n in dir(_core) if not n.startswith("_")}
    assert (pathlib.Path(lofivox.__file__).parent / "py.typed").is_file()


def test_the_interpreter_runs_on_while_a_thread_renders():
    # Seen from here, a thread that holds the interpreter's lock inside the rendering cannot be
    # found there again after this one has slept: it would have to finish first. One that lets
    # the lock go is found there over and over.
    text = "\n".join(SENTENCES) * 8
    renderer = threading.Thread(target=lofivox.speak, args=(text,), kwargs=dict(voice="clear"))
    renderer.start()
    seen_rendering, most = 0, 0
    while renderer.is_alive():
        frame = sys._current_frames().get(renderer.ident)
        while frame is not None and frame.f_code.co_name != "speak":
            frame = frame.f_back
        inside = frame is not None and "_core.render(" in _line_of(frame)
        seen_rendering = seen_rendering + 1 if inside else 0
        most = max(most, seen_rendering)
        time.sleep(0.001)
    renderer.join()
    assert most >= 10


def _line_of(frame):
    import linecache

    return linecache.getline(frame.f_code.co_filename, frame.f_lineno)


def test_the_installed_package_holds_the_engine_and_its_types():
    from importlib import metadata

    installed = {str(f) for f in metadata.files("lofivox")}
    for name in ("__init__.py", "__main__.py", "_core.pyi", "py.typed"):
        assert f"lofivox/{name}" in installed
    module = pathlib.Path(_core.__file__)
    assert "site-packages" in module.parts  # installed, not built in place
    loads = subprocess.run(["ldd", str(module)], capture_output=True, text=True, check=True)
    assert "lofivox" not in loads.stdout.replace(str(module), "")
    assert str(REPOSITORY / "build") not in loads.stdout
