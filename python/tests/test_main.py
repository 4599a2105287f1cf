"""python -m lofivox against lofivox-cli, and Speech.play through ALSA for real: a scratch HOME
whose .asoundrc sends the default device to the file plugin (slave null), which keeps the raw
samples played; no sound card is needed."""

import os
import subprocess
import sys
import textwrap

import pytest

import lofivox
from lofivox import _core

needs_playback = pytest.mark.skipif(not _core.playback, reason="built without ALSA's headers")


def run_module(*args, home, stdin=b""):
    env = {k: v for k, v in os.environ.items() if k != "XDG_CONFIG_HOME"}
    env["HOME"] = str(home)
    return subprocess.run([sys.executable, "-m", "lofivox", *map(str, args)], env=env,
                          input=stdin, capture_output=True)


@pytest.fixture
def alsa_home(tmp_path):
    """A HOME whose default ALSA device and a device "spare" write what is played to files."""
    home = tmp_path / "home"
    home.mkdir()
    devices = (("!default", tmp_path / "default.raw"), ("spare", tmp_path / "spare.raw"))
    (home / ".asoundrc").write_text("".join(
        f'pcm.{name} {{\n  type file\n  slave.pcm "null"\n  file "{path}"\n  format "raw"\n}}\n'
        for name, path in devices))
    return home


# name, the module's arguments after -w FILE, lofivox-cli's
SAME_BYTES = [
    ("words", ["Hello", "world."], ["Hello world."]),
    ("options", ["-v", "clear", "-s", "220", "-p", "30", "-a", "150", "Quick and low."],
     ["-v", "clear", "-s", "220", "-p", "30", "-a", "150", "Quick and low."]),
    ("ssml", ["-m", "<speak>A <break time='300ms'/> pause.</speak>"],
     ["-m", "<speak>A <break time='300ms'/> pause.</speak>"]),
    ("phonetic", ["--phonetic", "/HEH4LOW."], ["--phonetic", "/HEH4LOW."]),
]


@pytest.mark.parametrize("name, ours, theirs", SAME_BYTES, ids=[c[0] for c in SAME_BYTES])
def test_the_module_writes_the_bytes_of_the_cli(cli, home, tmp_path, name, ours, theirs):
    done = run_module("-w", tmp_path / "python.wav", *ours, home=home)
    assert done.returncode == 0, done.stderr
    cli("-w", tmp_path / "cli.wav", *theirs)
    assert (tmp_path / "python.wav").read_bytes() == (tmp_path / "cli.wav").read_bytes()


def test_the_module_reads_standard_input_and_prints_phonemes(cli, home, tmp_path):
    done = run_module("-x", home=home, stdin="Hello world.\n".encode())
    assert (done.returncode, done.stdout) == (0, cli("-x", "Hello world.").stdout)
    done = run_module("--ipa", "Hello", "world.", home=home)
    assert (done.returncode, done.stdout) == (0, cli("--ipa", "Hello world.").stdout)
    done = run_module("-w", tmp_path / "a.wav", "--subtitles", tmp_path / "a.vtt", "One cue.",
                      home=home)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "a.vtt").read_text().startswith("WEBVTT\n")


# the module's arguments, its exit status, what its error output says
STATUSES = [
    (["-v", "nobody", "-w", "x.wav", "hi"], 2, "no voice 'nobody'"),
    (["-s", "20", "-w", "x.wav", "hi"], 2, "from 80 to 450, not 20"),
    (["--dict", "/no/such.tsv", "-w", "x.wav", "hi"], 1, "cannot be read"),
    (["--phonetic", "-w", "x.wav", "/HEH4LOW.\nAAX"], 1, "refused at character 3"),
    (["-w", "x.wav", "Smile \U0001f600."], 0, "warning: 1 character"),
    (["--subtitles", "x.txt", "hi"], 2, "FILE.srt or FILE.vtt"),
    (["--no-such-option"], 2, "unrecognized arguments"),
]


@pytest.mark.parametrize("args, status, said", STATUSES, ids=[" ".join(s[0]) for s in STATUSES])
def test_the_module_s_exit_statuses(home, tmp_path, monkeypatch, args, status, said):
    monkeypatch.chdir(tmp_path)
    done = run_module(*args, home=home)
    assert done.returncode == status
    assert said in done.stderr.decode()


@needs_playback
@pytest.mark.parametrize("voice", ["classic", "clear"])
def test_play_sends_the_samples_through_alsa(alsa_home, tmp_path, voice):
    script = textwrap.dedent(f"""
        import lofivox
        speech = lofivox.speak("Played aloud.", voice={voice!r})
        speech.play()
        speech.play("spare")
        open({str(tmp_path / "speech.raw")!r}, "wb").write(speech.samples.tobytes())
    """)
    env = dict(os.environ, HOME=str(alsa_home))
    done = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True)
    assert done.returncode == 0, done.stderr
    spoken = (tmp_path / "speech.raw").read_bytes()
    assert len(spoken) > 10000
    assert (tmp_path / "default.raw").read_bytes() == spoken
    assert (tmp_path / "spare.raw").read_bytes() == spoken


@needs_playback
def test_the_module_plays_on_the_device_given(alsa_home, tmp_path):
    done = run_module("-d", "spare", "Played aloud.", home=alsa_home)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "spare.raw").read_bytes() == lofivox.speak("Played aloud.").samples.tobytes()
    assert not (tmp_path / "default.raw").exists()


@needs_playback
def test_a_device_that_cannot_play_is_an_error(alsa_home):
    script = textwrap.dedent("""
        import lofivox
        try:
            lofivox.speak("Nowhere.").play("no-such-device")
        except lofivox.Error as e:
            print(type(e).__name__, e)
    """)
    env = dict(os.environ, HOME=str(alsa_home))
    done = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("Error ") and "cannot play" in done.stdout


@pytest.mark.skipif(_core.playback, reason="built with playback")
def test_play_without_playback_says_what_to_install():
    with pytest.raises(lofivox.Error, match="libasound2-dev"):
        lofivox.speak("Silent.").play()
