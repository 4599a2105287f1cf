#!/usr/bin/env python3
"""Writes tagger/TaggerTable.inc: the part-of-speech tagger's trigram model and word table.

The source is Debian's festlex-poslex: a lexicon of words with their tags' probabilities and a
trigram model of the tags, counted on newswire. Run from the repository root:

    python3 tools/gen-tagger.py > tagger/TaggerTable.inc

The steps:
  1. read the trigram counts (wsj.wp39.tri.ngrambin, layout below) and fold the source's 38
     tags into the 24 of tagger/Tagger.h (the enum Tag and the source tags on each of its
     lines);
  2. smooth the trigram by deleted interpolation with the bigram and unigram counts made from
     it, and write each P(tag | two tags before) as a cost, and P(tag | Punctuation) as the
     cost of a sentence's first tag;
  3. read the lexicon (wsj.wp39.poslexR: for each word, log P(word | tag) of every tag seen
     with it) and turn it into counts of each word with each of our tags, the possessives
     (POSSESSIVE_DETERMINERS) counted as determiners;
  4. give each homograph of the pronouncing dictionary (the words its homograph table reads by
     part of speech, from festlex-cmu: tools/gen-dictionary.py's readings_by_part) every part
     of speech it is read with, as HOMOGRAPH_SHARE of a token where the lexicon lacks it (by
     its ending where the lexicon lacks the word), and bring its tags' costs closer together
     (HOMOGRAPH_FLATTENING): newswire saw few of them in their rarer use ("the refuse", "they
     console");
  5. estimate the tags of unknown words from their last letters (up to ENDING_LETTERS), over
     the lexicon's rare words, each ending smoothed towards the shorter one;
  6. keep the words whose tags the endings would not give: homographs, words seen at least
     COMMON_WORD times, and rarer ones seen at least UNPREDICTED_WORD times whose likeliest tag
     is not the one their ending gives (unless it is a proper noun's, which a capital gives);
     keep the endings of enough rare words that say something their shorter ending does not.

Costs are eighths of a nat (the natural logarithm), -8 ln P, rounded: one byte each.

The trigram file, as read here:
    "NgramBin_2 3\\n"             the format's name and the order of the model (3)
    tag names, blank-separated, "\\n"   the tags of the two history positions
    tag names, blank-separated, "\\n"   the tags of the predicted position (the same list)
    then big-endian 8-byte IEEE doubles to the end of the file: the count of every trigram
    (first tag, second tag, predicted tag), the first tag outermost and the predicted tag
    innermost, where a run of empty cells is written as one negative value: -k stands for
    k - 1 zeros. Counts are whole numbers, except the smallest, which come as three fractional
    values (0.0623, 0.8996, 1.8800: discounted counts of the rarest trigrams, taken as they
    are). The script checks that the cells come out at tags cubed.
"""

import argparse
import importlib.util
import math
import os
import re
import struct
import sys

LEXICON = "/usr/share/festival/dicts/wsj.wp39.poslexR"
TRIGRAMS = "/usr/share/festival/dicts/wsj.wp39.tri.ngrambin"
TAGGER_HEADER = "tagger/Tagger.h"
HERE = os.path.dirname(os.path.abspath(__file__))

# A homograph's parts of speech that the lexicon lacks get this share of a token each, on the
# tags its spelling allows (form_tags).
HOMOGRAPH_SHARE = 1.0
# A homograph's tag costs, above its likeliest tag's, are multiplied by this: newswire's counts
# say which use was common there, not which one a sentence has.
HOMOGRAPH_FLATTENING = 0.5
# The source tags possessives before a noun as it tags pronouns (prp): "his conduct" then
# reads like "they conduct". These words are only possessives and go before nouns, as
# determiners do: their counts are taken as a Determiner's.
POSSESSIVE_DETERMINERS = {"my", "your", "his", "its", "our", "their"}

