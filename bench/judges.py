#!/usr/bin/env python3
"""The listening bench's judges beside pocketsphinx: wav2vec2 and whisper-base hear each engine's
sentences (words wrong) and rhyme items (the spoken word's sentence scored best among its six),
and the tables of every judge. Run by bench/listen.sh --judges; tested by tests/judges_test.py.

usage: judges.py judge --work DIR --judges wav2vec2,whisper [--threads N] [--synth] NAME=ENGINE...
       judges.py table DIR/results.tsv

`judge` reads the audio that the listening kit's asr_wer.py and rhyme.py left in DIR/NAME-wer and
DIR/NAME-rhyme (16 kHz 16-bit raw, clean and floor), or with --synth makes it there with the kit's
own functions (same conversion, same noise seeds). It appends one row per figure to
DIR/results.tsv (judge, engine, measure, value, low, high) and writes each judge's transcripts
and scores to DIR/NAME-JUDGE-wer.tsv and DIR/NAME-JUDGE-rhyme.tsv. `table` prints one markdown
table per judge and the order of the engines by each judge.

The scoring arithmetic needs nothing but the standard library and the kit; the models (torch,
transformers) are imported only when a judge is made, in the bench's virtual environment.
Decoding is greedy, the models run in inference mode on a fixed number of threads, and the
audio is read as the kit wrote it, so a second run gives the same figures.
"""
import argparse
import collections
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CONDS = ("clean", "floor")
MEASURES = ("wer-floor", "wer-clean", "rhyme-floor", "rhyme-clean")
JUDGES = ("pocketsphinx", "wav2vec2", "whisper")
WAV2VEC2 = "facebook/wav2vec2-base-960h"
WHISPER = "openai/whisper-base"
# A cap on whisper's greedy transcript: the longest sentence takes about 25 tokens, and a voice
# the model cannot follow can send it round a loop of repeated words until its 448-token limit.
WHISPER_MAX_TOKENS = 128


# ---- the kit and the arithmetic (standard library only) ----


def find_kit():
    """The listening kit's folder: LISTEN_KIT, or shared/listen beside the repository or beside
    the folder of worktrees (as bench/listen.sh finds it)."""
    kit = os.environ.get("LISTEN_KIT")
    if kit:
        return kit
    for up in (os.path.dirname(ROOT), os.path.dirname(os.path.dirname(ROOT))):
        candidate = os.path.join(up, "shared", "listen")
        if os.path.isdir(candidate):
            return candidate
    sys.exit("judges.py: no listening kit found; set LISTEN_KIT")


def load_kit(kit=None):
    """The kit's asr_wer and rhyme modules (its text normalisation, alignment, bootstrap, sets)."""
    kit = kit or find_kit()
    for path in (kit, os.path.join(kit, "rhyme")):
        if path not in sys.path:
            sys.path.insert(0, path)
    import asr_wer
    import rhyme

    return asr_wer, rhyme


def word_errors(asr_wer, reference, hypothesis):
    """(reference words, errors) of a hypothesis, both texts normalised as the kit does."""
    ref = asr_wer.normalize(reference)
    sub, dele, ins, _ = asr_wer.align(ref, asr_wer.normalize(hypothesis))
    return len(ref), sub + dele + ins


def error_rate(asr_wer, rows):
    """(percent, low, high) of rows [(reference words, errors)]: the word error rate over all
    sentences and the kit's 95 % bootstrap interval over sentences."""
    words = sum(n for n, _ in rows)
    errors = sum(e for _, e in rows)
    low, high = asr_wer.bootstrap(rows)
    return 100.0 * errors / max(1, words), low, high


def best_candidate(scores):
    """The word whose sentence the judge finds likeliest, from {word: log-likelihood}; "" when
    two or more share the best score, which counts the item wrong rather than guessing."""
    top = max(scores.values())
    best = [w for w, s in scores.items() if s == top]
    return best[0] if len(best) == 1 else ""


def percent_right(asr_wer, rhyme, rows):
    """(percent, low, high) of rows [(set, position, right 0/1)], the interval the kit's bootstrap
    over sets."""
    items, right, per_set = rhyme.tally(rows)["all"]
    low, high = asr_wer.bootstrap(per_set)
    return 100.0 * right / max(1, items), low, high


