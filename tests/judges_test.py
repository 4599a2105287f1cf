#!/usr/bin/env python3
"""The listening bench's scoring arithmetic (bench/judges.py) without models: word errors of
reference/hypothesis pairs through the kit's normalisation, the rhyme item's choice from given
scores, the figures over sets and sentences, and where two judges order engines differently."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import judges  # noqa: E402

# The scoring is the kit's own: without the kit beside the repository there is nothing to
# check, and the test is skipped (ctest's SKIP_RETURN_CODE), not failed.
try:
    ASR_WER, RHYME = judges.load_kit()
except SystemExit as missing:
    print(missing)
    sys.exit(77)


class WordErrors(unittest.TestCase):
    def test_pairs(self):
        cases = [
            # reference, hypothesis as a judge writes it, reference words, errors
            ("The sun is shining over the hills today.", "the sun is shining over the hills today", 8, 0),
            ("Can you pass me the salt, please?", " Can you pass me the salt please?", 7, 0),
            ("She bought 3 apples and a loaf of bread.", "SHE BOUGHT THREE APPLES AND A LOAF OF BREAD", 9, 0),
            ("There are 7 days in a week.", "There are 7 days in a week.", 7, 0),
            ("It's a well-known place.", "IT'S A WELL KNOWN PLACE", 5, 0),
            ("We walked to the park after dinner.", "we walk to the park after dinner", 7, 1),
            ("My brother works at the bank downtown.", "my brother works at bank", 7, 2),
            ("Is this the bus?", "is this is the the bus", 4, 2),
            ("Our meeting starts at 9 tomorrow.", "", 6, 6),
            ("Please say bar again.", "please say car far again", 4, 2),
        ]
        for ref, hyp, words, errors in cases:
            with self.subTest(ref=ref, hyp=hyp):
                self.assertEqual(judges.word_errors(ASR_WER, ref, hyp), (words, errors))

    def test_rate_and_interval(self):
        rows = [(8, 0), (7, 1), (7, 2), (4, 2), (6, 6)]
        rate, low, high = judges.error_rate(ASR_WER, rows)
        self.assertAlmostEqual(rate, 100.0 * 11 / 32)
        self.assertLessEqual(low, rate)
        self.assertLessEqual(rate, high)
        self.assertEqual(judges.error_rate(ASR_WER, rows), (rate, low, high))
        self.assertEqual(judges.error_rate(ASR_WER, [(5, 0), (6, 0)]), (0.0, 0.0, 0.0))


class RhymeItems(unittest.TestCase):
    def test_best_candidate(self):
        cases = [
            # log-likelihoods of the six sentences, the word chosen ("" counts wrong)
            ({"bar": -2.4, "car": -12.7, "far": -10.2, "jar": -14.2, "par": -9.1, "tar": -14.9}, "bar"),
            # minus CTC losses: the smallest loss wins
            ({"kick": -61.0, "kid": -48.5, "kill": -70.2, "king": -55.0, "kiss": -66.6, "kit": -48.6}, "kid"),
            ({"lab": -8.0, "lack": -3.0, "lag": -3.0, "lap": -9.0, "lash": -7.0, "latch": -6.0}, ""),
            ({"boom": float("-inf"), "boon": -30.0, "boot": float("-inf")}, "boon"),
        ]
        for scores, chosen in cases:
            with self.subTest(scores=scores):
                self.assertEqual(judges.best_candidate(scores), chosen)

    def test_percent_right_over_sets(self):
        rows = [("d01", "initial", r) for r in (1, 1, 1, 1, 1, 0)] + [("d13", "final", r) for r in (1, 0, 1, 0, 1, 0)]
        rate, low, high = judges.percent_right(ASR_WER, RHYME, rows)
        self.assertAlmostEqual(rate, 100.0 * 8 / 12)
        self.assertTrue(50.0 <= low <= rate <= high <= 83.4, (low, high))


class Orders(unittest.TestCase):
    def test_disagreements(self):
        words_wrong = {
            "pocketsphinx": {"clear": 13.2, "festival": 14.4, "flite": 41.1, "piper": 6.0},
            "whisper": {"clear": 9.0, "festival": 4.0, "flite": 41.1, "piper": 2.0},
        }
        self.assertEqual(judges.disagreements(words_wrong, best_high=False),
                         [("pocketsphinx", "whisper", "clear", "festival")])
        # b's tie of x and y is no disagreement with a or c; c has no z
        rhyme_right = {"a": {"x": 90.0, "y": 80.0, "z": 70.0}, "b": {"x": 80.0, "y": 80.0, "z": 75.0},
                       "c": {"x": 60.0, "y": 80.0}}
        self.assertEqual(judges.disagreements(rhyme_right, best_high=True), [("a", "c", "x", "y")])

    def test_no_model_library_loaded(self):
        self.assertNotIn("torch", sys.modules)
        self.assertNotIn("transformers", sys.modules)


if __name__ == "__main__":
    unittest.main()
