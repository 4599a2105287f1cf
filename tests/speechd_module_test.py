#!/usr/bin/env python3
"""sd_lofivox driven over its standard input and output, as speech-dispatcher drives it: the
start-up sequence, SET, SPEAK with marks, CHAR, KEY, STOP during a long text, PAUSE, QUIT.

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

check.finish()
