"""Orca's debug log read line by line, whatever the version writes: what Orca
said, what it gave a braille display, and each key release it has done with.

A timed line is `HH:MM:SS.ffffff - TEXT`; Orca indents the rest of a message
that runs over lines by 18 spaces. A spoken line is `SPEECH OUTPUT: 'TEXT'`
and its voice: nothing, `None`, a dict or a list of one, with a space before
it or none; Orca 51 prints a long voice dict over several lines. A record is
given out at its last line, so a reader waiting on it never waits for the next.
tests/suite/test_orca_log.py checks it against lines captured from Orca 43
(Debian 12), 48 (Debian 13) and 51 (Debian unstable)."""
import re
from collections import namedtuple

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
