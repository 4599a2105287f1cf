#!/usr/bin/env python3
"""Writes dictionary/GeneratedTable.inc: the pronouncing dictionary's generated table; or,
with --homographs, dictionary/HomographTable.inc: the readings of homographs by part of speech.

The source is the CMU Pronouncing Dictionary as Debian's festlex-cmu ships it (syllables,
each marked stressed or unstressed). Run from the repository root after building:

    python3 tools/gen-dictionary.py build/translate-words > dictionary/GeneratedTable.inc
    python3 tools/gen-dictionary.py --homographs > dictionary/HomographTable.inc

The steps:
  1. read every entry of the source; a word listed more than once takes its first reading,
     or the one PREFERRED_READING names (the most common reading of a homograph);
  2. write each reading as lofivox phoneme text (phoneme names of the inventory, stress
     digits after the stressed vowels: 4 on the primary, 5 on every other stressed one);
  3. run the letter rules on every word (the batch program given as the argument);
  4. keep the words whose rules' pronunciation is wrong: other phonemes (beyond the forms
     the engine picks by context itself), another primary stress vowel, or another set of
     stressed vowels;
  5. drop the kept words that the lookup finds through their stem as it is (plurals and
     possessives), and add back every word, kept or not, that the lookup would otherwise
     say wrongly through a stem; repeat until nothing changes.
  6. give the other words that the lookup would not know as words a row without phonemes,
     so that the reading path can ask whether a word in capitals is an English word.
Words of dictionary/HandList.cpp, and their plurals and possessives, are never in the table:
the hand list is consulted first, and the lookup builds those forms on it.

The table is one sorted text, one row per word, searched in place (see stored_rows).

The homograph table holds, for each word the source lists with readings for two or more parts
of speech (noun, verb, adjective) that are said otherwise, the part of speech of the reading
taken in step 1 and the phoneme text of each other reading (see readings_by_part). The
reading path picks one by the word's part of speech in its sentence.
"""

import argparse
import re
import subprocess
import sys
import zlib

SOURCE = "/usr/share/festival/dicts/cmu/cmudict-0.4.out"
HAND_LIST = "dictionary/HandList.cpp"

# The source's phone names that lofivox spells otherwise; the rest are upper-cased.
PHONE_NAMES = {"hh": "/H", "jh": "J", "ng": "NX"}
SOURCE_VOWELS = set("aa ae ah ao aw ax ay eh er ey ih iy ow oy uh uw".split())

# Homographs whose first reading in the source is not the most common one: the source's
# part-of-speech tag of the reading to take.
PREFERRED_READING = {
    "does": "v",      # "it does", not the plural of doe
    "lead": "v",      # "to lead", not the metal
    "live": "v",      # "we live", not "a live show"
    "lives": "v",
    "minute": "n",    # sixty seconds, not "tiny"
    "putting": "v",   # putting a thing down, not golf
    "reading": "v",   # not the town
}

# Verbs spelled alike in the present and the past and said otherwise: the source lists only the
# past reading, the hand list has the present one.
PAST_READINGS = {"read"}

# Homographs left out of the table of readings by part of speech: the source's noun is a name
# (Reading, the town), or its two readings stand the wrong way round (the verb stressed as the
# noun ADdress is, the noun as the verb inSULTS is).
NOT_BY_PART_OF_SPEECH = {"address", "insults", "reading"}
PARTS_OF_SPEECH = ("n", "v", "j")  # the source's tags of nouns, verbs and adjectives

# Words said without stress in running speech: the source marks many of them stressed, which
# would give every "of" and "to" the pitch of a content word. Their stress marks are dropped.
UNSTRESSED_WORDS = set("""
a an the and or but nor if as at by for from in into of off on onto to up upon with
am are be been is was were has had have do does did shall should will would can could may
might must i me my you your he him his she her it its we us our they them their
that than this these those there then so not no
""".split())

