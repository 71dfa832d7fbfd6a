#!/usr/bin/python3
"""The end-to-end tests' model of the rules (tests/e2e/rules.py), against the
rules' own cases and a second of the clock as the program's pool plays it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from common import TestCase, run  # noqa: E402
from rules import Pool, clock_faces  # noqa: E402

# The rules' own cases: the difficulty, Roll's faces, the new faces of each
# ReRoll Tens after it, and the tally after Roll and after each ReRoll Tens.
CASES = [
    ("a ten and two ones at 6 end white 0", 6, [0, 1, 1], [], ["0"]),
    ("ones alone botch", 6, [1, 1], [], ["Botch!"]),
    ("a ten beside a one is no botch", 6, [1, 0], [], ["0"]),
    ("successes equal to ones give 0", 6, [1, 7], [], ["0"]),
    ("a clamped tally goes on from 0", 6, [0, 1, 1], [[7]], ["0", "1"]),
    ("a ten rerolled to a one clamps again", 6, [0, 1], [[1]], ["0", "0"]),
    ("three ones hold the tally at 0", 6, [0, 1, 1, 1], [[7]], ["0", "0"]),
    ("a ten again is rerolled again", 6, [0, 9], [[0], [5]], ["2", "3", "3"]),
    ("no ten: nothing changes, a botch stays", 6, [1, 5], [[]], ["Botch!", "Botch!"]),
]

# A second of the clock whose ReRoll Tens follows a clamped tally, as the
# program's pool plays it: Roll's faces and tally, then ReRoll Tens'.
SECONDS = [
    (3609, [2, 0, 1, 1, 7, 1, 1, 7, 3, 2], "0", [2, 9, 1, 1, 7, 1, 1, 7, 3, 2], "1"),
]


class Rules(TestCase):
    def test_worked_sequence_after_seed_1(self):
        first = clock_faces(1)
        self.assertEqual([next(first) for _ in range(6)], [6, 0, 2, 0, 6, 7])

    def test_cases(self):
        for name, difficulty, faces, rerolls, tallies in CASES:
            with self.subTest(name):
                draws = faces + [f for new in rerolls for f in new]
                pool = Pool(lambda d=draws: iter(d), dice=len(faces), difficulty=difficulty)
                got = [pool.roll().tally] + [pool.reroll_tens().tally for _ in rerolls]
                self.assertEqual(got, tallies, "the tallies")

    def test_clock_seconds(self):
        for seconds, faces, tally, rerolled, after in SECONDS:
            with self.subTest(seconds=seconds):
                pool = Pool.at(seconds).roll()
                got = (pool.shown(), pool.tally)
                pool.reroll_tens()
                got += (pool.shown(), pool.tally)
                self.assertEqual(got, (faces, tally, rerolled, after))


if __name__ == "__main__":
    sys.exit(run(Rules))