def read_results(path):
    """{(judge, engine, measure): (value, low, high)} and the engines in their first order."""
    figures, engines = {}, []
    for line in open(path):
        if not line.strip() or line.startswith("#"):
            continue
        judge, engine, measure, value, low, high = line.rstrip("\n").split("\t")[:6]
        figures[(judge, engine, measure)] = (float(value), float(low), float(high))
        if engine != "-" and engine not in engines:
            engines.append(engine)
    return figures, engines


def order(figures, judge, engines, measure, best_high):
    """The engines a judge measured, best first (ties keep the given order)."""
    have = [e for e in engines if (judge, e, measure) in figures]
    return sorted(have, key=lambda e: -figures[(judge, e, measure)][0] if best_high else
                  figures[(judge, e, measure)][0])


def disagreements(values, best_high):
    """Pairs of engines that two judges put the other way round, each finding its first engine
    strictly better: [(judge a, judge b, engine a prefers, engine b prefers)], from
    {judge: {engine: figure}}; higher is better when best_high, lower otherwise (a tie in either
    judge is no disagreement)."""
    sign = 1 if best_high else -1
    out = []
    judges = list(values)
    for i, a in enumerate(judges):
        for b in judges[i + 1:]:
            both = [e for e in values[a] if e in values[b]]
            for x, e in enumerate(both):
                for f in both[x + 1:]:
                    da = sign * (values[a][e] - values[a][f])
                    db = sign * (values[b][e] - values[b][f])
                    if da * db < 0:
                        out.append((a, b, e, f) if da > 0 else (a, b, f, e))
    return out


def print_tables(path):
    figures, engines = read_results(path)
    cell = lambda key: "%.1f %% (%.1f-%.1f)" % figures[key] if key in figures else "-"
    judges = [j for j in JUDGES if any(k[0] == j for k in figures)]
    for judge in judges:
        seconds = figures.get((judge, "-", "seconds"))
        print("\n%s%s\n" % (judge, "  (%.0f s)" % seconds[0] if seconds else ""))
        print("| engine | words wrong, floor (95 % CI) | words wrong, clean (95 % CI) "
              "| rhyme right, floor (95 % CI) | rhyme right, clean (95 % CI) |")
        print("|---|---|---|---|---|")
        for e in engines:
            if any((judge, e, m) in figures for m in MEASURES):
                print("| %s | %s |" % (e, " | ".join(cell((judge, e, m)) for m in MEASURES)))
    for measure, best_high, label in (("wer-floor", False, "words wrong, floor"),
                                      ("rhyme-floor", True, "rhyme right, floor")):
        ranks = {j: order(figures, j, engines, measure, best_high) for j in judges}
        print("\norder by %s, best first:" % label)
        for j in judges:
            print("  %-12s %s" % (j, ", ".join("%s %.1f" % (e, figures[(j, e, measure)][0]) for e in ranks[j])))
        swapped = disagreements({j: {e: figures[(j, e, measure)][0] for e in ranks[j]} for j in judges},
                                best_high)
        if swapped:
            print("pairs the judges put the other way round (where both intervals of a judge are apart, *):")
        for a, b, e, f in swapped:
            apart = lambda j, x, y: "*" if apart_by(figures, j, x, y, measure) else ""
            print("  %s: %s %.1f%s before %s %.1f; %s: %s %.1f%s before %s %.1f" % (
                a, e, figures[(a, e, measure)][0], apart(a, e, f), f, figures[(a, f, measure)][0],
                b, f, figures[(b, f, measure)][0], apart(b, e, f), e, figures[(b, e, measure)][0]))


def apart_by(figures, judge, e, f, measure):
    """Whether a judge's 95 % intervals of two engines do not overlap."""
    _, lo_e, hi_e = figures[(judge, e, measure)]
    _, lo_f, hi_f = figures[(judge, f, measure)]
    return hi_e < lo_f or hi_f < lo_e


# ---- the models (bench virtual environment) ----


def read_raw(path):
    """16-bit little-endian mono samples as floats in [-1, 1)."""
    import numpy

    return numpy.fromfile(path, dtype="<i2").astype(numpy.float32) / 32768.0


