#!/usr/bin/env python3
"""A screen reader's figures through a private, headless speech-dispatcher, sd_lofivox beside
espeak-ng's module (speech-dispatcher-espeak-ng), each message's audio taken from the server's
ALSA writer (the file plugin): words per minute of bench/sentences.txt at rates -100, 0, +50 and
+100, and echo durations (a letter, the key "space", a spelled phrase, 100 digits, an
800-character base64 string), with the quiet before the first sound and after the last one.
Every message's audio is kept as a WAV in OUT for listening or for the recognizers.

usage: bench/speechd_screen_reader.py [SD_LOFIVOX] [OUT]
  (default build/sd_lofivox and build/screen-reader; the module is given
  programs/sd_lofivox/lofivox.conf, as an install puts it beside the module)"""

import array
import base64
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests"))
from speechd_harness import Module, PrivateServer  # noqa: E402

SD_LOFIVOX = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/sd_lofivox")
OUT = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/screen-reader")
RATE_HZ = 22050  # both modules' sample rate
QUIET = 64  # a sample this close to zero is quiet

MODULES = [("lofivox", SD_LOFIVOX, os.path.join(ROOT, "programs", "sd_lofivox", "lofivox.conf")),
           ("espeak-ng", "sd_espeak-ng", "/etc/speech-dispatcher/modules/espeak-ng.conf")]


def sentences():
    with open(os.path.join(HERE, "sentences.txt")) as f:
        return " ".join(line.strip() for line in f if line.strip())


def echo_messages():
    rng = random.Random(31)
    digits = "".join(rng.choice("0123456789") for _ in range(100))
    b64 = base64.b64encode(bytes(rng.getrandbits(8) for _ in range(600))).decode()[:800]
    return [("letter a", ("-c", "a")),
            ("key space", ("-k", "space")),
            ("spelled 'Hi Bob 42'", ("-s", "Hi Bob 42")),
            ("100 digits", (digits,)),
            ("800-char base64", (b64,))]


class Capture:
    """The server keeps its ALSA device open across messages, so one growing file (or a few,
    one per opening) holds everything: each message is what it added."""

    def __init__(self, folder):
        self.folder = folder

    def data(self):
        out = b""
        for name in sorted(n for n in os.listdir(self.folder) if n.startswith("cap.raw")):
            with open(os.path.join(self.folder, name), "rb") as f:
                out += f.read()
        return out

    def message(self, server, *args):
        before = len(self.data())
        server.say(*args)
        # The server's writer may still be handing out the last blocks: wait until the files
        # stop growing.
        size, steady = -1, 0
        while steady < 5:
            time.sleep(0.02)
            now = len(self.data())
            steady = steady + 1 if now == size else 0
            size = now
        samples = array.array("h")
        raw = self.data()[before:]
        samples.frombytes(raw[: len(raw) // 2 * 2])
        return samples


SETTINGS = dict(pitch=0, pitch_range=0, rate=0, volume=100, punctuation_mode="none",
                spelling_mode="off", cap_let_recogn="none", voice="male1", language="en",
                synthesis_voice="NULL")
# The echo messages as the server sends them to a module: command, text, settings.
PROTOCOL_ECHO = [("letter a", "CHAR", "a", {}),
                 ("key space", "KEY", "space", {}),
                 ("spelled 'Hi Bob 42'", "SPEAK", "<speak>Hi Bob 42</speak>",
                  {"spelling_mode": "on"})]


def protocol_echo(argv):
    """Each echo message straight through the module protocol: seconds, and the quiet at the
    ends in ms, of the audio the module itself sends."""
    m = Module(argv)
    m.start()
    rows = []
    try:
        for _, command, text, settings in PROTOCOL_ECHO:
            m.set(**dict(SETTINGS, **settings))
            m.speak(text, command)
            audio = array.array("h")
            for e in m.events_until_end(timeout=30):
                if e.kind == "audio":
                    audio.frombytes(e.samples)
            lead, trail = edges(audio)
            rows.append((len(audio) / RATE_HZ, lead * 1000 / RATE_HZ, trail * 1000 / RATE_HZ))
    finally:
        m.close()
    return rows


def edges(samples):
    loud = [i for i, v in enumerate(samples) if abs(v) > QUIET]
    if not loud:
        return len(samples), 0
    return loud[0], len(samples) - 1 - loud[-1]


def save(name, samples):
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE_HZ)
        w.writeframes(samples.tobytes())


def main():
    os.makedirs(OUT, exist_ok=True)
    folder = tempfile.mkdtemp()
    server = PrivateServer(folder, MODULES)
    try:
        listed = subprocess.run(["spd-say", "-O"], env=server.client_env, capture_output=True,
                                text=True).stdout.split()
        names = [m[0] for m in MODULES if m[0] in listed]
        for m in MODULES:
            if m[0] not in listed:
                print("%s: not loaded" % m[0])
        capture = Capture(folder)
        text = sentences()
        words = len(text.split())
        print("Words per minute, bench/sentences.txt as one message (%d words):" % words)
        print("| rate | " + " | ".join(names) + " |")
        print("|---|" + "---|" * len(names))
        for rate in (-100, 0, 50, 100):
            row = []
            for name in names:
                samples = capture.message(server, "-o", name, "-r", str(rate), text)
                save("%s-rate%+d" % (name, rate), samples)
                row.append("%.0f" % (words / (len(samples) / RATE_HZ / 60)))
            print("| %+d | %s |" % (rate, " | ".join(row)))
        print()
        print("Echo at rate 0: seconds of audio (quiet before the first sound / after the last):")
        print("| message | " + " | ".join(names) + " |")
        print("|---|" + "---|" * len(names))
        for label, args in echo_messages():
            row = []
            for name in names:
                samples = capture.message(server, "-o", name, *args)
                save("%s-%s" % (name, label.split()[0].strip("'")), samples)
                lead, trail = edges(samples)
                row.append("%.2f (%.0f / %.0f ms)" % (len(samples) / RATE_HZ, lead * 1000 / RATE_HZ,
                                                       trail * 1000 / RATE_HZ))
            print("| %s | %s |" % (label, " | ".join(row)))
        print("(Through the server its writer pads the ends to its periods.)")
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main_protocol():
    print()
    print("Echo straight through the module protocol (the audio the module sends): seconds"
          " (quiet before / after):")
    peers = [("lofivox", [SD_LOFIVOX, MODULES[0][2]]),
             ("espeak-ng", ["/usr/lib/speech-dispatcher-modules/sd_espeak-ng", MODULES[1][2]])]
    peers = [p for p in peers if os.path.exists(p[1][0])]
    results = [protocol_echo(argv) for _, argv in peers]
    print("| message | " + " | ".join(p[0] for p in peers) + " |")
    print("|---|" + "---|" * len(peers))
    for i, (label, _, _, _) in enumerate(PROTOCOL_ECHO):
        print("| %s | %s |" % (label, " | ".join("%.2f (%.0f / %.0f ms)" % r[i] for r in results)))


if __name__ == "__main__":
    main()
    main_protocol()