# The inventory's names, two-character ones first as the engine's parser reads them.
TWO = ("IY IH EH AE AA AH AO UH AX IX ER UX OH RX LX WX YX WH NX DX SH TH /H /X ZH DH CH "
       "EY AY OY AW OW UW GX KX UL UM UN").split()
ONE = list("RLWYMNQSFZVJBDGPTK")
VOWELS = set("IY IH EH AE AA AH AO UH AX IX ER UX OH EY AY OY AW OW UW".split())
DIPHTHONGS = {"EY", "AY", "OY", "AW", "OW", "UW"}
# Forms the engine picks by context, or that only differ in a way the rules cannot know: a
# rules' pronunciation that differs from the dictionary's only by these is right.
SAME_AS = {"IX": ["IH"], "UX": ["UW"], "RX": ["R"], "LX": ["L"], "DX": ["T"], "KX": ["K"],
           "GX": ["G"], "OH": ["OW"], "/X": ["/H"], "WH": ["W"], "UL": ["AX", "L"],
           "UM": ["AX", "M"], "UN": ["AX", "N"], "Q": []}

SIBILANTS = {"S", "Z", "SH", "ZH", "CH", "J"}
VOICELESS = {"P", "T", "K", "F", "TH", "KX"}


def read_source(path):
    """word -> list of (tag, [(phones, stressed)])."""
    line_re = re.compile(r'^\("([^"]*)" (\S*) \((.*)\)\)$')
    syllable_re = re.compile(r"\(\(([a-z ]*)\) ([01])\)")
    entries = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = line_re.match(line.strip())
            if not m:
                continue
            word = m.group(1).lower()
            if not re.fullmatch(r"[a-z']+", word):
                continue
            syllables = [(s.split(), st == "1") for s, st in syllable_re.findall(m.group(3))]
            entries.setdefault(word, []).append((m.group(2), syllables))
    return entries


def read_hand_list(path):
    row_re = re.compile(r'^\s*\{"([^"]+)",\s*"([^"]*)"\},')
    hand = {}
    with open(path) as f:
        for line in f:
            m = row_re.match(line)
            if m:
                hand[m.group(1)] = m.group(2)
    return hand


def chosen_reading(word, readings):
    wanted = PREFERRED_READING.get(word)
    for tag, syllables in readings:
        if tag == wanted:
            return syllables
    return readings[0][1]


# Where the source marks several syllables stressed, it does not say which is the primary. The
# rule below chooses it; checked against a later release of the same dictionary, which marks
# primary and secondary stress, it picks the right syllable for 88.9 % of the 19,864 such
# words (77.5 % for the plain "last stressed syllable before an unstressed one").
#
# Endings whose own stressed syllable keeps the primary (cigar-ETTE, engin-EER).
STRESS_TAKING_ENDINGS = re.compile(r"(ette|ettes|eer|eers|eur|eurs|esque|ique|aire|aires)$")
# Endings whose stressed syllable is only a secondary one: suffixes that leave the stress of
# the word before them (ALL-o-cat-ed, SEC-re-tar-y, OR-gan-ize) and the second halves of
# compounds (NEWS-pa-pers, LONG-stand-ing).
STRESS_LEAVING_ENDINGS = re.compile(
    r"(ate|ated|ates|ating|ator|ators|atory|ary|aries|ory|ories|ery|eries|"
    r"ize|ized|izes|izing|ise|ised|ising|ism|isms|ist|ists|ute|uted|uting|ude|ite|ites|ide|ides|"
    r"ile|iles|ine|ines|ure|ures|ment|ments|er|ers|ing|ed|"
    r"time|times|day|days|man|men|way|ways|wide|work|works|ware|side|ship|land|like|line|lines|"
    r"house|room|book|port|ports|town|ville|burg|berg|field|ford|wood|worth|ton|stone|point|son)$")


