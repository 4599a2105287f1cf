#!/usr/bin/env python3
"""One message through a private speech-dispatcher that bench/speechd_recognizer.py started,
its audio from the server's capture files written as a WAV: the listening kit's engine for the
recognizers ("cmd:python3 bench/speechd_say_wav.py FOLDER MODULE RATE {text} {wav}"). Run one at
a time (the kit's -j 1): each message is what it adds to the capture.

usage: bench/speechd_say_wav.py FOLDER MODULE RATE TEXT WAV"""

import os
import subprocess
import sys
import time
import wave

folder, module, rate, text, out = sys.argv[1:6]


def captured():
    data = b""
    for name in sorted(n for n in os.listdir(folder) if n.startswith("cap.raw")):
        with open(os.path.join(folder, name), "rb") as f:
            data += f.read()
    return data


env = dict(os.environ, SPEECHD_ADDRESS="unix_socket:" + os.path.join(folder, "sock"),
           SPEECHD_CMD="/bin/false")
before = len(captured())
subprocess.run(["spd-say", "-w", "-l", "en", "-o", module, "-r", rate, "--", text], env=env,
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
size, steady = -1, 0
while steady < 5:  # until the server's writer has handed out the last blocks
    time.sleep(0.02)
    now = len(captured())
    steady = steady + 1 if now == size else 0
    size = now
raw = captured()[before:]
with wave.open(out, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(22050)
    w.writeframes(raw[: len(raw) // 2 * 2])
