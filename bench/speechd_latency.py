#!/usr/bin/env python3
"""Latency of speech-dispatcher output modules, measured inside the module protocol (so that the
server's own audio output does not blur it): from the end of a SPEAK's text to the first 705
audio block, and from STOP to 703. Runs sd_lofivox and, as the peer, espeak-ng's module.

usage: bench/speechd_latency.py [SD_LOFIVOX] [RUNS] [--no-peer]
  (default build/sd_lofivox, 21 runs; the peer is
  /usr/lib/speech-dispatcher-modules/sd_espeak-ng, from speech-dispatcher-espeak-ng)
The STOP is also timed after a SET, a LIST VOICES and a CHAR sent with it (the CHAR is
answered after the 703, which is what is timed)."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from speechd_harness import Module  # noqa: E402

SD_LOFIVOX = sys.argv[1] if len(sys.argv) > 1 else "build/sd_lofivox"
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else 21
PEER = ["/usr/lib/speech-dispatcher-modules/sd_espeak-ng",
        "/etc/speech-dispatcher/modules/espeak-ng.conf"]

SHORT = "<speak>Hello world, this is a test.</speak>"
LONG = "<speak>" + "".join("This is sentence number %d of a long text.<mark name=\"__spd_%d\"/> "
                           % (i, i) for i in range(300)) + "</speak>"
# Commands sent between SPEAK and STOP: the STOP must still be acted on.
DEFERRED = (("SET", ["SET", "rate=20", "."]), ("LIST VOICES", ["LIST VOICES"]),
            ("CHAR", ["CHAR", "a", "."]))
SETTINGS = dict(pitch=0, pitch_range=0, rate=0, volume=100, punctuation_mode="none",
                spelling_mode="off", cap_let_recogn="none", voice="male1", language="en",
                synthesis_voice="NULL")


def first_audio(m, text):
    m.set(**SETTINGS)
    m.speak(text)
    sent = m.sent_at  # the block's last line, ".", went out
    first = None
    for e in m.events_until_end(timeout=30):
        if e.kind == "audio" and first is None:
            first = e.at
    return (first - sent) * 1000


def stop(m, before=()):
    """STOP during a long text, after the lines `before` (a command the module must answer
    first, sent with the STOP in one write)."""
    m.set(**SETTINGS)
    m.speak(LONG)
    while True:
        e = m.event(timeout=30)
        if e.kind == "audio":
            break
    # Read on for 20 ms, as the server does, so that the module is not held up writing.
    until = time.perf_counter() + 0.02
    while time.perf_counter() < until:
        if m.event(timeout=1).kind in ("702", "703"):
            return float("nan")
    m.send(*before, "STOP")
    sent = m.sent_at
    for e in m.events_until_end(timeout=30):
        if e.kind == "703":
            if before and before[0] in ("SPEAK", "CHAR", "KEY"):
                m.events_until_end(timeout=30)  # the message that waited for the STOP
            return (e.at - sent) * 1000
        if e.kind == "702":
            return float("nan")  # ended before the STOP
    return float("nan")


def summary(values):
    values = [v for v in values if v == v]
    return "median %.2f ms (min %.2f, max %.2f, %d runs)" % (
        statistics.median(values), min(values), max(values), len(values))


MODULES = [("sd_lofivox", [SD_LOFIVOX, "/dev/null"])]
if "--no-peer" not in sys.argv:
    MODULES.append(("sd_espeak-ng", PEER))
for name, argv in MODULES:
    if not os.path.exists(argv[0]):
        print("%s: not installed" % name)
        continue
    m = Module(argv)
    m.start()
    first_audio(m, SHORT)  # one message first, so that both have everything loaded
    firsts = [first_audio(m, SHORT) for _ in range(RUNS)]
    stops = [stop(m) for _ in range(RUNS)]
    after = {what: [stop(m, lines) for _ in range(RUNS)] for what, lines in DEFERRED}
    m.close()
    print("%-13s SPEAK -> first 705: %s" % (name, summary(firsts)))
    print("%-13s STOP  -> 703:       %s" % (name, summary(stops)))
    for what, times in after.items():
        print("%-13s %s, STOP -> 703: %s" % (name, what, summary(times)))