class Wav2vec2:
    """wav2vec2 base with its CTC head: greedy decoding of its letters, no language model; a
    transcript's likelihood is minus its CTC loss."""

    name = "wav2vec2"

    def __init__(self):
        import torch
        from transformers import Wav2Vec2ForCTC, Wav2Vec2Processor

        self.torch = torch
        self.processor = Wav2Vec2Processor.from_pretrained(WAV2VEC2)
        self.model = Wav2Vec2ForCTC.from_pretrained(WAV2VEC2).eval()

    def log_probs(self, samples):
        values = self.processor(samples, sampling_rate=16000, return_tensors="pt").input_values
        return self.torch.log_softmax(self.model(values).logits[0], dim=-1)

    def transcribe(self, samples):
        ids = self.log_probs(samples).argmax(dim=-1)
        return self.processor.decode(ids)

    def scores(self, samples, texts):
        """{text: log-likelihood} of each transcript (the kit's words, in the model's capitals)."""
        torch = self.torch
        lp = self.log_probs(samples)
        out = {}
        for text in texts:
            labels = torch.tensor(self.processor.tokenizer(text.upper()).input_ids)
            loss = torch.nn.functional.ctc_loss(
                lp.unsqueeze(1), labels.unsqueeze(0), torch.tensor([lp.shape[0]]), torch.tensor([len(labels)]),
                blank=self.processor.tokenizer.pad_token_id, reduction="sum")
            out[text] = -loss.item()
        return out

    def rhyme_text(self, rhyme, asr_wer, word):
        return " ".join(asr_wer.normalize(rhyme.text(word)))


class Whisper:
    """whisper-base, English, transcribing without timestamps: greedy decoding; a transcript's
    likelihood is the decoder's log-probability of its tokens and of the end of text."""

    name = "whisper"

    def __init__(self):
        import torch
        from transformers import WhisperForConditionalGeneration, WhisperProcessor

        self.torch = torch
        self.processor = WhisperProcessor.from_pretrained(WHISPER)
        self.model = WhisperForConditionalGeneration.from_pretrained(WHISPER).eval()
        tok = self.processor.tokenizer
        self.prompt = tok.convert_tokens_to_ids(["<|startoftranscript|>", "<|en|>", "<|transcribe|>",
                                                 "<|notimestamps|>"])
        self.end = tok.convert_tokens_to_ids("<|endoftext|>")

    def features(self, samples):
        return self.processor(samples, sampling_rate=16000, return_tensors="pt").input_features

    def transcribe(self, samples):
        ids = self.model.generate(self.features(samples), language="en", task="transcribe", num_beams=1,
                                  do_sample=False, max_new_tokens=WHISPER_MAX_TOKENS)
        return self.processor.batch_decode(ids, skip_special_tokens=True)[0].strip()

    def scores(self, samples, texts):
        """{text: log-probability of its tokens after the prompt}: the encoder runs once, the
        tokens all candidates share once, then the candidates' own tokens side by side from that
        shared state."""
        torch = self.torch
        seqs = [self.prompt + self.processor.tokenizer.encode(" " + t, add_special_tokens=False) + [self.end]
                for t in texts]
        shared = 0
        while all(len(s) > shared + 1 and s[shared] == seqs[0][shared] for s in seqs):
            shared += 1
        encoded = self.model.model.encoder(self.features(samples)).last_hidden_state
        head = self.model(encoder_outputs=(encoded,), decoder_input_ids=torch.tensor([seqs[0][:shared]]),
                          use_cache=True)
        head_lp = torch.log_softmax(head.logits[0], dim=-1)
        common = sum(head_lp[j, seqs[0][j + 1]].item() for j in range(len(self.prompt) - 1, shared - 1))
        rests = [s[shared:] for s in seqs]
        width = max(len(r) for r in rests) - 1
        tail_lp = None
        if width > 0:
            cache = head.past_key_values
            cache.batch_repeat_interleave(len(seqs))
            inputs = torch.tensor([r[:-1] + [self.end] * (width + 1 - len(r)) for r in rests])
            tail = self.model(encoder_outputs=(encoded.expand(len(seqs), -1, -1),), decoder_input_ids=inputs,
                              cache=cache)
            tail_lp = torch.log_softmax(tail.logits, dim=-1)
        out = {}
        for i, (text, rest) in enumerate(zip(texts, rests)):
            score = common + head_lp[shared - 1, rest[0]].item()
            score += sum(tail_lp[i, j, rest[j + 1]].item() for j in range(len(rest) - 1))
            out[text] = score
        return out

    def rhyme_text(self, rhyme, asr_wer, word):
        return rhyme.text(word)


