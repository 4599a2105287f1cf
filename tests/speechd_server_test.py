#!/usr/bin/env python3
"""Headless end to end: spd-say -> a private speech-dispatcher -> sd_lofivox (server audio) and
the generic module with lofivox-generic.conf (lofivox-cli | aplay) -> ALSA's file plugin. The
captured samples are compared with lofivox-cli's for the same text and settings.

usage: speechd_server_test.py SD_LOFIVOX LOFIVOX_CLI GENERIC_CONF
Only the processes it starts are stopped, each by its own id."""

import array
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from speechd_harness import Checks  # noqa: E402

SD_LOFIVOX, CLI, GENERIC_CONF = (os.path.abspath(a) for a in sys.argv[1:4])
# The server's ALSA writer plays every track at its fixed volume: samples times (85+100)/200.
SERVER_GAIN = 0.925

check = Checks()


def cli_supports_espeak_options():
    return subprocess.run([CLI, "-s", "170", "-p", "50", "-a", "100", "-v", "classic", "--raw",
                           "x"], capture_output=True).returncode == 0


def cli_raw(text, *options):
    return subprocess.run([CLI, *options, "--raw", "--", text], capture_output=True,
                          check=True).stdout


def s16(data):
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    return samples


def served(u8):
    """lofivox's unsigned 8-bit samples as the server plays sd_lofivox's 16-bit ones."""
    return [int(SERVER_GAIN * ((b - 128) << 8)) for b in u8]


def served16(raw):
    """The clear voice's 16-bit samples as the server plays them."""
    return [int(SERVER_GAIN * v) for v in s16(raw)]