# Words seen this often are kept whatever their ending says, and words seen UNPREDICTED_WORD
# times or more whose likeliest tag is not their ending's (nor a proper noun's, which a capital
# gives); the endings are counted over the words seen at most RARE_WORD times, which are the
# most like the words never seen.
COMMON_WORD = 20
RARE_WORD = 10
UNPREDICTED_WORD = 5
ENDING_LETTERS = 4
# A word's tags more than this many eighths of a nat above its likeliest are dropped (one use
# in some three thousand, mostly tagging slips in the source); an unknown word's candidates
# are its ending's tags within UNKNOWN_WORD_RANGE, at most UNKNOWN_WORD_TAGS of them.
WORD_RANGE = 64
UNKNOWN_WORD_RANGE = 48
# The tags a word the table does not list can have: the lexicon has every word of the others
# (determiners, pronouns, prepositions, ...), which are few and common.
OPEN_CLASSES = ["Noun", "PluralNoun", "ProperNoun", "Adjective", "Number", "Adverb", "BaseVerb",
                "PresentVerb", "ThirdPersonVerb", "PastVerb", "Participle", "Gerund"]
UNKNOWN_WORD_TAGS = 6
# An ending is kept when at least ENDING_WORDS rare words (counted with their uses) end so and
# its candidates differ from its shorter ending's by ENDING_DIFFERENCE or more.
ENDING_WORDS = 50
ENDING_DIFFERENCE = 8
COST_UNITS = 8  # per nat
MAX_COST = 255

# Cost characters of the word and ending rows: '!' to '~' without '"', '?' and '\\' (which a C
# string would have to escape), so from 0 to 90; tags are written 'A' + their number.
COST_CHARACTERS = [chr(c) for c in range(0x21, 0x7F) if chr(c) not in '"?\\']


def read_tags(path):
    """[(name, [source tags])] in the order of the enum Tag of tagger/Tagger.h."""
    text = open(path).read()
    body = re.search(r"enum class Tag : uint8_t \{(.*?)\n\};", text, re.S).group(1)
    tags = []
    for name, comment in re.findall(r"^\s*(\w+),\s*// (.*)$", body, re.M):
        if name == "Unknown":
            continue
        tags.append((name, comment.split(":")[0].split()))
    count = int(re.search(r"constexpr int TagCount = (\d+);", text).group(1))
    if count != len(tags):
        sys.exit("gen-tagger: TagCount is %d, the enum lists %d tags" % (count, len(tags)))
    return tags


