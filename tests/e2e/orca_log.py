#!/usr/bin/python3
"""Orca's debug log read line by line, whatever the version writes: what Orca
said, what it gave a braille display, and each key release it has done with.

A timed line is `HH:MM:SS.ffffff - TEXT`; Orca indents the rest of a message
that runs over lines by 18 spaces. A spoken line is `SPEECH OUTPUT: 'TEXT'`
and its voice: nothing, `None`, a dict or a list of one, with a space before
it or none; Orca 51 prints a long voice dict over several lines. A record is
given out at its last line, so a reader waiting on it never waits for the next.

Run as a program, it checks itself against lines captured from Orca 43
(Debian 12), 48 (Debian 13) and 51 (Debian unstable)."""
import re
import sys
from collections import namedtuple

from common import TestCase, run

# kind: "speech", "braille" or "released"; clock: (h, m, s, us) as text, None for a release.
Made = namedtuple("Made", "kind clock text")

TIMED = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - (.*)$")
GOES_ON = " " * 18
STARTS = {"speech": re.compile(r"SPEECH OUTPUT: (?=')"),
          # The whole line given to the braille display, before it is cut to the display's width.
          "braille": re.compile(r"BRAILLE LINE:\s+(?=')")}
# Written when Orca has done with a key's release, whatever it made of the key.
RELEASED = re.compile(r"^\^+ PROCESS \w*KEY_RELEASED_EVENT")


def _literal_ends_here(tail):
    """Whether tail is one whole dict or list literal, as repr or pprint writes it."""
    depth, quote, i = 0, None, 0
    while i < len(tail):
        c = tail[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c in "{[(":
            depth += 1
        elif c in "}])":
            depth -= 1
            if depth == 0:
                return not tail[i + 1:].strip()
        i += 1
    return False


def _quoted(body, kind):
    """The text of `'TEXT'` and what follows it, once the record is whole; else None."""
    for end in range(len(body) - 1, 0, -1):
        if body[end] != "'":
            continue
        tail = body[end + 1:].strip()
        if tail in ("", "None") and (kind == "speech" or not tail):
            return body[1:end]
        if kind == "speech" and tail[:1] in "{[" and _literal_ends_here(tail):
            return body[1:end]
    return None


class OrcaLogParser:
    """Fed Orca's log a line at a time; each feed returns what that line completed."""

    def __init__(self):
        self._open = None  # (kind, clock, body so far) of a record not yet whole

    def feed(self, line):
        if self._open and line.startswith(GOES_ON):
            kind, clock, body = self._open
            return self._try(kind, clock, body + "\n" + line[len(GOES_ON):])
        self._open = None
        if RELEASED.match(line):
            return [Made("released", None, "")]
        timed = TIMED.match(line)
        if not timed:
            return []
        message = timed.group(5)
        for kind, start in STARTS.items():
            m = start.match(message)
            if m:
                return self._try(kind, timed.groups()[:4], message[m.end():])
        return []

    def _try(self, kind, clock, body):
        text = _quoted(body, kind)
        if text is None:
            self._open = (kind, clock, body)
            return []
        self._open = None
        return [Made(kind, clock, text)]


def parse(lines):
    """Everything the lines make, with the index of the line that completed each."""
    parser = OrcaLogParser()
    return [(i, made) for i, line in enumerate(lines) for made in parser.feed(line)]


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