T = tempfile.mkdtemp()
server = None
try:
    home = os.path.join(T, "home")
    conf = os.path.join(home, ".config", "speech-dispatcher")
    os.makedirs(os.path.join(conf, "modules"))
    for d in ("run", "log", "bin"):
        os.makedirs(os.path.join(T, d))
    os.chmod(os.path.join(T, "run"), 0o700)
    os.symlink(CLI, os.path.join(T, "bin", "lofivox-cli"))
    # Two ALSA devices that write what is played into raw files: "default" for aplay (the
    # generic module), "served" for the server's own writer (sd_lofivox's audio). Each opening
    # of a device starts a new numbered file.
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        for pcm, name in (("!default", "cap.raw"), ("served", "srv.raw")):
            f.write('pcm.%s {\n type file\n slave.pcm "null"\n file "%s/%s"\n format "raw"\n'
                    ' truncate false\n}\n' % (pcm, T, name))
    # The system configuration (its symbol rewriting and default volume), our modules added.
    shutil.copy("/etc/speech-dispatcher/speechd.conf", os.path.join(conf, "speechd.conf"))
    shutil.copy(GENERIC_CONF, os.path.join(conf, "modules", "lofivox-generic.conf"))
    with open(os.path.join(conf, "speechd.conf"), "a") as f:
        f.write('AudioOutputMethod "alsa"\nAudioALSADevice "served"\n'
                'AddModule "lofivox" "%s" ""\n'
                'AddModule "lofivox-generic" "sd_generic" "lofivox-generic.conf"\n'
                'DefaultModule "lofivox"\n' % SD_LOFIVOX)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=os.path.join(T, "run"),
               PATH=os.path.join(T, "bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
    sock = os.path.join(T, "sock")
    with open(os.path.join(T, "log", "stdout"), "w") as out:
        server = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket",
                                   "-S", sock, "-L", os.path.join(T, "log"), "-P",
                                   os.path.join(T, "pid")], env=env, stdout=out,
                                  stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    deadline = time.time() + 10
    while not os.path.exists(sock) and time.time() < deadline and server.poll() is None:
        time.sleep(0.02)
    if not os.path.exists(sock):
        check("server started", False)
        sys.exit(1)
    # Clients talk to this server only: never start another.
    client_env = dict(env, SPEECHD_ADDRESS="unix_socket:" + sock, SPEECHD_CMD="/bin/false")

    def spd_say(*args):
        subprocess.run(["spd-say", "-w", "-l", "en", *args], env=client_env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def captured(name):
        data = b""
        for path in sorted(glob.glob(os.path.join(T, name) + "*")):
            with open(path, "rb") as f:
                data += f.read()
        return data

    def native(text, *options):
        """What sd_lofivox's message adds to the server's capture, as 16-bit samples."""
        before = len(captured("srv.raw"))
        spd_say("-o", "lofivox", *options, "--", text)
        return s16(captured("srv.raw")[before:])

    def generic(text, *options):
        for path in glob.glob(os.path.join(T, "cap.raw*")):
            os.remove(path)
        spd_say("-o", "lofivox-generic", *options, "--", text)
        return captured("cap.raw")

    modules = subprocess.run(["spd-say", "-O"], env=client_env, capture_output=True,
                             text=True).stdout.split()
    check("sd_lofivox loaded", "lofivox" in modules, str(modules))
    voices = subprocess.run(["spd-say", "-o", "lofivox", "-L"], env=client_env,
                            capture_output=True, text=True).stdout
    check("its voices listed, the clear voice first", [l.split()[0] for l in voices.splitlines()[1:2]] == ["clear"] and
          "classic" in voices, voices)

    # One plain sentence: the very samples of lofivox-cli's clear voice at the same settings
    # (rate 0 is 175 words per minute), through the server's fixed volume.
    espeak_options = cli_supports_espeak_options()
    normal = ("-v", "clear", "-s", "175", "-p", "50", "-a", "100")
    got = native("Hello world")
    want = served16(cli_raw("Hello world", *normal))
    check("native: the samples of lofivox-cli", len(got) == len(want) and
          all(abs(a - b) <= 1 for a, b in zip(got, want)), "(%d samples, want %d)" %
          (len(got), len(want)))

    texts = ["First sentence. Second one, and more!",
             "Hello, world! How are you today? I am fine, thank you.",
             "The quick brown fox jumps over the lazy dog. It was not amused at all, and it "
             "said so in a long and winding sentence that went on and on."]
    for text in texts:
        got, want = len(native(text)), len(cli_raw(text, *normal)) // 2
        check("native: duration of '%s...'" % text[:16], abs(got - want) <= 0.05 * want,
              "(%d samples, want %d)" % (got, want))

    normal = native("Hello world, this is a test")
    fast, slow = native("Hello world, this is a test", "-r", "50"), \
        native("Hello world, this is a test", "-r", "-50")
    check("native: rate 50 is faster", len(fast) < 0.75 * len(normal),
          "(%d against %d)" % (len(fast), len(normal)))
    check("native: rate -50 is slower", len(slow) > 1.2 * len(normal),
          "(%d against %d)" % (len(slow), len(normal)))
    if espeak_options:
        # Rate 20 is a fifth of the way from 175 to 900 words per minute.
        got = native("Hello world", "-r", "20", "-p", "-50")
        want = served16(cli_raw("Hello world", "-v", "clear", "-s", "320", "-p", "25"))
        check("native: rate and pitch as lofivox-cli's -s and -p", len(got) == len(want) and
              all(abs(a - b) <= 1 for a, b in zip(got, want)))
        # Pitch moves the voice as lofivox-cli's -p levels do (whose own test measures the
        # fundamental on a sustained vowel): up for 50, down for -50.
        for say, level in (("50", "74"), ("-50", "25")):
            got = native("Hello world", "-p", say)
            want = served16(cli_raw("Hello world", "-v", "clear", "-s", "175", "-p", level))
            check("native: pitch %s as -p %s" % (say, level), len(got) == len(want) and
                  all(abs(a - b) <= 1 for a, b in zip(got, want)))
        # A voice type is its preset, with the preset's own pitch at the normal pitch.
        got = native("Hello world", "-t", "female1", "-i", "0")
        want = served16(cli_raw("Hello world", "-v", "clear+f1", "-s", "175", "-a", "50"))
        check("native: female voice at volume 0 as lofivox-cli's", len(got) == len(want) and
              all(abs(a - b) <= 1 for a, b in zip(got, want)))
        # -y classic keeps the classic voice, -t its preset within it.
        got = native("Hello world", "-y", "classic", "-t", "female1")
        want = served(cli_raw("Hello world", "-v", "classic+f1", "-s", "175", "-a", "100"))
        check("native: -y classic -t female1 as lofivox-cli's classic+f1", len(got) == len(want)
              and all(abs(a - b) <= 1 for a, b in zip(got, want)))

        # The generic module plays lofivox-cli's WAV with aplay: its samples, then aplay's
        # padding of silence.
        def same_with_padding(got, want):
            silence = b"\x80" if len(want) and want[0] >= 0x70 else b"\x00"
            return got[:len(want)] == want and got[len(want):].strip(silence) == b""

        check("generic module loaded", "lofivox-generic" in modules, str(modules))
        for name, say, cli_options in (
                ("plain", (), ("-s", "170", "-a", "100", "-v", "classic")),
                ("rate 50 pitch -50", ("-r", "50", "-p", "-50"),
                 ("-s", "309", "-p", "25", "-a", "100", "-v", "classic")),
                ("rate -100", ("-r", "-100"), ("-s", "80", "-a", "100", "-v", "classic")),
                ("female voice, volume 0", ("-t", "female1", "-i", "0"),
                 ("-s", "170", "-a", "50", "-v", "classic+f1"))):
            got = generic("Hello world", *say)
            want = cli_raw("Hello world", *cli_options)
            check("generic: %s" % name, same_with_padding(got, want),
                  "(%d bytes, want %d)" % (len(got), len(want)))
    else:
        print("skip - generic module and -s/-p: this lofivox-cli has no -s, -p, -a, -v")
finally:
    if server is not None and server.poll() is None:
        server.terminate()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
    if check.failed:
        log = os.path.join(T, "log", "speech-dispatcher.log")
        if os.path.exists(log):
            print("--- server log")
            print("".join(open(log, errors="replace").readlines()[-30:]))
    shutil.rmtree(T, ignore_errors=True)

check.finish()