def read_trigrams(path):
    """(source tags, cells): cells[(a * n + b) * n + c] counts tag c after tags a, b."""
    data = open(path, "rb").read()
    magic, history, predicted, rest = data.split(b"\n", 3)
    if magic != b"NgramBin_2 3" or history != predicted:
        sys.exit("gen-tagger: %s is not a trigram file of one tag list" % path)
    tags = history.decode().split()
    if len(rest) % 8:
        sys.exit("gen-tagger: %s does not end on a whole count" % path)
    values = struct.unpack(">%dd" % (len(rest) // 8), rest)
    cells = []
    for v in values:
        if v < 0:
            cells.extend([0.0] * (int(-v) - 1))
        else:
            cells.append(v)
    if len(cells) != len(tags) ** 3:
        sys.exit("gen-tagger: %d cells where %d tags need %d" % (len(cells), len(tags),
                                                                 len(tags) ** 3))
    return tags, cells


def read_lexicon(path):
    """word -> {source tag: log P(word | tag)}."""
    row = re.compile(r'^\("((?:[^"\\]|\\.)*)" \((.*)\) \(\) \)$')
    lexicon = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = row.match(line.strip())
            if m:
                lexicon[m.group(1)] = {t: float(p) for t, p in
                                       re.findall(r"\((\S+) (-?[\d.]+)\)", m.group(2))}
    return lexicon


def dictionary_generator():
    """tools/gen-dictionary.py as a module: its homographs and its row starts are ours too."""
    sys.dont_write_bytecode = True  # no tools/__pycache__ in the checkout
    found = importlib.util.spec_from_file_location("gen_dictionary",
                                                   os.path.join(HERE, "gen-dictionary.py"))
    dictionary = importlib.util.module_from_spec(found)
    found.loader.exec_module(dictionary)
    return dictionary


def homograph_parts(dictionary):
    """word -> the parts of speech ('n', 'v', 'j') of the readings that the dictionary's
    homograph table (tools/gen-dictionary.py --homographs) picks among."""
    entries = dictionary.read_source(dictionary.SOURCE)
    hand = dictionary.read_hand_list(dictionary.HAND_LIST)
    parts = {}
    for word, (taken, others) in dictionary.readings_by_part(entries, hand).items():
        parts[word] = {"v" if part == "p" else part for part in [taken, *others]}
    return parts


def cost(p):
    return min(MAX_COST, max(0, round(-COST_UNITS * math.log(p))))


class Model:
    """The source's counts folded into our tags."""

    def __init__(self, tags, trigram_tags, cells, lexicon):
        self.names = [name for name, _ in tags]
        n = len(tags)
        self.n = n
        fold = {}
        for k, (_, sources) in enumerate(tags):
            for s in sources:
                fold[s] = k
        missing = [t for t in trigram_tags if t not in fold]
        if missing:
            sys.exit("gen-tagger: no tag of tagger/Tagger.h stands for %s" % " ".join(missing))
        m = len(trigram_tags)
        ours = [fold[t] for t in trigram_tags]
        self.c3 = [[[0.0] * n for _ in range(n)] for _ in range(n)]
        source_counts = [0.0] * m
        for a in range(m):
            for b in range(m):
                for c in range(m):
                    x = cells[(a * m + b) * m + c]
                    if x:
                        self.c3[ours[a]][ours[b]][ours[c]] += x
                        source_counts[c] += x
        self.c2 = [[sum(self.c3[a][b][c] for a in range(n)) for c in range(n)] for b in range(n)]
        self.c1 = [sum(self.c2[b][c] for b in range(n)) for c in range(n)]
        self.total = sum(self.c1)
        # Words: counts with our tags, P(word | source tag) times the source tag's count.
        self.words = {}
        for word, probabilities in lexicon.items():
            counts = [0.0] * n
            for t, lp in probabilities.items():
                if t in fold:
                    counts[fold[t]] += math.exp(lp) * source_counts[trigram_tags.index(t)]
            if word in POSSESSIVE_DETERMINERS:
                pronoun, determiner = self.names.index("Pronoun"), self.names.index("Determiner")
                counts[determiner] += counts[pronoun]
                counts[pronoun] = 0.0
            self.words[word] = counts

    def interpolation(self):
        """The weights of the trigram, bigram and unigram estimates, by deleted
        interpolation: each trigram's count goes to the estimate that predicts it best when
        that one trigram is left out."""
        n, weights = self.n, [0.0, 0.0, 0.0]
        for a in range(n):
            for b in range(n):
                history = sum(self.c3[a][b])
                for c in range(n):
                    x = self.c3[a][b][c]
                    if x <= 0:
                        continue
                    estimates = [
                        (self.c1[c] - 1) / (self.total - 1),
                        (self.c2[b][c] - 1) / (self.c1[b] - 1) if self.c1[b] > 1 else 0,
                        (x - 1) / (history - 1) if history > 1 else 0,
                    ]
                    weights[max(range(3), key=lambda i: estimates[i])] += x
        return [w / sum(weights) for w in weights]

    def transitions(self):
        """P(c | a, b) of every three tags, smoothed."""
        n = self.n
        l1, l2, l3 = self.interpolation()
        table = [[[0.0] * n for _ in range(n)] for _ in range(n)]
        for a in range(n):
            for b in range(n):
                history = sum(self.c3[a][b])
                for c in range(n):
                    p3 = self.c3[a][b][c] / history if history > 0 else 0.0
                    p2 = self.c2[b][c] / self.c1[b] if self.c1[b] > 0 else 0.0
                    table[a][b][c] = l3 * p3 + l2 * p2 + l1 * self.c1[c] / self.total
        return table, (l1, l2, l3)

    def starts(self, weights):
        """P(tag | a sentence's start), as the tag after one Punctuation tag: the trigram's
        rows after two of them count mostly a quotation's close (", '' says"), where a
        sentence's first words are rarely its verb."""
        l1, l2, _ = weights
        p = self.names.index("Punctuation")
        return [(l2 * self.c2[p][c] / self.c1[p] + l1 * self.c1[c] / self.total) / (l1 + l2)
                for c in range(self.n)]

    def emission_costs(self, counts):
        """The costs -ln P(word | tag) of a word's counted tags, in nats."""
        return {t: -math.log(c / self.c1[t]) for t, c in enumerate(counts) if c > 0}


def is_word(word):
    return re.fullmatch(r"[a-z']+", word) is not None and re.search(r"[a-z]", word) is not None


def form_tags(model, word, part):
    """The tags a homograph's part of speech can have, spelled as it is."""
    plural = word.endswith("s") and not word.endswith("ss")
    if part == "n":
        names = ["PluralNoun"] if plural else ["Noun"]
    elif part == "j":
        names = ["Adjective"]
    elif plural:
        names = ["ThirdPersonVerb"]
    elif word.endswith("ing"):
        names = ["Gerund"]
    elif word.endswith("ed"):
        names = ["PastVerb", "Participle"]
    else:
        names = ["BaseVerb", "PresentVerb"]
    return [model.names.index(name) for name in names]


def homograph_costs(model, endings, word, parts):
    """A homograph's tag costs, in nats: its counts with a share for each part of speech the
    lexicon lacks; for a word the lexicon lacks, its ending's costs over the tags its parts of
    speech allow."""
    allowed = [t for part in sorted(parts) for t in form_tags(model, word, part)]
    counts = model.words.get(word)
    if counts is None or not any(counts):
        ending = endings.relative_costs(endings.longest(word))
        costs = {t: ending.get(t, UNKNOWN_WORD_RANGE) / COST_UNITS for t in allowed}
    else:
        counts = list(counts)
        for t in allowed:
            counts[t] += HOMOGRAPH_SHARE
        costs = model.emission_costs(counts)
    best = min(costs.values())
    return {t: best + (c - best) * HOMOGRAPH_FLATTENING for t, c in costs.items()}


class Endings:
    """P(tag | last letters) over the rare words, each ending's estimate smoothed towards its
    shorter ending's with the weight theta, the spread of the tags' own probabilities; the
    shortest towards the tags of all the rare words."""

    def __init__(self, model):
        self.model = model
        n = model.n
        self.prior = [c / model.total for c in model.c1]
        self.theta = math.sqrt(sum((p - 1 / n) ** 2 for p in self.prior) / (n - 1))
        self.counts = {"": [0.0] * n}
        for word, counts in model.words.items():
            if not is_word(word) or "'" in word or sum(counts) > RARE_WORD:
                continue
            for k in range(0, min(ENDING_LETTERS, len(word) - 1) + 1):
                ending = word[len(word) - k:]
                row = self.counts.setdefault(ending, [0.0] * n)
                for t in range(n):
                    row[t] += counts[t]
        # A word without a listed ending is like the rare words as a whole.
        rare = sum(self.counts[""])
        self.probabilities = {"": [c / rare for c in self.counts[""]]}
        for ending in sorted(self.counts, key=len)[1:]:
            parent = self.probabilities[ending[1:]]
            row = self.counts[ending]
            seen = sum(row)
            self.probabilities[ending] = [(row[t] / seen + self.theta * parent[t]) /
                                          (1 + self.theta) for t in range(n)]

    def longest(self, word):
        for k in range(min(ENDING_LETTERS, len(word) - 1), 0, -1):
            if word[-k:] in self.probabilities:
                return word[-k:]
        return ""

    def relative_costs(self, ending):
        """The ending's candidates: relative costs of -ln(P(tag | ending) / P(tag)), in units,
        of the open classes' tags."""
        p = self.probabilities[ending]
        open_tags = [self.model.names.index(name) for name in OPEN_CLASSES]
        raw = {t: -COST_UNITS * math.log(p[t] / self.prior[t]) for t in open_tags if p[t] > 0}
        best = min(raw.values())
        ranked = sorted((round(c - best), t) for t, c in raw.items())
        return {t: c for c, t in ranked[:UNKNOWN_WORD_TAGS] if c <= UNKNOWN_WORD_RANGE}


def relative_word_costs(costs):
    best = min(costs.values())
    units = {t: round(COST_UNITS * (c - best)) for t, c in costs.items()}
    return {t: u for t, u in units.items() if u <= WORD_RANGE}


def best_tag(costs):
    return min(costs, key=lambda t: (costs[t], t))


def kept_words(model, endings, homographs):
    """word -> relative costs of its tags, for the words the table keeps."""
    proper = model.names.index("ProperNoun")
    kept = {}
    for word, counts in model.words.items():
        if not is_word(word):
            continue
        if word in homographs:
            kept[word] = relative_word_costs(homograph_costs(model, endings, word, homographs[word]))
            continue
        costs = relative_word_costs(model.emission_costs(counts))
        if not costs:
            continue
        if sum(counts) >= COMMON_WORD:
            kept[word] = costs
            continue
        tag = best_tag(costs)
        if (sum(counts) >= UNPREDICTED_WORD and tag != proper and
                tag != best_tag(endings.relative_costs(endings.longest(word)))):
            kept[word] = costs
    for word, parts in homographs.items():
        if word not in kept and is_word(word):
            kept[word] = relative_word_costs(homograph_costs(model, endings, word, parts))
    return kept


def differs(costs, other):
    """Whether two candidate lists tell a tagger something different: another cheapest tag,
    or a tag whose cost moves by ENDING_DIFFERENCE or more (a missing tag costing the range)."""
    if best_tag(costs) != best_tag(other):
        return True
    return any(abs(costs.get(t, UNKNOWN_WORD_RANGE) - other.get(t, UNKNOWN_WORD_RANGE)) >=
               ENDING_DIFFERENCE for t in set(costs) | set(other))


def kept_endings(endings):
    """ending -> relative costs, for the endings of at least ENDING_WORDS rare words whose
    candidates differ from those of the longest shorter ending kept (which the lookup then
    falls back to)."""
    kept = {}
    for ending in sorted(endings.probabilities, key=len):
        if not ending or sum(endings.counts[ending]) < ENDING_WORDS:
            continue
        costs = endings.relative_costs(ending)
        parent = ending[1:]
        while parent and parent not in kept:
            parent = parent[1:]
        if differs(costs, kept[parent] if parent else endings.relative_costs("")):
            kept[ending] = costs
    return kept


def codes(costs):
    """The cheapest tag's letter, then each other tag's letter and cost character."""
    ranked = sorted(costs.items(), key=lambda item: (item[1], item[0]))
    return "".join(chr(ord("A") + t) + (COST_CHARACTERS[c] if k else "")
                   for k, (t, c) in enumerate(ranked))


def described(names, costs):
    ranked = sorted(costs.items(), key=lambda item: (item[1], item[0]))
    return " ".join("%s %d" % (names[t], c) for t, c in ranked)


HEADER = """\
// The part-of-speech tagger's model: the trigram costs of the tags and the tags of words and
// word endings, from festlex-poslex (wsj.wp39.tri.ngrambin and wsj.wp39.poslexR, see
// tagger/LICENSE-poslex.txt), its homographs those of festlex-cmu that the dictionary reads by
// part of speech. Generated by tools/gen-tagger.py; do not edit. To remake it, from the
// repository root (festlex-poslex and festlex-cmu installed):
//   python3 tools/gen-tagger.py > tagger/TaggerTable.inc
// Costs are eighths of a nat (-8 ln P). The trigram is smoothed with weights {l3:.3f} (trigram),
// {l2:.3f} (bigram) and {l1:.3f} (unigram). Of the lexicon's {words} words, {kept} are kept ({homographs}
// homographs of the pronouncing dictionary among them); {endings} endings of up to {letters} letters
// give the tags of the others and of words never seen.
// Included by tagger/TaggerTable.cpp, read by tagger/Tagger.cpp, checked by the ctest
// tagger_table_test.

// The cost of each tag as a sentence's first, as the enum Tag of tagger/Tagger.h numbers them.
const uint8_t TagStartCosts[{n}] = {{{start}}};

// The cost of each tag (the innermost index) after the two before it; a sentence's second tag
// comes after Punctuation and its first.
const uint8_t TagTrigramCosts[{n}][{n}][{n}] = {{
"""

WORDS_HEADER = """\
};

// One row per word, sorted by word in byte order, each ended by '\\n': the word in lower case,
// then its tags, cheapest first, each as 'A' + the tag's number, the others than the cheapest
// followed by a cost character (see TaggerCostCharacters), their cost above the cheapest's.
// The comment is the row as plain text.
const char TaggerWords[] =
"""

STARTS_HEADER = """\
    ;

// Where each row starts, for the binary search.
"""

ENDINGS_HEADER = """\

// One row per ending, sorted, in the same form: the tags of an unknown word whose longest
// listed ending this is, their costs above the cheapest. A word with no listed ending takes
// TaggerNoEnding.
const char TaggerEndings[] =
"""

FOOTER = """\

// The tags of a word none of whose endings is listed.
const char TaggerNoEnding[] = "{no_ending}";  // {no_ending_plain}

// The cost characters, cost 0 first.
const char TaggerCostCharacters[] = "{characters}";

// The longest ending listed, in letters; a word's whole spelling is never taken as an ending.
const size_t TaggerLongestEnding = {letters};
"""


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lexicon", default=LEXICON)
    ap.add_argument("--trigrams", default=TRIGRAMS)
    ap.add_argument("--tags", default=TAGGER_HEADER)
    a = ap.parse_args()

    tags = read_tags(a.tags)
    trigram_tags, cells = read_trigrams(a.trigrams)
    lexicon = read_lexicon(a.lexicon)
    model = Model(tags, trigram_tags, cells, lexicon)
    names, n = model.names, model.n
    transitions, (l1, l2, l3) = model.transitions()
    dictionary = dictionary_generator()
    homographs = homograph_parts(dictionary)
    endings = Endings(model)
    words = kept_words(model, endings, homographs)
    suffixes = kept_endings(endings)

    out = sys.stdout
    out.write(HEADER.format(l1=l1, l2=l2, l3=l3, words=len(lexicon), kept=len(words),
                            homographs=sum(1 for w in homographs if w in words),
                            endings=len(suffixes), letters=ENDING_LETTERS, n=n,
                            start=", ".join(str(cost(p)) for p in model.starts((l1, l2, l3)))))
    width = max(len(name) for name in names)
    out.write("  // %s\n" % " ".join("%3d" % c for c in range(n)))
    for a_tag in range(n):
        out.write("  {\n")
        for b_tag in range(n):
            row = ", ".join("%3d" % cost(transitions[a_tag][b_tag][c]) for c in range(n))
            out.write("    {%s},  // %-*s %s\n" % (row, width, names[a_tag], names[b_tag]))
        out.write("  },\n")
    columns = ["%d %s" % (c, names[c]) for c in range(n)]
    for k in range(0, n, 8):
        out.write("  // columns: %s\n" % ", ".join(columns[k:k + 8]))
    out.write(WORDS_HEADER)
    word_rows = []
    for word in sorted(words):
        word_rows.append(word + codes(words[word]))
        out.write('    "%s\\n"  // %s %s\n' % (word_rows[-1], word, described(names, words[word])))
    out.write(STARTS_HEADER)
    out.write(dictionary.row_starts("TaggerWordStarts", word_rows))
    out.write(ENDINGS_HEADER)
    ending_rows = []
    for ending in sorted(suffixes):
        ending_rows.append(ending + codes(suffixes[ending]))
        out.write('    "%s\\n"  // -%s %s\n' % (ending_rows[-1], ending,
                                               described(names, suffixes[ending])))
    out.write(STARTS_HEADER)
    out.write(dictionary.row_starts("TaggerEndingStarts", ending_rows))
    no_ending = endings.relative_costs("")
    out.write(FOOTER.format(no_ending=codes(no_ending),
                            no_ending_plain=described(names, no_ending), letters=ENDING_LETTERS,
                            characters="".join(COST_CHARACTERS)))
    print("gen-tagger: %d of %d words kept, %d endings; interpolation %.3f %.3f %.3f" %
          (len(words), len(lexicon), len(suffixes), l3, l2, l1), file=sys.stderr)


if __name__ == "__main__":
    main()
