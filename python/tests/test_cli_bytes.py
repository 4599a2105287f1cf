"""Speech.to_wav writes the bytes lofivox-cli -w writes for the same text and options, in both
voices; its subtitles are lofivox-cli --subtitles's."""

import pathlib

import pytest

import lofivox

SENTENCES = (pathlib.Path(__file__).resolve().parents[2] / "bench" / "sentences.txt").read_text()
DICTIONARY = {"lofivox": "LOW4FAYVAAKS", "tomato": "TAHMAA4TOW"}

# name, text, speak()'s keywords, lofivox-cli's options (without -v and -w)
CASES = [
    ("hello", "Hello.", {}, []),
    ("normaliser", "Dr. Smith paid $42.50 on 3/4/2024 at 10:30.", {}, []),
    ("rate, pitch, volume", "Faster and higher, and louder.", dict(rate=260, pitch=70, volume=140),
     ["-s", "260", "-p", "70", "-a", "140"]),
    ("slowest, lowest, silent", "Slow and low.", dict(rate=80, pitch=0, volume=0),
     ["-s", "80", "-p", "0", "-a", "0"]),
    ("ssml", '<speak>Wait <break time="500ms"/> now. <mark name="m"/>Go.</speak>',
     dict(ssml=True), ["-m"]),
    ("phonetic", "/HEH4LOW WER4LD.\nAYNS TSWAY DRAY", dict(phonetic=True), ["--phonetic"]),
    ("rules only", "Read 42 as the letter rules do.", dict(rules_only=True), ["--rules-only"]),
    ("characters left out", "Caf\u00e9 \U0001f600 na\u00efve \u0416.", {}, []),
    ("a word cut short", "say " + "k" * 400 + " now", dict(rules_only=True), ["--rules-only"]),
    ("every sentence as one text", SENTENCES, {}, []),
]


@pytest.mark.parametrize("voice", ["classic", "clear"])
@pytest.mark.parametrize("name, text, keywords, options", CASES, ids=[c[0] for c in CASES])
def test_to_wav_writes_the_bytes_of_the_cli(cli, tmp_path, voice, name, text, keywords, options):
    ours, theirs = tmp_path / "python.wav", tmp_path / "cli.wav"
    lofivox.speak(text, voice=voice, **keywords).to_wav(ours)
    cli("-v", voice, *options, "-w", theirs, "--", text)
    assert ours.read_bytes() == theirs.read_bytes()


@pytest.mark.parametrize("voice", ["classic+croak", "en-us+f1", "clear+m1"])
def test_presets_and_espeak_names_give_the_bytes_of_the_cli(cli, tmp_path, voice):
    theirs = tmp_path / "cli.wav"
    cli("-v", voice, "-s", "200", "-w", theirs, "Presets and their values.")
    speech = lofivox.speak("Presets and their values.", voice=voice, rate=200)
    assert speech.samples.tobytes() == theirs.read_bytes()[44:]


@pytest.mark.parametrize("voice", ["classic", "clear"])
def test_a_dictionary_as_a_mapping_or_a_file_gives_the_bytes_of_the_cli(cli, tmp_path, voice):
    text = "Say lofivox, then tomato."
    path = tmp_path / "words.tsv"
    path.write_text("".join(f"{word}\t{said}\n" for word, said in DICTIONARY.items()))
    theirs = tmp_path / "cli.wav"
    cli("-v", voice, "--dict", path, "-w", theirs, text)
    for dictionary in (DICTIONARY, path, str(path)):
        ours = tmp_path / "python.wav"
        lofivox.speak(text, voice=voice, dictionary=dictionary).to_wav(ours)
        assert ours.read_bytes() == theirs.read_bytes(), dictionary
    assert lofivox.speak(text, voice=voice).samples.tobytes() != theirs.read_bytes()[44:]


@pytest.mark.parametrize("suffix", ["srt", "vtt"])
def test_subtitles_are_those_of_the_cli(cli, tmp_path, suffix):
    text = SENTENCES.replace("\n", " ")
    theirs = tmp_path / f"cli.{suffix}"
    cli("--subtitles", theirs, "-w", tmp_path / "cli.wav", text)
    assert lofivox.speak(text).subtitles(suffix) == theirs.read_text(encoding="utf-8")