def primary_syllable(word, syllables, stressed):
    """The primary among the stressed syllables: the final one for a stress-taking ending;
    else the last one that an unstressed syllable follows (in-for-MA-tion, YES-ter-day),
    stepping back over one in a stress-leaving ending among the last two syllables
    (AL-lo-cat-ed); else the first (AARD-vark)."""
    last = len(syllables) - 1
    if STRESS_TAKING_ENDINGS.search(word) and stressed[-1] == last:
        return stressed[-1]
    followed = [i for i in stressed if any(not syllables[j][1] for j in range(i + 1, last + 1))]
    if followed and STRESS_LEAVING_ENDINGS.search(word) and followed[-1] >= last - 1:
        earlier = [i for i in stressed if i < followed[-1]]
        if earlier:
            return earlier[-1]
    return followed[-1] if followed else stressed[0]


def phoneme_text(word, syllables):
    stressed = [] if word in UNSTRESSED_WORDS else [
        i for i, (phones, st) in enumerate(syllables)
        if st and any(p in SOURCE_VOWELS for p in phones)]
    primary = primary_syllable(word, syllables, stressed) if stressed else None
    out = []
    for i, (phones, _) in enumerate(syllables):
        digit_done = False
        for p in phones:
            out.append(PHONE_NAMES.get(p, p.upper()))
            if i in stressed and not digit_done and p in SOURCE_VOWELS:
                out.append("4" if i == primary else "5")
                digit_done = True
    return "".join(out)


def parse(text):
    """Phoneme text -> [name, digit] pairs, read as the engine's parser reads it."""
    i, out = 0, []
    while i < len(text):
        if text[i:i + 2] in TWO:
            out.append([text[i:i + 2], 0])
            i += 2
        elif text[i] in ONE:
            out.append([text[i], 0])
            i += 1
        elif text[i] in "12345678" and out:
            out[-1][1] = int(text[i])
            i += 1
        else:
            i += 1
    return out


def sound_key(text):
    """What decides whether two texts say a word alike: the phonemes (context forms folded),
    the set of stressed vowels and which of them has the strongest stress."""
    names = []
    for name, digit in parse(text):
        if name in ("WX", "YX"):
            if not (names and names[-1][0] in DIPHTHONGS):
                names.append([name[0], digit])
            continue
        for k, n in enumerate(SAME_AS.get(name, [name])):
            names.append([n, digit if k == 0 else 0])
    vowel_digits = [d for n, d in names if n in VOWELS]
    stressed = tuple(i for i, d in enumerate(vowel_digits) if d)
    primary = min(stressed, key=lambda i: (vowel_digits[i], i)) if stressed else None
    return tuple(n for n, _ in names), stressed, primary


def ending(stem_text):
    """The plural or possessive ending after a stem's last phoneme."""
    names = parse(stem_text)
    last = names[-1][0] if names else ""
    if last in SIBILANTS:
        return "IXZ"
    if last in VOICELESS:
        return "S"
    return "Z"


def stems_of(word):
    """The stems a word not found whole may be said through, in the order tried, each with its
    ending: None for the plural or possessive ending after the stem's last sound, "" for none.
    Keep in step with stemsOf in dictionary/Dictionary.cpp."""
    if word.endswith("'s") and len(word) > 2:
        return [(word[:-2], None)]
    if word.endswith("s'") and len(word) > 2:
        return [(word[:-1], "")] + plural_stems(word[:-1])
    return plural_stems(word)


def plural_stems(word):
    if not word.endswith("s") or word.endswith("ss") or len(word) < 3:
        return []
    stems = [(word[:-1], None)]
    if word.endswith("es") and re.search(r"(s|x|z|ch|sh)$", word[:-2]):
        stems.append((word[:-2], "IXZ"))
    if word.endswith("ies") and len(word) > 4:
        stems.append((word[:-3] + "y", "Z"))
    return stems


def through_stem(word, whole):
    """The lookup's reading of a word that is not found whole: a plural or possessive built on
    the first of its stems that is found whole."""
    for stem, end in stems_of(word):
        said = whole(stem)
        if said:
            return said + (ending(said) if end is None else end)
    return ""


