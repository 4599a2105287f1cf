#!/usr/bin/env python3
"""Writes text/CharacterNamesTable.cpp: short spoken names of the characters the voices cannot
say as they stand, from Debian's unicode-data package (/usr/share/unicode/UnicodeData.txt):
accented Latin letters as their letter and accents ("ee acute"), the letters of the Greek,
Cyrillic, Armenian, Hebrew, Arabic, Devanagari, Thai, Georgian and kana scripts as the script
and the letter's name ("Cyrillic zhe"), and the ideographs and Hangul syllables as ranges
("Chinese character"). Run from the repository root (it installs unicode-data when missing):

    python3 tools/gen-character-names.py > text/CharacterNamesTable.cpp
"""

import os
import re
import subprocess
import sys

DATA = "/usr/share/unicode/UnicodeData.txt"

# Letter names as the letter rules say them.
LETTERS = {
    "a": "ay", "b": "bee", "c": "see", "d": "dee", "e": "ee", "f": "eff", "g": "jee",
    "h": "aitch", "i": "eye", "j": "jay", "k": "kay", "l": "el", "m": "em", "n": "en",
    "o": "oh", "p": "pee", "q": "cue", "r": "ar", "s": "ess", "t": "tee", "u": "you",
    "v": "vee", "w": "double you", "x": "ex", "y": "why", "z": "zee",
}

# Accents as said after the letter; the others by their own (lower-case) names.
ACCENTS = {
    "DIAERESIS": "umlaut",
    "RING ABOVE": "ring",
    "DOT ABOVE": "dot",
    "HOOK ABOVE": "hook",
    "DOT BELOW": "dot below",
}

# Latin letters without an accent that have names of their own.
LATIN_PLAIN = {"AE", "ETH", "THORN", "SHARP S", "OE", "ENG", "DOTLESS I", "DOTLESS J"}

# Blocks of the scripts read by letter names: first, last, the script's enumerator.
SCRIPT_BLOCKS = [
    (0x00C0, 0x024F, "Latin"),
    (0x1E00, 0x1EFF, "Latin"),
    (0x0370, 0x03FF, "Greek"),
    (0x0400, 0x04FF, "Cyrillic"),
    (0x0530, 0x058F, "Armenian"),
    (0x0590, 0x05FF, "Hebrew"),
    (0x0600, 0x06FF, "Arabic"),
    (0x0900, 0x097F, "Devanagari"),
    (0x0E00, 0x0E7F, "Thai"),
    (0x10A0, 0x10FF, "Georgian"),
    (0x3040, 0x309F, "Hiragana"),
    (0x30A0, 0x30FF, "Katakana"),
]

# Ranges named as a whole ("<CJK Ideograph, First>" .. "Last"): the range name's start, the
# script, the name.
RANGE_NAMES = [
    ("CJK Ideograph", "Chinese", "character"),
    ("Hangul Syllable", "Korean", "character"),
]

SCRIPTS = ["Latin", "Greek", "Cyrillic", "Armenian", "Hebrew", "Arabic", "Devanagari", "Thai",
           "Georgian", "Hiragana", "Katakana", "Chinese", "Korean"]


# A vowel standing alone in another script's letter name (kana "A", Cyrillic "I") is a
# sound, not the Latin letter.
VOWELS = {"a": "ah", "e": "eh", "i": "ee", "o": "oh", "u": "oo"}


def spoken(words, latin=True):
    """Unicode's upper-case words as said: single letters by their names (Latin) or their
    sounds (other scripts)."""
    out = []
    for word in words.lower().split():
        out.append(LETTERS.get(word, word) if latin else VOWELS.get(word, word))
    return " ".join(out)