def make_judge(name, threads):
    import torch
    from transformers.utils import logging

    logging.set_verbosity_error()
    torch.manual_seed(0)
    torch.set_num_threads(threads)
    torch.use_deterministic_algorithms(True)
    torch.set_grad_enabled(False)
    return {"wav2vec2": Wav2vec2, "whisper": Whisper}[name]()


def sentences_of(path):
    return [l.strip() for l in open(path) if l.strip() and not l.startswith("#")]


def synthesize(asr_wer, engine, texts, ids, folder, jobs):
    """The kit's audio for texts in FOLDER/{wav,clean,floor}/ID, as its own scripts make it."""
    import concurrent.futures as cf

    for d in ("wav",) + CONDS:
        os.makedirs(os.path.join(folder, d), exist_ok=True)
    raw = lambda cond, k: os.path.join(folder, cond, ids[k] + ".raw")
    with cf.ThreadPoolExecutor(jobs) as ex:
        made = list(ex.map(lambda k: asr_wer.synth(engine, texts[k], os.path.join(folder, "wav", ids[k] + ".wav"),
                                                   raw("clean", k)), range(len(texts))))
    for k in range(len(texts)):
        if made[k][0] is not None:
            asr_wer.add_floor(raw("clean", k), raw("floor", k), k + 1)


def judge_words(judge, asr_wer, sentences, folder, log):
    """{cond: [(reference words, errors)]} over the sentences; a sentence without audio is all
    deletions, as in the kit."""
    per = {c: [] for c in CONDS}
    with open(log, "w") as f:
        f.write("id\tcond\tn_ref\terrors\tref\thyp\n")
        for k, s in enumerate(sentences):
            sid = "s%03d" % (k + 1)
            for c in CONDS:
                path = os.path.join(folder, c, sid + ".raw")
                hyp = judge.transcribe(read_raw(path)) if os.path.exists(path) else ""
                n, e = word_errors(asr_wer, s, hyp)
                per[c].append((n, e))
                f.write("\t".join([sid, c, str(n), str(e), " ".join(asr_wer.normalize(s)), hyp]) + "\n")
    return per


def judge_rhyme(judge, asr_wer, rhyme, sets, folder, log):
    """{cond: [(set, position, right)]}: each item's six sentences scored by the judge."""
    rows = {c: [] for c in CONDS}
    with open(log, "w") as f:
        f.write("set\tposition\ttarget\tcond\tchosen\tright\tscores\n")
        for sid, pos, words, _ in sets:
            texts = {w: judge.rhyme_text(rhyme, asr_wer, w) for w in words}
            for w in words:
                for c in CONDS:
                    path = os.path.join(folder, c, "%s_%s.raw" % (sid, w))
                    if os.path.exists(path):
                        by_text = judge.scores(read_raw(path), list(texts.values()))
                        scores = {x: by_text[texts[x]] for x in words}
                        chosen = best_candidate(scores)
                    else:
                        scores, chosen = {}, ""
                    rows[c].append((sid, pos, int(chosen == w)))
                    f.write("\t".join([sid, pos, w, c, chosen or "-", str(int(chosen == w)),
                                       " ".join("%s=%.3f" % kv for kv in scores.items())]) + "\n")
    return rows


def warn_missing(work, engine, sentences, items):
    """Says on the error output how many sentences and rhyme items of an engine have no audio
    (each counts wrong in full, as in the kit)."""
    have = lambda part: sum(len(os.listdir(os.path.join(work, "%s-%s" % (engine, part), c)))
                            if os.path.isdir(os.path.join(work, "%s-%s" % (engine, part), c)) else 0 for c in CONDS)
    lost = (2 * sentences - have("wer"), 2 * items - have("rhyme"))
    if any(lost):
        print("judges.py: %s: %d sentence and %d rhyme recordings have no audio; counted wrong" % (
            (engine,) + lost), file=sys.stderr, flush=True)