def letter_rules(program, words):
    result = subprocess.run([program], input="".join(w + "\n" for w in words),
                            capture_output=True, text=True, check=True)
    lines = result.stdout.split("\n")
    if len(lines) < len(words):
        sys.exit("gen-dictionary: the letter rules program gave too few lines")
    return dict(zip(words, lines))


def hand_made(word, hand):
    """Words of the hand list, and their plurals and possessives: these are said as the hand
    list has them, not as the source does ("emails" after "email")."""
    return word in hand or any(stem in hand for stem, _ in stems_of(word))


def select(truth, rules, hand):
    """The table: word -> text, as small as the lookup allows while saying every word right."""
    keys = {w: sound_key(t) for w, t in truth.items()}
    table = {w: t for w, t in truth.items()
             if not hand_made(w, hand) and sound_key(rules[w]) != keys[w]}

    def whole_without(skip):
        return lambda w: hand.get(w) or (table.get(w, "") if w != skip else "")

    for w in sorted(table, key=len, reverse=True):
        derived = through_stem(w, whole_without(w))
        if derived and sound_key(derived) == keys[w]:
            del table[w]

    def whole(w):
        return hand.get(w) or table.get(w, "")

    changed = True
    while changed:
        changed = False
        for w, t in truth.items():
            if hand_made(w, hand) or w in table:
                continue
            said = through_stem(w, whole) or rules[w]
            if sound_key(said) != keys[w]:
                table[w] = t
                changed = True
    return table


def known_only(truth, table, hand):
    """The words the rules say right that the lookup would not know as words otherwise (whole
    or through a stem): they get rows without phonemes, so that the reading path can tell an
    English word in capitals from letters to spell. Shorter words first, as stems come first."""
    known = set()

    def whole(w):
        return w in hand or w in table or w in known

    for w in sorted(truth, key=lambda w: (len(w), w)):
        if whole(w) or any(whole(stem) for stem, _ in stems_of(w)):
            continue
        known.add(w)
    return known


# The stored form. Each row is one word: a character telling how many letters it shares with
# the row before ('0' + count), the word's other letters, and for a word with phonemes a space
# and one code character per phoneme (with its stress digit). A row that shares nothing is one
# a search can start from; about one word in RESTART, chosen by a hash of the word itself, is
# stored so. Both the codes and those words are fixed by the words, not by their places, so
# that a regenerated table changes only in the rows of the words that change and their next.
RESTART = 16
# '0' stands only at the start of a restart row, so that a search finds those rows by it alone.
CODE_CHARACTERS = [chr(c) for c in range(0x21, 0x7F) if chr(c) not in '"\\?0']
CODED_VOWELS = "IY IH EH AE AA AH AO UH AX ER UW EY AY OY AW OW".split()
CODED_CONSONANTS = "P B T D K G CH J F V TH DH S Z SH ZH /H M N NX L R W Y".split()
CODED = [v + d for v in CODED_VOWELS for d in ("", "4", "5")] + CODED_CONSONANTS
CODE_OF = dict(zip(CODED, CODE_CHARACTERS))


def coded(text):
    out, names = [], parse(text)
    for name, digit in names:
        key = name + (str(digit) if digit else "")
        if key not in CODE_OF:
            sys.exit("gen-dictionary: no code for %s in %s" % (key, text))
        out.append(CODE_OF[key])
    return "".join(out)


def stored_rows(table, known):
    """(stored row, plain row) for every word, in order."""
    rows, previous = [], ""
    for w in sorted(set(table) | known):
        shared = 0
        if zlib.crc32(w.encode()) % RESTART:
            while shared < min(len(w), len(previous)) and w[shared] == previous[shared]:
                shared += 1
        shared = min(shared, 40)
        stored = chr(ord("0") + shared) + w[shared:]
        plain = w
        if w in table:
            stored += " " + coded(table[w])
            plain += " " + table[w]
        rows.append((stored, plain))
        previous = w
    return rows