def latin_name(rest):
    """ 'A WITH RING ABOVE' -> 'ay ring'; None for what is not read."""
    base, _, accents = rest.partition(" WITH ")
    if not accents and base not in LATIN_PLAIN:
        return None
    if " " in base and base not in LATIN_PLAIN:
        return None  # "SMALL CAPITAL", "TURNED", ... : not a plain letter
    if base in LATIN_PLAIN:
        said = spoken(" ".join(base)) if len(base) == 2 else spoken(base)
    else:
        if len(base) != 1:
            return None
        said = LETTERS[base.lower()]
    for accent in accents.split(" AND ") if accents else []:
        said += " " + ACCENTS.get(accent, accent.lower())
    return said


def script_letter(name, script):
    """The letter's name within its script, and whether it is a capital."""
    m = re.match(r"^[A-Z]+ (CAPITAL |SMALL )?LETTER (.+)$", name)
    if not m:
        return None, False
    capital = m.group(1) == "CAPITAL "
    rest = m.group(2)
    if script == "Latin":
        return latin_name(rest), capital
    if " WITH " in rest and script in ("Greek", "Cyrillic"):
        return None, False  # accented forms: rare outside old texts
    return spoken(rest, latin=False), capital


def main():
    if not os.path.exists(DATA):
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run(["bash", os.path.join(here, "..", "scripts", "install-deps.sh"),
                        "unicode-data"], check=True, stdout=sys.stderr)
    rows, ranges, first = [], [], {}
    for line in open(DATA, encoding="ascii"):
        fields = line.split(";")
        code, name = int(fields[0], 16), fields[1]
        if name.startswith("<"):
            for start, script, said in RANGE_NAMES:
                if name.startswith("<" + start):
                    if name.endswith("First>"):
                        first[start] = code
                    elif name.endswith("Last>"):
                        ranges.append((first.pop(start), code, script, said))
            continue
        for low, high, script in SCRIPT_BLOCKS:
            if low <= code <= high:
                said, capital = script_letter(name, script)
                if said:
                    rows.append((code, script, capital, said))
    names = sorted({r[3] for r in rows} | {r[3] for r in ranges})
    offsets, pool = {}, ""
    for n in names:
        offsets[n] = len(pool)
        pool += n + "\0"
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "unicode-data"],
                             capture_output=True, text=True).stdout or "unknown"

    w = sys.stdout.write
    w("// The spoken names of characters past ASCII, for text/CharacterNames.cpp. Generated by\n")
    w("// tools/gen-character-names.py from Debian's unicode-data %s, its file\n" % version)
    w("// %s (licence: text/UnicodeData-LICENSE.txt); do not edit.\n" % DATA)
    w("// To remake it, from the repository root:\n")
    w("// python3 tools/gen-character-names.py > text/CharacterNamesTable.cpp\n")
    w('#include "text/CharacterNames.h"\n\nnamespace lofivox {\n\n')
    w("// clang-format off\n")
    w("// Every name once, each ended by a NUL; the rows give where theirs starts.\n")
    w("const char CharacterNamePool[] =\n")
    chunk = ""
    for n in names:
        piece = n.replace("\\", "\\\\").replace('"', '\\"') + "\\0"
        if len(chunk) + len(piece) > 88:
            w('    "%s"\n' % chunk)
            chunk = ""
        chunk += piece
    w('    "%s";\n\n' % chunk)
    w("const CharacterNameRow CharacterNameRows[] = {\n")
    w("  // code     script                 capital  name\n")
    for code, script, capital, said in rows:
        w("  {0x%05X, Script::%-11s %-5s, %5d},  // %s\n" %
          (code, script + ",", "true" if capital else "false", offsets[said], said))
    w("};\n")
    w("const size_t CharacterNameRowCount = %d;\n\n" % len(rows))
    w("const CharacterNameRange CharacterNameRanges[] = {\n")
    w("  // first    last     script         name\n")
    for low, high, script, said in ranges:
        w("  {0x%05X, 0x%05X, Script::%-8s %5d},  // %s\n" %
          (low, high, script + ",", offsets[said], said))
    w("};\n")
    w("const size_t CharacterNameRangeCount = %d;\n" % len(ranges))
    w("// clang-format on\n\n}  // namespace lofivox\n")


if __name__ == "__main__":
    main()
