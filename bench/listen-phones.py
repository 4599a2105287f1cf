#!/usr/bin/env python3
"""Which sounds the recognizer hears: phone errors of a voice on everyday sentences.

usage: bench/listen-phones.py ENGINE SENTENCES [-j N] [--show]

ENGINE is named as in the listening kit (../shared/listen beside the repository, or
LISTEN_KIT): espeak, flite, or cmd:TEMPLATE, e.g.
    'cmd:build/lofivox-cli -v clear -w {wav} -- {text}'
Every sentence is spoken and prepared as the kit's word test does it (16 kHz, 0.3 s of
silence at both ends, the -60 dBFS noise floor), then decoded with the recognizer's phone
language model instead of words. The reference is each word's first pronunciation in the
recognizer's own dictionary, so a voice is judged on the sounds a listener expects, whatever
its own phoneme text says. Printed: the phone error rate with its substitutions, deletions and
insertions, the reference phones heard wrong most often, and the commonest confusions
(REF>HEARD, '-' for none); --show adds each sentence's alignment.

Quick (seconds for 80 sentences); a diagnostic beside the word test, not a figure of merit:
the phone decoder without words errs a lot on any voice (espeak-ng's Klatt voice: about
40 %), so compare voices in the same run.
"""
import argparse
import collections
import concurrent.futures as cf
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def kit_dir():
    kit = os.environ.get("LISTEN_KIT")
    candidates = [kit] if kit else [os.path.join(HERE, "..", "..", "shared", "listen"),
                                    os.path.join(HERE, "..", "..", "..", "shared", "listen")]
    for c in candidates:
        if c and os.path.isfile(os.path.join(c, "asr_wer.py")):
            return os.path.abspath(c)
    sys.exit("listen-phones.py: no listening kit found; set LISTEN_KIT")


sys.path.insert(0, kit_dir())
import asr_wer  # noqa: E402  (the kit's synthesis, conversion and decoder calls)

FILLERS = {"SIL", "+SPN+", "+NSN+", "+BREATH+", "+COUGH+", "+NOISE+", "+SMACK+", "+UM+", "+UH+"}
PHONE_SEARCH = {"-allphone_ci": "yes", "-lw": "2.0", "-beam": "1e-20", "-pbeam": "1e-20"}


def reference_phones(dictionary, sentence):
    """The sentence's words in the dictionary's first pronunciations, stress marks dropped."""
    phones = []
    for word in re.findall(r"[a-z']+", sentence.lower()):
        phones += dictionary.get(word, ["?"])
    return phones


def read_dictionary(path):
    entries = {}
    for line in open(path):
        word, *phones = line.split()
        entries.setdefault(word, [re.sub(r"\d", "", p) for p in phones])
    return entries


def align(ref, hyp):
    """Edit-distance alignment: a list of (reference phone or '-', heard phone or '-')."""
    n, m = len(ref), len(hyp)
    d = [[i + j if i == 0 or j == 0 else 0 for j in range(m + 1)] for i in range(n + 1)]
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            d[i][j] = min(d[i - 1][j] + 1, d[i][j - 1] + 1,
                          d[i - 1][j - 1] + (ref[i - 1] != hyp[j - 1]))
    pairs, i, j = [], n, m
    while i or j:
        if i and j and d[i][j] == d[i - 1][j - 1] + (ref[i - 1] != hyp[j - 1]):
            pairs.append((ref[i - 1], hyp[j - 1]))
            i, j = i - 1, j - 1
        elif i and d[i][j] == d[i - 1][j] + 1:
            pairs.append((ref[i - 1], "-"))
            i -= 1
        else:
            pairs.append(("-", hyp[j - 1]))
            j -= 1
    return pairs[::-1]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("engine")
    ap.add_argument("sentences")
    ap.add_argument("-j", type=int, default=4)
    ap.add_argument("--show", action="store_true", help="print each sentence's alignment")
    args = ap.parse_args()
    sentences = [s.strip() for s in open(args.sentences) if s.strip()]
    dictionary = read_dictionary(os.path.join(asr_wer.MODEL, "cmudict-en-us.dict"))
    work = tempfile.mkdtemp(prefix="listen-phones.")
    noisy = os.path.join(work, "floor")
    os.makedirs(noisy)
    ids = ["s%03d" % i for i in range(len(sentences))]

    def prepare(i):
        wav, raw = os.path.join(work, ids[i] + ".wav"), os.path.join(work, ids[i] + ".raw")
        seconds, note = asr_wer.synth(args.engine, sentences[i], wav, raw)
        if seconds is None:
            return note
        asr_wer.add_floor(raw, os.path.join(noisy, ids[i] + ".raw"), i)
        return ""

    with cf.ThreadPoolExecutor(args.j) as ex:
        failures = [n for n in ex.map(prepare, range(len(sentences))) if n]
    spoken = [i for i in ids if os.path.exists(os.path.join(noisy, i + ".raw"))]
    chunk = max(1, -(-len(spoken) // args.j))
    parts = [spoken[o:o + chunk] for o in range(0, len(spoken), chunk)]
    search = ["-allphone", os.path.join(asr_wer.MODEL, "en-us-phone.lm.bin")]
    heard = {}
    with cf.ThreadPoolExecutor(max(1, len(parts))) as ex:
        for h in ex.map(lambda k: asr_wer.decode(noisy, parts[k], os.path.join(work, "hyp%d" % k),
                                                 search, PHONE_SEARCH), range(len(parts))):
            heard.update(h)

    counts = collections.Counter()
    confusions, wrong, total = collections.Counter(), collections.Counter(), collections.Counter()
    lines = []
    for i, sentence in zip(ids, sentences):
        ref = reference_phones(dictionary, sentence)
        hyp = [p for p in heard.get(i, "").split() if p not in FILLERS]
        pairs = align(ref, hyp)
        for r, h in pairs:
            if r != "-":
                total[r] += 1
            if r == h:
                continue
            confusions[(r, h)] += 1
            counts["ins" if r == "-" else "del" if h == "-" else "sub"] += 1
            if r != "-":
                wrong[r] += 1
        lines.append(sentence + "\n    " + " ".join(r if r == h else "[%s>%s]" % (r, h)
                                                   for r, h in pairs))
    n = sum(total.values())
    errors = counts["sub"] + counts["del"] + counts["ins"]
    print("engine %s  sentences %s (%d)  failed syntheses %d" %
          (args.engine, args.sentences, len(sentences), len(failures)))
    print("phone errors %.1f %%  (%d phones: %d sub, %d del, %d ins)" %
          (100.0 * errors / max(1, n), n, counts["sub"], counts["del"], counts["ins"]))
    worst = sorted((p for p in total if total[p] >= 10), key=lambda p: -wrong[p] / total[p])
    print("heard wrong most often:", ", ".join("%s %d/%d" % (p, wrong[p], total[p])
                                                 for p in worst[:16]))
    print("confusions:", ", ".join("%s>%s %d" % (r, h, c) for (r, h), c in
                                   confusions.most_common(30)))
    if args.show:
        print("\n".join(lines))
    print("work", work)


if __name__ == "__main__":
    main()