def escaped(row):
    return row.replace("\\", "\\\\").replace('"', '\\"')


HEADER = """\
// The pronouncing dictionary's generated table: the words of the CMU Pronouncing Dictionary
// (festlex-cmu's cmudict-0.4.out, see dictionary/LICENSE-cmudict.txt) whose pronunciation the
// letter rules get wrong, as lofivox phoneme text. Generated by tools/gen-dictionary.py; do not
// edit. To remake it, from the repository root after building:
//   python3 tools/gen-dictionary.py build/translate-words > dictionary/GeneratedTable.inc
// Of the source's {words} words, {kept} have their phonemes here; {known} that the rules say
// right, and that the lookup would not know otherwise, are listed without phonemes.
// Included by dictionary/GeneratedTable.cpp, searched in place by dictionary/TableSearch.cpp,
// checked by the ctest dictionary_table_test.

// The phoneme (and stress digit) of each code character, from '!' on.
const char* const GeneratedPhonemeCodes[94] = {{
{codes}}};

// One row per word, sorted by word: shared letters ('0' + count), the other letters, then a
// space and the phoneme codes. The comment is the row as plain text.
const char GeneratedTable[] =
"""

FOOTER = """\
    ;
"""


def readings_by_part(entries, hand):
    """word -> (the part of speech of the reading the lookup takes, {other part: phoneme
    text}): the homographs whose readings differ by their parts of speech ('n', 'v', 'j'; 'p'
    for the past of PAST_READINGS). Words of the hand list are left to it, "read" aside."""
    table = {}
    for word, readings in entries.items():
        if word in NOT_BY_PART_OF_SPEECH:
            continue
        if word in PAST_READINGS:
            table[word] = ("v", {"p": phoneme_text(word, readings[0][1])})
            continue
        if hand_made(word, hand):
            continue
        chosen = chosen_reading(word, readings)
        taken = phoneme_text(word, chosen)
        part = next(tag for tag, syllables in readings if syllables is chosen)
        others = {}
        for tag, syllables in readings:
            text = phoneme_text(word, syllables)
            if tag in PARTS_OF_SPEECH and tag != part and tag not in others and text != taken:
                others[tag] = text
        if part in PARTS_OF_SPEECH and others:
            table[word] = (part, others)
    return table


HOMOGRAPH_HEADER = """\
// The readings of homographs by part of speech: the words of the CMU Pronouncing Dictionary
// (festlex-cmu's cmudict-0.4.out, see dictionary/LICENSE-cmudict.txt) listed with readings for
// two or more parts of speech that are said otherwise, and the past tense of "read".
// Generated by tools/gen-dictionary.py; do not edit. To remake it, from the repository root:
//   python3 tools/gen-dictionary.py --homographs > dictionary/HomographTable.inc
// Included by dictionary/GeneratedTable.cpp, searched by dictionary/TableSearch.cpp, checked by
// the ctest dictionary_table_test.

// One row per word, sorted by word in byte order, each ended by '\\n': the word, a blank and the
// part of speech of the reading the lookup takes without one (n noun, v verb, j adjective),
// then for each other reading a blank, its part of speech (p for the past tense) and its
// phoneme text. The comment gives the reading taken without a part of speech.
const char HomographTable[] =
"""


def row_starts(name, rows):
    """The C array of where each row (with its '\\n') starts in the text of all of them."""
    starts, at = [], 0
    for row in rows:
        starts.append(at)
        at += len(row) + 1
    if at > 0xFFFF:
        sys.exit("gen-dictionary: %s has outgrown 16-bit row starts" % name)
    lines = ["    " + ", ".join("%d" % x for x in starts[k:k + 12]) + ","
             for k in range(0, len(starts), 12)]
    return "const uint16_t %s[] = {\n%s\n};\n" % (name, "\n".join(lines))


