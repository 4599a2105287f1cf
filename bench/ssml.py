#!/usr/bin/env python3
"""SSML as lofivox-cli renders it, measured: four tables.

usage: bench/ssml.py [LOFIVOX_CLI]   (default: build/lofivox-cli)

1. Markup that changes nothing of the sound (marks, emphasis level none, prosody at 100 %,
   the SSML text's own line breaks) against the same text without it: the same WAV bytes?
   In both voices.
2. Marks: the sample each mark falls at, against the first sample of the word after it
   (or, before a break, of the break's silence; at the end, the audio's end).
3. Breaks: the silence from the last sound before a break to the first after it, against the
   time asked; the length the SSML text gains over the same with a break of 0 ms, and over the
   text without the break (less by the pause the break replaces, and by the cut it makes).
4. Voice names as espeak-ng's scripts pass them: the status and the warning of -v.

The tests (tests/MarkupRender_test.cpp, tests/Voices_test.cpp) hold the same limits; this
prints the figures.
"""
import hashlib
import os
import subprocess
import sys
import tempfile

RATE = 22050

SAME_SOUND = [
    ("The quick brown fox jumps.",
     'The <mark name="a"/>quick <mark name="b"/>brown fox jumps.'),
    ("The quick brown fox jumps.",
     '<mark name="s"/>The quick brown fox<mark name="f"/> jumps.<mark name="e"/>'),
    ("Hello, world. How are you?",
     '<p><s>Hello, <mark name="x"/>world.</s><s>How are you?</s></p>'),
    ("The quick brown fox jumps.",
     'The <emphasis level="none">quick</emphasis> brown fox jumps.'),
    ("The quick brown fox jumps.",
     '<prosody rate="100%">The quick</prosody> brown <prosody pitch="+0%" volume="100">fox'
     '</prosody> jumps.'),
    ("One two three four.", "<speak>\n  One two\n  three four.\n</speak>"),
    ("Call me at 5, please.",
     'Call me at <say-as interpret-as="cardinal">5</say-as>, please.'),
]

MARKS = [
    ('The <mark name="m"/>quick brown fox jumps.', 1),
    ('The quick <mark name="m"/>brown fox jumps.', 2),
    ('Hello, <mark name="m"/>world.', 1),
    ('<mark name="m"/>Go now.', 0),
    ('Go now.<mark name="m"/>', "end"),
    ('One.<mark name="m"/><break time="300ms"/> Two.', "break"),
    ('One.<break time="300ms"/><mark name="m"/> Two.', 1),
]

BREAKS = [
    ('Hello <break time="{}"/> world.', ["20ms", "100ms", "500ms", "1.5s"]),
    ('Hello, <break time="{}"/> world.', ["100ms", "500ms"]),
    ('Hello. <break time="{}"/> World.', ["200ms"]),
    ('Hello <break strength="{}"/> world.', ["x-weak", "weak", "medium", "strong", "x-strong"]),
]

VOICES = ["en", "en-us", "en-gb", "en-029", "EN-US", "en+f3", "en+m3", "en+f5", "en-us+klatt",
          "en+klatt4", "en+croak", "en+child", "Clear", "en+whisper", "fr"]


def run(cli, args):
    return subprocess.run([cli] + args, capture_output=True, text=True)


def render(cli, work, text, ssml, voice="classic"):
    """WAV bytes and timing rows (name, start, end, word) and marks (name, sample)."""
    wav, tsv = os.path.join(work, "a.wav"), os.path.join(work, "a.tsv")
    args = ["-q", "-v", voice, "-w", wav, "--timings", tsv, "--timings-format", "tsv"]
    run(cli, args + (["-m"] if ssml else []) + ["--", text])
    rows, marks = [], []
    with open(tsv) as f:
        next(f)
        for line in f:
            name, _, _, _, start, end, _, word = line.split("\t")[:8]
            if name.startswith("mark:"):
                marks.append((name[5:], int(start)))
            else:
                rows.append((name, int(start), int(end), int(word)))
    with open(wav, "rb") as f:
        data = f.read()
    return data, rows, marks


def word_start(rows, word):
    return next((s for _, s, _, w in rows if w == word), None)


def sound_end_before(rows, word):
    end = 0
    for _, _, e, w in rows:
        if w == word:
            break
        if w >= 0:
            end = e
    return end


def ms(samples):
    return samples * 1000.0 / RATE


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "build/lofivox-cli"
    work = tempfile.mkdtemp()
    print("1. Markup that changes nothing: the same bytes as the plain text")
    print("| markup | classic | clear |")
    print("|---|---|---|")
    for plain, markup in SAME_SOUND:
        same = []
        for voice in ("classic", "clear"):
            a = render(cli, work, plain, False, voice)[0]
            b = render(cli, work, markup, True, voice)[0]
            same.append("same, %.0f ms" % (ms((len(a) - 44) / (2 if voice == "clear" else 1)))
                        if a == b else "DIFFERS")
        print("| `%s` | %s | %s |" % (markup.replace("\n", "\\n"), same[0], same[1]))

    print("\n2. Marks at their words (classic voice; samples)")
    print("| markup | mark at | where it belongs | difference |")
    print("|---|---|---|---|")
    for markup, word in MARKS:
        data, rows, marks = render(cli, work, markup, True)
        at = marks[0][1]
        if word == "end":
            want, what = (len(data) - 44), "the end"
        elif word == "break":
            want, what = sound_end_before(rows, 1), "the break's start"
        else:
            want, what = word_start(rows, word), "word %d's first phoneme" % word
        print("| `%s` | %d | %s, %d | %d |" % (markup, at, what, want, at - want))

    print("\n3. Breaks: silence from the last sound before to the first after")
    print("| markup | voice | asked | silence | gained over a break of 0 ms | over no break |")
    print("|---|---|---|---|---|---|")
    strengths = {"x-weak": 100, "weak": 200, "medium": 400, "strong": 700, "x-strong": 1200}
    for template, values in BREAKS:
        for value in values:
            asked = strengths.get(value)
            if asked is None:
                asked = float(value[:-2]) if value.endswith("ms") else float(value[:-1]) * 1000
            markup = template.format(value)
            zero = template.replace('strength="{}"', 'time="{}"').format("0ms")
            plain = template.split("<")[0] + template.split(">")[-1]
            for voice in ("classic", "clear"):
                data, rows, _ = render(cli, work, markup, True, voice)
                base = render(cli, work, zero, True, voice)[0]
                without = render(cli, work, plain, False, voice)[0]
                width = 2 if voice == "clear" else 1
                gap = ms(word_start(rows, 1) - sound_end_before(rows, 1))
                gained = ms((len(data) - len(base)) / width)
                over = ms((len(data) - len(without)) / width)
                print("| `%s` | %s | %.0f ms | %.1f ms | %.1f ms | %+.1f ms |"
                      % (markup, voice, asked, gap, gained, over))

    print("\n4. Voice names (-v)")
    print("| name | status | lofivox-cli says |")
    print("|---|---|---|")
    for name in VOICES:
        r = run(cli, ["-q", "-v", name, "-x", "--", "hi"])
        message = r.stderr.strip().splitlines()[0] if r.stderr.strip() else ""
        print("| `%s` | %d | %s |" % (name, r.returncode, message))


if __name__ == "__main__":
    main()