def run_judges(a):
    asr_wer, rhyme = load_kit()
    engines = [named.split("=", 1) for named in a.engines]
    sentences = sentences_of(a.sentences)
    sets = rhyme.read_sets(a.sets)
    if a.synth:
        items = [(sid, w) for sid, _, ws, _ in sets for w in ws]
        for name, engine in engines:
            synthesize(asr_wer, engine, sentences, ["s%03d" % (k + 1) for k in range(len(sentences))],
                       os.path.join(a.work, name + "-wer"), a.jobs)
            synthesize(asr_wer, engine, [rhyme.text(w) for _, w in items], ["%s_%s" % i for i in items],
                       os.path.join(a.work, name + "-rhyme"), a.jobs)
    results = open(os.path.join(a.work, "results.tsv"), "a")
    for name in a.judges.split(","):
        start = time.time()
        judge = make_judge(name, a.threads)
        for engine, _ in engines:
            warn_missing(a.work, engine, len(sentences), sum(len(ws) for _, _, ws, _ in sets))
            base = os.path.join(a.work, "%s-%s" % (engine, name))
            per = judge_words(judge, asr_wer, sentences, os.path.join(a.work, engine + "-wer"), base + "-wer.tsv")
            rows = judge_rhyme(judge, asr_wer, rhyme, sets, os.path.join(a.work, engine + "-rhyme"),
                               base + "-rhyme.tsv")
            figures = {"wer-" + c: error_rate(asr_wer, per[c]) for c in CONDS}
            figures.update({"rhyme-" + c: percent_right(asr_wer, rhyme, rows[c]) for c in CONDS})
            for m in MEASURES:
                results.write("%s\t%s\t%s\t%.2f\t%.1f\t%.1f\n" % ((name, engine, m) + figures[m]))
            results.flush()
            print("%s %s: words wrong floor %.1f %%, clean %.1f %%; rhyme right floor %.1f %%, clean %.1f %%" % (
                name, engine, figures["wer-floor"][0], figures["wer-clean"][0], figures["rhyme-floor"][0],
                figures["rhyme-clean"][0]), flush=True)
        seconds = time.time() - start
        results.write("%s\t-\tseconds\t%.0f\t%d\t%d\n" % (name, seconds, a.threads, len(engines)))
        results.flush()
        print("%s: %.0f s for %d engines on %d threads" % (name, seconds, len(engines), a.threads), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    j = sub.add_parser("judge", help="run the neural judges over the engines' audio")
    j.add_argument("--work", required=True)
    j.add_argument("--judges", default="wav2vec2,whisper")
    j.add_argument("--sentences", default=None, help="default: the kit's sentences-dev.txt")
    j.add_argument("--sets", default=None, help="default: the kit's rhyme/dev.tsv")
    j.add_argument("--threads", type=int, default=6, help="threads of the models (the figures in "
                   "bench/README.md were taken with 6)")
    j.add_argument("--synth", action="store_true", help="make the audio first (pocketsphinx did not run)")
    j.add_argument("-j", "--jobs", type=int, default=4, help="syntheses at once with --synth")
    j.add_argument("engines", nargs="+", metavar="NAME=ENGINE")
    t = sub.add_parser("table", help="print the tables of a results.tsv")
    t.add_argument("results")
    a = ap.parse_args()
    if a.command == "table":
        print_tables(a.results)
        return
    kit = find_kit()
    a.sentences = a.sentences or os.path.join(kit, "sentences-dev.txt")
    a.sets = a.sets or os.path.join(kit, "rhyme", "dev.tsv")
    for name in a.judges.split(","):
        if name not in ("wav2vec2", "whisper"):
            sys.exit("judges.py: unknown judge %s (wav2vec2, whisper)" % name)
    if a.threads < 1:
        sys.exit("judges.py: --threads must be 1 or more")
    run_judges(a)


if __name__ == "__main__":
    main()
