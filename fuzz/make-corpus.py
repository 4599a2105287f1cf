#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Run from anywhere: python3 fuzz/make-corpus.py. The files are committed; run it again only
after changing the seeds below (it rewrites every corpus directory it knows).
"""
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
TEXT_END = b"\x9b"
INPUT_END = b"["

NAMES = ("IY IH EH AE AA AH AO UH AX IX ER UX OH RX LX WX YX WH R L W Y M N NX DX Q S SH F TH "
         "/H /X Z ZH V DH CH * J EY AY OY AW OW UW B D G GX P T K KX UL UM UN").split()

ENGLISH = {
    "demo": b"Can you hear me now?",
    "sentences": b"The quick brown fox jumps over the lazy dog. Is it? Yes, it is!",
    "mixed-case": b"hElLo WoRLD, this Is Mixed Case; and lower case too.",
    "numbers": b"1 22 333 4444 55555 3.14 0.5 1,000,000 $19.95 42% 7th 2024",
    "symbols": b"!\"#$%&'*+,-./:;<=>?@^ ( ) [ ] { } | \\ _ ` ~",
    "apostrophes": b"I'm sure it won't rain; don't you think they'll come, y'all?",
    "long-word": b"supercalifragilisticexpialidocious antidisestablishmentarianism",
    "separators": b"a\tb\nc\rd\x01e\x7ff\x1bg",
    "high-bytes": bytes(range(128, 256)),
    "period-digit": b"Version 1.2.3 at 10.30 p.m., and .5 of it.",
}

PHONETIC = {
    "demo": b"AYNS TSWAY DRAY",
    "hello": b"/HEH4LOW WERLD.",
    "names": " ".join(NAMES).encode(),
    "names-stressed": " ".join(n + str(1 + i % 8) for i, n in enumerate(NAMES)).encode(),
    "marks": b"AA, AA. AA? AA- AA",
    "digits": b"AA1 AA2 AA3 AA4 AA5 AA6 AA7 AA8 AA45 1AA",
    "refused": b"AR AAX 0 9 aa",
    "stops": b"T S P T B D K M KX UW GX AA T/H",
    "glides": b"EY4 AY5 OY6 AW7 OW8 UW1 UL UM UN",
    "lengthened": b"AO8........AA8,,,,,,,",
    "full-list": b"S" * 255,
    "no-spaces": b"AA" * 127,
}


TABLE_MAGIC = b"lofivox tables1\n"
PHONEME_CODES = 94  # the dictionary's code characters, '!' to '~'
TAGS = 24  # the tagger's tags


def section(name, data):
    return name + len(data).to_bytes(4, "little") + data


def sized(text, n):
    """`text` repeated and cut to exactly n bytes."""
    return (text * (n // len(text) + 1))[:n]


def write(target, seeds):
    directory = HERE / "corpus" / target
    shutil.rmtree(directory, ignore_errors=True)
    directory.mkdir(parents=True)
    for name, data in seeds.items():
        (directory / name).write_bytes(data)


def main():
    words = b"Speech from text, word by word. "
    english = dict(ENGLISH)
    for n in (253, 254, 255):
        english["text-%d" % n] = sized(words, n)
    english["word-%d" % 255] = sized(b"ABRACADABRA", 255)

    # TranslateBuffer: the request buffer as the caller leaves it, text then "[" then 0.
    buffers = {name: text + INPUT_END + b"\0" for name, text in english.items()
               if len(text) <= 253}
    buffers["no-input-end"] = sized(words, 256)
    buffers["digits-no-end"] = sized(b"1234567890", 256)
    buffers["input-end-254"] = sized(words, 254) + INPUT_END + b"\0"
    write("TranslateBuffer_fuzz", buffers)

    # SpeakText: NUL bytes separate utterances.
    speak = dict(english)
    speak["several"] = b"\0".join([ENGLISH["demo"], ENGLISH["numbers"], b"", b"Bye."])
    write("SpeakText_fuzz", speak)

    # PhonemeText: TextEnd bytes separate utterances.
    phonetic = dict(PHONETIC)
    for n in (253, 254, 255, 256):
        phonetic["text-%d" % n] = sized(b"AA4 S T, ", n)
    phonetic["several"] = TEXT_END.join([PHONETIC["demo"], PHONETIC["names"], b"",
                                         PHONETIC["lengthened"], PHONETIC["no-spaces"]])
    write("PhonemeText_fuzz", phonetic)

    # RenderApi: an options byte, then the text (see RenderApi_fuzz.cpp).
    story = b" ".join([ENGLISH["sentences"], ENGLISH["apostrophes"], ENGLISH["numbers"],
                      ENGLISH["long-word"] * 4, ENGLISH["period-digit"]])
    api = {
        "demo-stream": b"\x00" + ENGLISH["demo"],
        "demo-wave-timings": b"\x06" + ENGLISH["demo"],
        "story-wave-frames": b"\x0a" + story,
        "story-stream-refused": b"\x20" + story,
        "utf8": b"\x02" + "“Quotes” — dashes… café, naïve, Ærø, ﬁne, ½ €5.".encode(),
        "invalid-utf8": b"\x00" + b"caf\xe9 \xc3\x28 \xf0\x9f\x98 end.",
        "voice": b"\x16\x40\x30\xa0\x60\x00" + ENGLISH["demo"],
        "voice-slow-low": b"\x12\xff\xff\x00\xff\x00" + b"Slowly.",
        "clear-voice-fastest": b"\x96\x48\x40\x80\x80\xff" + ENGLISH["demo"],
        "clear-voice-slowest": b"\x94\x48\x40\x80\x80\x01" + ENGLISH["numbers"],
        "phonetic-lines": b"\x03" + b"\n".join([PHONETIC["demo"], PHONETIC["hello"], b"",
                                                 PHONETIC["marks"], PHONETIC["glides"]]),
        "phonetic-long-line": b"\x05" + sized(b"AA4 S T, ", 600),
        "phonetic-no-breaks": b"\x01" + sized(b"AAS", 300),
        "english-long-word": b"\x00" + sized(b"ABRACADABRA", 600),
        "english-253": b"\x00" + sized(words, 253),
        "english-254": b"\x02" + sized(words, 254),
        "english-255": b"\x00" + sized(words, 255),
        "empty-english": b"\x00",
        "empty-phonetic": b"\x01",
    }
    api["reading-rules-only"] = b"\x46" + ENGLISH["numbers"]
    write("RenderApi_fuzz", api)

    # Normalizer: written English of every kind the normaliser reads.
    norm = dict(english)
    norm.update({
        "numbers-dates": b"On Jan. 5, 1999 at 10:30 a.m. we paid $1.2 million, 15% of 3/4.",
        "times-ranges": b"Open 9am-5pm, pages 5-7, 1939-1945, $10-$20, 14:05 and 3:1.",
        "phones": b"Call (555) 123-4567 or 1-800-555-0199 or 911 now.",
        "units": b"5 km, 10 kg, 72\xc2\xb0F, 2.5GB, 100 mph, 1 lb.",
        "letters": b"The FBI, NASA, a PhD, MP3, 4K, COVID-19, B2B and U.S.A. IT IS OVER.",
        "abbreviations": b"Dr. Smith met Mr. Brown on Main St. near St. Louis, e.g. etc. vs. approx.",
        "roman": b"World War II, Henry VIII, Chapter IV, Super Bowl LVII.",
        "web": b"Mail jane@example.org or see https://www.example.com/news?id=7&x=y.",
        "symbols": b"salt & pepper, #5, @ noon, 2 + 2 = 4, 90\xc2\xb0, ~ and 5 \xc3\x97 3.",
        "inline": b"Say [[DHIH4S]] and [[/HEH4LOW WERLD]] but [[ not this, [[QX]].",
        "layout": b"A title\nThe text of a line that wraps\nonto the next.\n\n- one\n- two\n",
        "scripts": "Snow \u2603 \u96ea and \U0001F600 emoji, na\u00efve caf\u00e9.".encode(),
        "code": b"Commit 3f2a9c0d1e7b4a5c6d8e9f00112233445566778899aabbcc.",
        "long-run": b"a" * 300 + b" " + b"9" * 40,
        "long-inline": b"Say [[" + b"AA4 " * 80 + b"]] and [[" + b"S" * 300 + b"]] [[" + b" " * 300 + b"T]]",
        "hyphenated-break": b"It is speci-\n   fied, well-\nknown and self-\n\nmade.",
        "identifiers": b"getUserName, XMLHttpRequest, snake_case_name, __init__, GNUstep, "
                       b"tar -cftuvSUX --dry-run -D_X=1 --prefix=/usr, Ctrl+S, C# and C++.",
        "versions-paths": b"v2.0, 1.2.3, 10.0.0.1:8080, 10.0.0.0/8, ~/.bashrc, ../src/a-b.cpp, "
                          b"/usr/share/doc, README.md, stdout and udp.",
        "units-sums": "5 \u00b5m, 3 \u03bcs, 47 k\u03a9, 9.8 m/s\u00b2, 25 sq. ft, 6'2\" and "
                      "a 6' fence; 10 - 3 = 7, 8 / 2, 5 > 3, x >= 1, 2 \u2264 3, ~50, a 3 x 5 "
                      "card, 3x5, 1939 - 1945, - -".encode(),
        "days-titles": b"Mon-Fri, Tue - Thu, Sat & Sun, Mon, Wed, Fri; Sun, Mar 3; Mr. and Mrs. "
                       b"Brown; > quoted; File > Save; \"5\" and '6'.",
        "homographs": b"We use the old house to record a live show. Yesterday I read it, she "
                      b"will read it. They READ. Don't object! The Lead's close; I've read.",
    })
    write("Normalizer_fuzz", norm)

    # Dictionary: a user dictionary file whose words are also looked up (Dictionary_fuzz.cpp).
    dictionary = {
        "entries": b"# comment\n\nlofivox\tLOW4FIY5VAAKS\nZorp\tzao4rp\ncaf\xc3\xa9\tKAEFEY4\r\n",
        "bad-lines": b"no tab\ntwo words\tTUW4\n\tAX\nbad\tHELLO\nempty\t\nx\tAX4 B\n9\tAX\n",
        "words": b"Smith's dogs' copies boxes glitches read lead live a eleven don't xyzzy '",
        "long-phonemes": b"long\t" + b"S" * 200 + b"\n",
    }
    write("Dictionary_fuzz", dictionary)
    # Ssml: the markup as it stands (see Ssml_fuzz.cpp).
    ssml = {
        "break": b'<speak>Hello <break time="500ms"/> world</speak>',
        "structure": b'<?xml version="1.0"?><speak><p><s>One.</s><s>Two <mark name="m"/>'
                     b'three.</s></p></speak>',
        "prosody": b'<speak><prosody rate="x-slow" pitch="+2st" volume="-6dB">slow '
                   b'<emphasis level="strong">loud</emphasis></prosody></speak>',
        "readings": b'<speak><say-as interpret-as="characters">abc</say-as> '
                    b'<say-as interpret-as="date">1/2/2024</say-as> <sub alias="yes">no</sub> '
                    b'<phoneme alphabet="x-lofivox" ph="/HEH4LOW">x</phoneme></speak>',
        "entities": b'<speak>fish &amp; chips <![CDATA[a < b]]> <x a="b">text</x></speak>',
        "no-root": b"plain text without a root <break/> and more",
        "entity-declaration": b'<!DOCTYPE speak [<!ENTITY a "b">]><speak>&a;</speak>',
        "broken": b"<speak>unclosed <b>",
        "long-word": b"<speak>" + sized(b"ABRACADABRA", 600) + b"</speak>",
        "deep": b"<speak>" + b'<emphasis level="strong">' * 60 + b"x" + b"</emphasis>" * 60
                + b"</speak>",
        "marks-in-sentence": b'<speak>The <mark name="a"/>quick <mark name="b"/>brown '
                             b'<prosody rate="150%">fox</prosody>, <break strength="weak"/>'
                             b'jumps.<mark name="end"/></speak>',
        "say-as": b'<speak><say-as interpret-as="cardinal">1,234</say-as> '
                  b'<say-as interpret-as="ordinal">21st</say-as> '
                  b'<say-as interpret-as="date" format="dmy">25.12.24</say-as> '
                  b'<say-as interpret-as="time">10:30:05 pm</say-as> '
                  b'<say-as interpret-as="telephone">+1 (555) 123-4567</say-as> '
                  b'<say-as interpret-as="currency">42.50 EUR</say-as> '
                  b'<say-as interpret-as="unit">3.5GHz</say-as></speak>',
        "rules-only": b' <speak>Say <phoneme alphabet="x-lofivox" ph="HAY">hi</phoneme>'
                      b'<mark name="m"/> twice\r\n<sub alias="x"/></speak>',
    }
    write("Ssml_fuzz", ssml)

    # TableFile: a table file; an odd first byte puts the file's magic before the rest (see
    # TableFile_fuzz.cpp). The sections are small tables of the generated tables' layouts.
    dictionary_sections = (
        section(b"DWRD", b"0a !\n1bout \"#$\n3ve %\n0be &'\n2d\n")
        + section(b"DCOD", b"".join(b"%s\n" % name.encode() for name in
                                    ([n for n in NAMES if n != "*"] * 2)[:PHONEME_CODES]))
        + section(b"DHOM", b"lead n vLIYD\nread v pREHD\n"))
    tagger_sections = (
        section(b"TSTA", bytes(range(TAGS)))
        + section(b"TTRI", bytes(i % 251 for i in range(TAGS ** 3)))
        + section(b"TWRD", b"a CA1\nthe C\nwon't GA2\n")
        + section(b"TEND", b"ed FE1\nly H\n")
        + section(b"TNOE", b"AB1")
        + section(b"TCST", b"0123456789"))
    tables = {
        "dictionary": b"\x01" + dictionary_sections,
        "tagger": b"\x01" + tagger_sections,
        "both": b"\x01" + dictionary_sections + tagger_sections,
        "size-past-end": b"\x01" + b"DWRD" + (1 << 20).to_bytes(4, "little") + b"0a !\n",
        "header-cut": b"\x01" + section(b"DWRD", b"0a !\n") + b"DCO",
        "no-magic": b"\x00" + dictionary_sections,
        "magic-in-input": b"\x02" + TABLE_MAGIC + tagger_sections,
    }
    write("TableFile_fuzz", tables)


if __name__ == "__main__":
    main()
