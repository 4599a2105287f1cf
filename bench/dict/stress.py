#!/usr/bin/env python3
"""Primary stress of candidate pronunciations against a reference with stress marks.

usage: stress.py CANDIDATES [--words dev.tsv] [--festlex FILE | --cmudict FILE]

CANDIDATES: WORD<TAB>phoneme text (as score.py reads it). The candidate's primary stress is
its vowel with the strongest stress digit (4 before 5 before 6 ...; 1..3 are stronger still);
a word without a digit has none. Candidate and reference are aligned phoneme by phoneme, and
the word passes when its primary vowel falls on the reference's:
  --festlex (default: festlex-cmu's cmudict-0.4.out) marks syllables only stressed or not;
     with one stressed syllable that one is the primary, with several any of them passes
     ("lenient"), and the words with exactly one are also counted alone;
  --cmudict FILE: a CMU dictionary in its own format (WORD  AH0 B AW1 T), whose 1 marks the
     primary ("strict").
Words of --words missing from the reference are left out of the count.
"""
import argparse, collections, os, re, sys

# The kit's scorer reads the phoneme text; it lives in ../shared/dict beside the repository.
sys.path.insert(0, os.environ.get("LOFIVOX_DICT_KIT") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shared", "dict"))
import score  # noqa: E402

ARPA = {"HH": "/H", "JH": "J", "NG": "NX"}
VOWELS = set("IY IH EH AE AA AH AO UH AX ER UW EY AY OY AW OW".split())


def candidate_vowels(text):
    """Normalized names and, per name, its stress digit (0 for none)."""
    names, i, digits = [], 0, []
    text = text.upper()
    while i < len(text):
        if text[i:i + 2] in score.TWO:
            names.append(text[i:i + 2]); digits.append(0); i += 2
        elif text[i] in score.ONE:
            names.append(text[i]); digits.append(0); i += 1
        else:
            if text[i] in "12345678" and digits:
                digits[-1] = int(text[i])
            i += 1
    out, out_digits = [], []
    for n, d in zip(names, digits):
        if n in ("WX", "YX"):
            if not (out and out[-1] in score.DIPHTHONGS):
                out.append(n[0]); out_digits.append(d)
            continue
        for k, m in enumerate(score.MAP.get(n, [n])):
            out.append(m); out_digits.append(d if k == 0 else 0)
    return out, out_digits


def read_festlex(path):
    ref = {}
    line_re = re.compile(r'^\("([^"]*)" \S* \((.*)\)\)$')
    syl_re = re.compile(r"\(\(([a-z ]*)\) ([01])\)")
    for line in open(path, encoding="latin-1"):
        m = line_re.match(line.strip())
        if not m or m.group(1).upper() in ref:
            continue
        names, marks = [], []
        for phones, st in syl_re.findall(m.group(2)):
            for p in phones.split():
                name = ARPA.get(p.upper(), p.upper())
                names.append(name)
                marks.append(("S" if st == "1" else "-") if name in VOWELS else "")
        stressed = [i for i, s in enumerate(marks) if s == "S"]
        ref[m.group(1).upper()] = (names, set(stressed), len(stressed) == 1)
    return ref


def read_cmudict(path):
    ref = {}
    for line in open(path, encoding="latin-1"):
        parts = line.split()
        if len(parts) < 2 or "(" in parts[0] or parts[0].startswith(";;;"):
            continue
        names, primary = [], set()
        for p in parts[1:]:
            base = p.rstrip("012")
            name = ARPA.get(base, base)
            if name == "AH" and p.endswith("0"):
                name = "AX"
            if p.endswith("1"):
                primary.add(len(names))
            names.append(name)
        ref[parts[0].upper()] = (names, primary, True)
    return ref


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("candidates")
    ap.add_argument("--words", default=os.path.join(here, "dev.tsv"))
    ap.add_argument("--festlex", default="/usr/share/festival/dicts/cmu/cmudict-0.4.out")
    ap.add_argument("--cmudict")
    a = ap.parse_args()
    ref = read_cmudict(a.cmudict) if a.cmudict else read_festlex(a.festlex)
    words = [l.split("\t")[0].upper() for l in open(a.words) if l.strip() and not l.startswith("#")]
    cand = {}
    for line in open(a.candidates, encoding="latin-1"):
        if "\t" in line:
            w, t = line.rstrip("\n").split("\t")[:2]
            cand[w.strip().upper()] = t
    tot = collections.Counter()
    for w in words:
        if w not in ref:
            tot["missing"] += 1
            continue
        names, targets, single = ref[w]
        hyp, digits = candidate_vowels(cand.get(w, ""))
        stressed = [i for i, d in enumerate(digits) if d and hyp[i] in VOWELS]
        ok = False
        if stressed:
            primary = min(stressed, key=lambda i: (digits[i], i))
            _, pairs = score.edits(names, hyp)
            ri = hi = 0
            for r, h in pairs:
                if h and hi == primary:
                    ok = bool(r) and ri in targets
                    break
                ri += bool(r); hi += bool(h)
        tot["words"] += 1; tot["right"] += ok
        if single:
            tot["single"] += 1; tot["single_right"] += ok
    kind = "strict (primary of %s)" % a.cmudict if a.cmudict else "lenient (stressed syllables of %s)" % a.festlex
    print("primary stress, %s: %.2f%%  (%d / %d; %d words not in the reference)" %
          (kind, 100.0 * tot["right"] / max(1, tot["words"]), tot["right"], tot["words"], tot["missing"]))
    if not a.cmudict:
        print("  words with one stressed syllable: %.2f%%  (%d / %d)" %
              (100.0 * tot["single_right"] / max(1, tot["single"]), tot["single_right"], tot["single"]))


if __name__ == "__main__":
    main()
