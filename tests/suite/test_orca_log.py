#!/usr/bin/python3
"""The reading of Orca's debug log (tests/e2e/orca_log.py), against lines
that Orca 43, 48 and 51 wrote."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from common import TestCase, run  # noqa: E402
from orca_log import parse  # noqa: E402

# Captured lines of each version, and what each excerpt makes: (index of the completing line, kind, text).
SAMPLES = {
    "Orca 43: the voice right after the quote, after a space, None, a list": ([
        "12:33:08.148422 - SPEECH OUTPUT: 'Screen reader on.'{'established': False}",
        "12:33:08.552141 - SPEECH OUTPUT: 'tab ' {'established': False}",
        "12:33:13.847861 - SPEECH OUTPUT: 'Roll'[{'established': False}]",
        "12:33:13.964426 - SPEECH OUTPUT: 'Die 1: ten Die 2: 2 Die 3: one Die 4: 3 Die 5: 7 Die 6: 4 Die 7: 9 "
        "Die 8: 9 Die 9: 8 Die 10: 2'None",
        "12:33:08.518739 - BRAILLE LINE:  'morvek-dice application Morvek Dice Pool Generator frame Dice 10 combo box'",
        "vvvvv PROCESS ATSPI_KEY_RELEASED_EVENT: 'Tab' (23) vvvvv",
        "^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT: 'Tab' (23) ^^^^^",
    ], [
        (0, "speech", "Screen reader on."), (1, "speech", "tab "), (2, "speech", "Roll"),
        (3, "speech", "Die 1: ten Die 2: 2 Die 3: one Die 4: 3 Die 5: 7 Die 6: 4 Die 7: 9 Die 8: 9 Die 9: 8 Die 10: 2"),
        (4, "braille", "morvek-dice application Morvek Dice Pool Generator frame Dice 10 combo box"),
        (6, "released", ""),
    ]),
    "Orca 48: a voice with a family dict in it": ([
        "12:33:27.521084 - SPEECH OUTPUT: 'Morvek Dice Pool Generator' {'established': False, 'family': "
        "{'name': None, 'gender': None, 'lang': None, 'dialect': None, 'variant': None}}",
        "12:33:22.067149 - BRAILLE LINE:  'Dice 10 combo box'",
        "^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT: 'Tab' (23) ^^^^^",
    ], [
        (0, "speech", "Morvek Dice Pool Generator"), (1, "braille", "Dice 10 combo box"), (2, "released", ""),
    ]),
    "Orca 51: a long voice over three lines, given out at the third, not at the next line": ([
        "12:31:28.564115 - SPEECH: Speak 'Morvek Dice Pool Generator A crystal ball on a pedestal of skulls in a "
        "stone vault' acss: {'established': 'False', 'family': '{}', 'voice-type': 'default'}",
        "12:31:28.564309 - SPEECH OUTPUT: 'Morvek Dice Pool Generator A crystal ball on a pedestal of skulls in a "
        "stone vault'{'established': 'False',",
        "                   'family': \"{'dialect': 'None', 'gender': 'None', 'lang': 'None', 'name': 'None', "
        "'variant': 'None'}\",",
        "                   'voice-type': 'default'}",
        "12:31:28.564376 - SPEECH DISPATCHER: Speaking 'Morvek Dice Pool Generator A crystal ball on a pedestal "
        "of skulls in a stone vault' as string",
        "12:31:23.022016 - SPEECH OUTPUT: 'Morvek Dice Pool Generator'{'established': 'False', 'voice-type': 'default'}",
        "12:31:23.097578 - BRAILLE LINE:  'morvek-dice application Morvek Dice Pool Generator frame Dice 10 combo box "
        "Alt+Down'",
        "12:31:23.097632 -      VISIBLE:  'Dice 10 combo box Alt+Down', cursor=6",
        "vvvvv PROCESS ATSPI_KEY_RELEASED_EVENT:'Tab' (23) vvvvv",
        "^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT:'Tab' (23) ^^^^^",
    ], [
        (3, "speech", "Morvek Dice Pool Generator A crystal ball on a pedestal of skulls in a stone vault"),
        (5, "speech", "Morvek Dice Pool Generator"),
        (6, "braille", "morvek-dice application Morvek Dice Pool Generator frame Dice 10 combo box Alt+Down"),
        (9, "released", ""),
    ]),
    "a text over two lines, and a record cut short by the next timed line": ([
        "12:00:00.000001 - SPEECH OUTPUT: 'Analysis, Development",
        "                  and Testing' {'established': False}",
        "12:00:00.000002 - SPEECH OUTPUT: 'never ended'{'established': False,",
        "12:00:00.000003 - BRAILLE LINE:  'OK button'",
        "                  'rate': 50}",
    ], [
        (1, "speech", "Analysis, Development\nand Testing"), (3, "braille", "OK button"),
    ]),
}


class Parser(TestCase):
    def test_each_version_s_lines(self):
        for name, (lines, wanted) in SAMPLES.items():
            with self.subTest(name):
                self.assertEqual([(i, m.kind, m.text) for i, m in parse(lines)], wanted)

    def test_the_clock_is_the_line_s_own(self):
        (_, made), = parse(SAMPLES["Orca 48: a voice with a family dict in it"][0][:1])
        self.assertEqual(made.clock, ("12", "33", "27", "521084"))


if __name__ == "__main__":
    sys.exit(run(Parser))