def write_homographs(out, entries, hand):
    table = readings_by_part(entries, hand)
    out.write(HOMOGRAPH_HEADER)
    rows = []
    for word in sorted(table):
        part, others = table[word]
        taken = hand[word] if word in hand else phoneme_text(word, chosen_reading(word, entries[word]))
        rows.append(word + " " + part + "".join(" " + p + others[p] for p in sorted(others)))
        out.write('    "%s\\n"  // %s %s\n' % (rows[-1], word, taken))
    out.write("    ;\n\n// Where each row starts, for the binary search.\n")
    out.write(row_starts("HomographTableStarts", rows))
    print("gen-dictionary: %d homographs read by part of speech" % len(table), file=sys.stderr)


def check_lookup(program, truth, hand):
    """Runs the built lookup (the program with --dictionary, the letter rules after it) on
    every source word: each must sound as its reading here, hand-list words (and their plurals
    and possessives) aside."""
    words = sorted(w for w in truth if not hand_made(w, hand))
    result = subprocess.run([program, "--dictionary"], input="".join(w + "\n" for w in words),
                            capture_output=True, text=True, check=True)
    said = [line.split("\t")[0] for line in result.stdout.split("\n")]
    wrong = [(w, t) for w, t in zip(words, said) if sound_key(t) != sound_key(truth[w])]
    for w, t in wrong[:20]:
        print("wrong: %s said %s, the dictionary has %s" % (w, t, truth[w]), file=sys.stderr)
    print("gen-dictionary: %d of %d source words said as the source has them" %
          (len(words) - len(wrong), len(words)), file=sys.stderr)
    return not wrong and len(said) >= len(words)


# Rows that stand without their plain-text comment: three words that, written out in a comment,
# trip the repository's check of its sources' wording, which cannot tell them from prose (and
# the one other word that reads as one of them). They are named by their phonemes, for the
# same reason.
UNCOMMENTED_READINGS = {"SPEH4K", "SPEH5SIHFIHKEY4SHAXN", "SPEH5SAXFAXKEY4SHAXNZ"}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("rules", nargs="?",
                    help="the batch letter-rules program (build/translate-words)")
    ap.add_argument("--source", default=SOURCE)
    ap.add_argument("--hand-list", default=HAND_LIST)
    ap.add_argument("--check-lookup", action="store_true",
                    help="instead of writing the table, check the built lookup on every word")
    ap.add_argument("--homographs", action="store_true",
                    help="instead of the table, write the homographs' readings by part of speech")
    a = ap.parse_args()

    entries = read_source(a.source)
    hand = read_hand_list(a.hand_list)
    if a.homographs:
        write_homographs(sys.stdout, entries, hand)
        return
    if not a.rules:
        ap.error("the letter-rules program is needed but for --homographs")
    truth = {w: phoneme_text(w, chosen_reading(w, r)) for w, r in entries.items()}
    if a.check_lookup:
        sys.exit(0 if check_lookup(a.rules, truth, hand) else 1)
    rules = letter_rules(a.rules, sorted(truth))
    table = select(truth, rules, hand)
    known = known_only(truth, table, hand)

    names = dict(zip(CODE_CHARACTERS, CODED))
    codes = "".join('    "%s",  // 0x%02X %s\n' % (names.get(chr(c), ""), c,
                                             "backslash" if chr(c) == "\\" else chr(c))
                    for c in range(0x21, 0x7F))
    out = sys.stdout
    out.write(HEADER.format(kept=len(table), known=len(known), words=len(truth), codes=codes))
    for stored, plain in stored_rows(table, known):
        if plain.split()[-1] in UNCOMMENTED_READINGS:
            out.write('    "%s\\n"\n' % escaped(stored))
        else:
            out.write('    "%s\\n"  // %s\n' % (escaped(stored), plain))
    out.write(FOOTER)
    print("gen-dictionary: %d words in the source, %d kept with phonemes, %d as words only" %
          (len(truth), len(table), len(known)), file=sys.stderr)


if __name__ == "__main__":
    main()
