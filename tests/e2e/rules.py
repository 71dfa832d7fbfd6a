"""The dice rules as the program plays them, for the end-to-end tests to know
every face and tally: the faces of a frozen clock second, the tally kept in its
caption (so a tally clamped to "0" goes on from 0), the generator seeded once,
at the first Roll or ReRoll Tens, and drawn on from there.

tests/suite/test_rules.py checks it against the rules' own worked cases."""

SLOTS = 10


def parse_leading_int(text):
    """The leading integer of a caption or list text; none gives 0."""
    text = text.lstrip(" \t\n\v\f\r")
    sign = -1 if text[:1] == "-" else 1
    if text[:1] in "+-":
        text = text[1:]
    digits = ""
    for c in text:
        if not c.isdigit():
            break
        digits += c
    return sign * int(digits) if digits else 0


def clock_faces(seconds):
    """The faces drawn after seeding with these clock seconds, one at a time."""
    state = seconds & 0xFFFFFFFF
    while True:
        state = (state * 22695477 + 1) & 0xFFFFFFFF
        yield ((state >> 16) & 0x7FFF) % 10


class Pool:
    """The main window's faces and tally, and the counters behind them."""

    def __init__(self, draws, dice=SLOTS, difficulty=4):
        self._draws = draws  # a callable giving the face source, called at the first action
        self._source = None
        self.dice, self.difficulty = dice, difficulty
        self.faces = ["  "] * SLOTS
        self.tally = "0"
        self.successes = self.ones = 0

    @classmethod
    def at(cls, seconds, **kwargs):
        return cls(lambda: clock_faces(seconds), **kwargs)

    def _next(self):
        if self._source is None:
            self._source = self._draws()
        return next(self._source)

    def _add(self, delta):
        self.tally = str(parse_leading_int(self.tally) + delta)

    def _roll_die(self, slot):
        face = str(self._next())
        self.faces[slot] = face
        if int(face) >= self.difficulty or face == "0":
            self.successes += 1
            self._add(1)
        if face == "1":
            self.ones += 1
            self._add(-1)

    def roll(self):
        self.successes = self.ones = 0
        self.tally = "0"
        for slot in range(SLOTS):
            if slot < self.dice:
                self._roll_die(slot)
            else:
                self.faces[slot] = ""
        if self.successes == 0 and self.ones > 0:
            self.tally = "Botch!"
        elif 0 < self.successes < self.ones:
            self.tally = "0"
        return self

    def reroll_tens(self):
        for slot in range(SLOTS):
            if self.faces[slot] == "0":
                self._roll_die(slot)
        if 0 < self.successes < self.ones:
            self.tally = "0"
        return self

    def shown(self):
        """The faces in play, as numbers."""
        return [int(f) for f in self.faces if f.strip()]


def tally_words(tally):
    """How the tally is heard."""
    if tally == "Botch!":
        return "Botch"
    count = parse_leading_int(tally)
    if count == 0:
        return "No successes"
    return f"{count} success" + ("" if count == 1 else "es")


def face_word(face):
    return {0: "ten", 1: "one"}.get(face, str(face))
