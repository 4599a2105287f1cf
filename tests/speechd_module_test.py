#!/usr/bin/env python3
"""sd_lofivox driven over its standard input and output, as speech-dispatcher drives it: the
start-up sequence, SET, SPEAK with marks, CHAR, KEY, STOP during a long text (also after
other commands), PAUSE, QUIT, over-long input and a closed input.

usage: speechd_module_test.py SD_LOFIVOX"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from speechd_harness import Checks, Module  # noqa: E402

check = Checks()
BLOCK_SAMPLES = 2048  # the most samples the module sends in one audio block


def kinds(events):
    return [e.kind if e.kind != "mark" else "mark " + e.name for e in events]


def squeeze(names):
    """Runs of audio blocks as one 'audio'."""
    out = []
    for n in names:
        if not (n == "audio" and out and out[-1] == "audio"):
            out.append(n)
    return out


m = Module([sys.argv[1], "/nonexistent/lofivox.conf"])
try:
    replies = m.start()
    check("INIT", replies["INIT"][-1] == "299 OK LOADED SUCCESSFULLY", replies["INIT"])
    check("AUDIO", replies["AUDIO"] == ["207 OK RECEIVING AUDIO SETTINGS",
                                        "203 OK AUDIO INITIALIZED"], replies["AUDIO"])
    check("LOGLEVEL", replies["LOGLEVEL"][-1] == "203 OK LOGLEVEL SET", replies["LOGLEVEL"])
    voices = replies["LIST VOICES"]
    check("LIST VOICES", voices[-1] == "200 OK VOICE LIST SENT" and
          all(v.startswith("200-") and v.count("\t") == 2 for v in voices[:-1]) and
          len(voices) >= 2, voices)

    reply = m.set(pitch=0, pitch_range=0, rate=0, volume=100, punctuation_mode="none",
                  spelling_mode="off", cap_let_recogn="none", voice="male1", language="en",
                  synthesis_voice="NULL")
    check("SET", reply == ["203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"], reply)

    reply = m.speak('<speak>One <mark name="m1"/>two.<mark name="__spd_0"/> Three.'
                    '<mark name="m2"/></speak>')
    events = m.events_until_end()
    check("SPEAK replies", reply == ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"], reply)
    check("SPEAK: marks in order, audio between them",
          squeeze(kinds(events)) == ["701", "audio", "mark m1", "audio", "mark __spd_0",
                                     "audio", "mark m2", "702"], squeeze(kinds(events)))
    check("audio blocks 16-bit mono 22050 Hz", all(
        e.lines[:3] == [b"705-bits=16", b"705-num_channels=1", b"705-sample_rate=22050"] and
        len(e.samples) == 2 * int(e.lines[3].split(b"=")[1]) for e in events
        if e.kind == "audio"))

    for command, text in (("CHAR", "a"), ("CHAR", ","), ("KEY", "ctrl_a"), ("KEY", "shift_Tab"),
                          ("SOUND_ICON", "message")):
        reply = m.speak(text, command)
        events = m.events_until_end()
        check("%s %s" % (command, text), reply[-1] == "200 OK SPEAKING" and
              squeeze(kinds(events)) == ["701", "audio", "702"], (reply, kinds(events)))

    # STOP during a long text: speech ends with 703 long before the text's end.
    long_text = "<speak>" + "This is a long text that goes on and on. " * 400 + "</speak>"
    m.speak(long_text)
    first = m.event()
    m.event()  # the first audio block
    # What was written before the module read STOP still arrives, and the block it was
    # writing then; nothing after that.
    in_flight = m.samples_in_flight() + BLOCK_SAMPLES
    m.send("STOP")
    events = m.events_until_end()
    samples = sum(len(e.samples) // 2 for e in events if e.kind == "audio")
    check("STOP during a long text: 703", first.kind == "701" and events and
          events[-1].kind == "703", kinds(events)[-3:])
    check("STOP: no audio after what was on its way", samples <= in_flight,
          "%d samples after STOP, at most %d were on their way" % (samples, in_flight))

    # Commands between SPEAK and STOP are answered in order, settings and voices at once, a
    # message after the one it stops; STOP is acted on all the same (the same rule for audio).
    deferred = (
        # name, lines sent before STOP, replies before 703, events after it
        ("SET", ["SET", "rate=20", "."], ["203", "203"], []),
        ("LIST VOICES", ["LIST VOICES"], ["200"] * len(voices), []),
        ("CHAR", ["CHAR", "a", "."], [], ["202", "200", "701", "audio", "702"]),
        ("KEY", ["KEY", "ctrl_a", "."], [], ["202", "200", "701", "audio", "702"]),
    )
    for name, lines, before, after in deferred:
        m.speak(long_text)
        m.event()
        m.event()
        in_flight = m.samples_in_flight() + BLOCK_SAMPLES
        m.send(*lines, "STOP")
        events = m.events_until_end()
        samples = sum(len(e.samples) // 2 for e in events if e.kind == "audio")
        replies = [e.kind for e in events if e.kind not in ("audio", "703")]
        check("%s, then STOP: its answer, then 703" % name,
              events and events[-1].kind == "703" and replies == before, kinds(events)[-6:])
        check("%s, then STOP: no audio after what was on its way" % name, samples <= in_flight,
              "%d samples after STOP, at most %d were on their way" % (samples, in_flight))
        if after:
            events = m.events_until_end()
            check("%s after the message it stopped" % name,
                  squeeze(kinds(events)) == after, kinds(events))

    # PAUSE stops at the next sentence mark, which is reported, then 704.
    sentences = "".join('Sentence number %d.<mark name="__spd_%d"/> ' % (i, i) for i in range(200))
    m.speak("<speak>" + sentences + "</speak>")
    m.event()
    m.event()
    m.send("PAUSE")
    events = m.events_until_end()
    marks = [e.name for e in events if e.kind == "mark"]
    check("PAUSE: 704 after a sentence mark", events and events[-1].kind == "704" and
          events[-2].kind == "mark" and events[-2].name.startswith("__spd_") and
          len(marks) < 200, kinds(events)[-3:])

    # Nothing comes back for STOP when idle; the next command is answered.
    m.send("STOP")
    m.send("LIST VOICES")
    check("STOP when idle: no reply", m.reply() == voices)
finally:
    status = m.close()
check("QUIT: exits 0", status == 0, status)

# Over-long input is cut with a line in the log; a closed input ends the speech and the module.
log_path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "sd_lofivox_test_%d.log" % os.getpid())
with open(log_path, "w") as log:
    m = Module([sys.argv[1], ""], log=log)
    try:
        m.start()
        reply = m.set(voice="x" * (5 << 20))
        check("a line over 4 MiB: cut", reply == ["203 OK RECEIVING SETTINGS",
                                                  "203 OK SETTINGS RECEIVED"], reply)
        reply = m.set(**{"v%d" % i: "x" * (3 << 20) for i in range(6)})
        check("a block over 16 MiB: cut", reply[-1] == "203 OK SETTINGS RECEIVED", reply)
        m.speak(long_text)
        m.event()
        m.event()
        m.proc.stdin.close()
        events = m.events_until_end()
        status = m.proc.wait(timeout=5)
        check("input closed while speaking: the speech ends, and the module",
              status == 0 and events and events[-1].kind == "703", (status, kinds(events)[-3:]))
    finally:
        if m.proc.poll() is None:
            m.proc.kill()
            m.proc.wait()
with open(log_path) as f:
    told = f.read()
os.unlink(log_path)
check("over-long input logged", told ==
      "sd_lofivox: a line longer than 4 MiB: the rest of it is left out\n"
      "sd_lofivox: a block longer than 16 MiB: the rest of it is left out\n", told)

check.finish()
