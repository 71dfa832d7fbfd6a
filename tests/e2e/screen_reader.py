#!/usr/bin/python3
"""Plays the real program under the real screen reader, Orca, by keyboard
alone, and checks what Orca says and what it puts on a braille display.

Usage: screen_reader.py [--gnome | --gnome=1.25] PROGRAM

The desktop (orca_session.py) is openbox on a display of its own, or with
--gnome GNOME's mutter headless with its Xwayland, the program started as a
GNOME Wayland session starts it; --gnome=1.25 the same with the monitor at
1.25, where the program runs natively. The program's clock is frozen, so every face is known
(rules.py); what the braille display gets is read from the lines Orca's log
gives it."""
import datetime
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from common import TITLE, Failure, TestCase, not_from_qt, wait_until  # noqa: E402
from common import DEADLINE, KEY_HOLD, QUICK_KEY_HOLD, START_DEADLINE  # noqa: E402
from common import run as run_tests  # noqa: E402
from orca_session import frozen_clock_env, run  # noqa: E402
from rules import Pool, face_word, tally_words  # noqa: E402

CREDITS = ["Morvek Dice Pool Generator", "Analysis, Development and Testing", "By Ostrelin (Right)",
           "Design Consultant", "Varquist (Left)"]
# A row of an open list, said alone.
ROW = re.compile(r"\s*(\d+)\.?\s*")
# Orca shows a flashed message this long, then the focus line again (its default).
BRAILLE_FLASH = 5.0

LIST_START = {"Dice": "10", "Difficulty": "4"}
# Keys on a focused list, and the value each leaves: the dice list from 10,
# then the difficulty list from 4. Page Down and Up move one row, as Down and Up.
LIST_STEPS = [
    ("Dice", ["Down"], "9"),
    ("Dice", ["End"], "1"),
    ("Dice", ["Page_Up"], "2"),
    ("Dice", ["Home"], "10"),
    ("Dice", ["Page_Down"], "9"),
    ("Difficulty", ["Up"], "5"),
    ("Difficulty", ["End"], "2"),
    ("Difficulty", ["Home"], "10"),
    ("Difficulty", ["Down"], "9"),
]

def pick_second():
    """The first second from 2031 whose first Roll opens with a ten, holds a
    one, scores at least 2, and scores differently after ReRoll Tens turns
    that ten into a plain face and leaves no ten: a roll that none of the
    checks can pass by luck, and a second ReRoll Tens with nothing to roll."""
    start = int(datetime.datetime(2031, 1, 1, tzinfo=datetime.timezone.utc).timestamp())
    for seconds in range(start, start + 100000):
        pool = Pool.at(seconds).roll()
        faces, tally = pool.shown(), pool.tally
        rerolled = pool.reroll_tens().shown()
        if faces[0] == 0 and 1 in faces and tally not in ("Botch!", "0", "1") and pool.tally != tally \
                and rerolled[0] not in (0, 1) and 0 not in rerolled:
            return seconds
    raise Failure("no second fits")


def words(*wanted):
    """Whether a text holds every one of the words, as whole words, in any case."""
    patterns = [re.compile(r"(?<!\w)" + re.escape(w) + r"(?!\w)", re.IGNORECASE) for w in wanted]
    return lambda text: all(p.search(text) for p in patterns)


def count_word(word, text):
    return len(re.findall(r"(?<!\w)" + re.escape(word) + r"(?!\w)", text, re.IGNORECASE))


class ScreenReader(TestCase):
    """One story, told in order: each of its checks is a subtest, which fails
    alone and lets the story go on."""
    desktop = program = None
    figures = {}

    def setUp(self):
        self.log = self.desktop.orca_log
        self.keys = self.desktop.keyboard()
        self.list_latencies = []

    def check(self, what, step):
        """Runs one check; a failed one is reported at once, and the run goes on."""
        with self.subTest(what):
            try:
                step()
            except Failure as e:
                print(f"FAIL: {what}: {e}")
                raise
            print("ok:", what)

    def key(self, *names, seen=None, hold=KEY_HOLD):
        """Presses keys together; returns when, once Orca has handled them all
        (or the `seen` of them that the window manager does not take first),
        so that no key reaches Orca while it is still busy with the last."""
        handled = self.log.released()
        when = self.keys.press(*names, hold=hold)
        self.log.wait_released(handled + (len(names) if seen is None else seen))
        return when

    def hear(self, predicate, what, since, timeout=DEADLINE):
        return self.log.wait_for(predicate, what, since, timeout, alive=lambda: self.proc.poll() is None)

    def see(self, predicate, what, since, timeout=DEADLINE):
        """Waits for a line on the braille display."""
        return self.log.wait_for(predicate, what, since, timeout, alive=lambda: self.proc.poll() is None,
                                 kind="braille")

    def test_story(self):
        seconds = pick_second()
        pool = Pool.at(seconds).roll()
        rolled = (pool.shown(), pool.tally)
        rerolled = (pool.reroll_tens().shown(), pool.tally)
        print(f"clock frozen at {seconds}: Roll gives {rolled}; ReRoll Tens {rerolled}")
        env = frozen_clock_env(self.desktop.env, seconds)
        since = time.time()
        self.proc = self.desktop.procs.start("program", [self.program], env, under_test=True)
        try:
            self.check(f"the program runs on Qt's {self.desktop.platform} platform", self._platform)
            self._main_window(since, rolled, rerolled)
            self._information()
            self._lists()
            self._quit()
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
        for when, text in self.log.said(since):
            print(f"  {when - since:8.3f}  {text}")
        for when, text in self.log.said(since, kind="braille"):
            print(f"  {when - since:8.3f}  braille: {text}")
        self.check("the program writes nothing of its own on standard error", self._quiet)
        if self.list_latencies:
            self.figures["a list's change to its spoken value (median)"] = statistics.median(self.list_latencies)

    def tab_to(self, name, timing=None):
        pressed = self.key("Tab")
        said, _ = self.hear(words(*name.split()), repr(name), pressed)
        if timing:
            self.figures[timing] = said - pressed

    def value_once(self, name, value, since, what):
        """The list's value is heard once after `since`, with the list's name
        or alone, and shown once on the braille display in the list's own line."""
        said, text = self.hear(words(value), f"the value {value!r}", since)
        _, line = self.see(words(name, value, "combo"), f"{name!r} and {value!r} in the list's line", since)
        twice = [f"{text!r} does not say {value!r} once"] if count_word(value, text) != 1 else []
        if count_word(value, line) != 1:
            twice.append(f"the braille line {line!r} does not show {value!r} once")
        if twice:
            raise Failure(f"{what}: " + "; ".join(twice))
        return said

    def _main_window(self, since, rolled, rerolled):
        faces, tally = rolled
        self.check("the list that has the focus is named when the window opens, with its value",
                   lambda: (self.hear(words("Dice", "combo"), "'Dice combo box'", since, START_DEADLINE),
                            self.value_once("Dice", "10", since, "the dice list")))

        def tab_to_list():
            pressed = self.key("Tab")
            self.hear(words("Difficulty"), "'Difficulty'", pressed)
            self.value_once("Difficulty", "4", pressed, "the difficulty list")
        self.check("Tab names the difficulty list, with its value", tab_to_list)
        self.check("Tab names the Roll button", lambda: self.tab_to("Roll", "Tab to the spoken focus name"))

        result = f"{tally_words(tally)}: " + ", ".join(face_word(f) for f in faces)

        def roll():
            pressed = self.key("Return")
            said, text = self.hear(words(*tally_words(tally).split()), f"the tally {tally_words(tally)!r}", pressed)
            self.figures["Roll to the announcement"] = said - pressed
            if result not in text:
                raise Failure(f"the announcement {text!r} lacks {result!r}")
            shown, _ = self.see(lambda line: line.startswith(result), f"the result {result!r}", pressed)
            # The focus line comes back once the flash is over.
            self.see(words("Roll", "button"), "the Roll button's line again", shown, BRAILLE_FLASH + DEADLINE)
        self.check("Roll announces the tally and the faces, on the braille display too, then the focus line", roll)

        def read_window():
            started, _ = self.hear(words("flat", "review"), "that flat review starts", self.key("KP_Subtract"))
            pressed = self.key("Insert", "KP_Home")
            self.hear(lambda text: True, "the first line", pressed)
            pressed = self.key("KP_Add")
            self.key("KP_Add")
            self.hear(words("Die", "1"), "'Die 1'", pressed)
            self.hear(words("ten"), "a ten as 'ten'", pressed)
            ended, _ = self.hear(words("flat", "review"), "that flat review ends", self.key("KP_Subtract"))
            again = [text for when, text in self.log.said(started) if when < ended and result in text]
            if again:
                raise Failure(f"the window reads the announcement again as a line: {again}")
        self.check("reading the window speaks each die by its number, a ten as 'ten', and no announcement",
                   read_window)

        self.check("the title command speaks the title",
                   lambda: self.hear(words(*TITLE.split()), repr(TITLE), self.key("Insert", "KP_Enter")))

        self.check("Tab names ReRoll Tens", lambda: self.tab_to("ReRoll Tens"))

        after = tally_words(rerolled[1])

        def reroll():
            pressed = self.key("Return")
            self.hear(words(*after.split()), f"the new tally {after!r}", pressed)
            self.see(words(*after.split()), f"the new tally {after!r}", pressed)
        self.check("ReRoll Tens announces the new tally, on the braille display too", reroll)

        def reroll_nothing():
            pressed = self.key("Return")
            _, text = self.hear(words("no", "tens"), "that there is no ten", pressed)
            if after in text:
                raise Failure(f"it repeats the result: {text!r}")
            self.see(words("no", "tens"), "that there is no ten", pressed)
        self.check("ReRoll Tens with no ten says so, not the last result again", reroll_nothing)

        self.check("Tab names Quit", lambda: self.tab_to("Quit"))
        self.check("Tab names Info", lambda: self.tab_to("Info"))

    def _information(self):
        """The Information window opened again and again, left by each way out."""
        def opened(key, hold):
            def step():
                pressed = self.key(*key, hold=hold)
                for line in CREDITS:
                    self.hear(words(*re.findall(r"\w+", line)), repr(line), pressed)
                heard, _ = self.hear(words("Varquist"), "the last credit", pressed)
                self.hear(words("OK"), "the focused OK button after the credits", heard)
                self.see(words("OK", "button"), "the OK button", pressed)
            return step

        def left(key):
            def step():
                # The window manager takes F4; Alt's release reaches Orca 43, which
                # hears keys through the program, only if a window of the program
                # has the focus by then, so no release is sure to be handled.
                seen = 0 if key[-1] == "F4" else None
                pressed = self.key(*key, seen=seen)
                self.hear(words(*TITLE.split()), "the main window's title", pressed)
                self.hear(words("Info"), "the focused Info button", pressed)
            return step

        # Opened by Enter, by Space, and by a quick typist's Enter, held for a moment only.
        ways = [(["Return"], KEY_HOLD, ["Return"], "OK by Enter"), (["Return"], KEY_HOLD, ["Alt_L", "F4"], "Alt+F4"),
                (["space"], KEY_HOLD, ["space"], "OK by Space"),
                (["Return"], QUICK_KEY_HOLD, ["Return"], "OK by Enter")]
        if self.desktop.managed:  # mutter offers no closing a window that has no close box
            ways.pop(1)
        for number, (open_key, hold, leave_key, how) in enumerate(ways, start=1):
            self.check(f"opening {number} of the Information window reads the credits, then OK",
                       opened(open_key, hold))
            self.check(f"leaving it by {how} brings the main window back, heard", left(leave_key))

    def _lists(self):
        """The lists changed by keys, then by their open list."""
        focused = None
        for name, keys, value in LIST_STEPS:
            if name != focused:  # Tab from Info wraps to the dice list
                focused = name
                self.check(f"Tab moves to the {name.lower()} list, with its value",
                           lambda: self.value_once(name, LIST_START[name], self.key("Tab"), f"the {name} list"))

            def step(name=name, keys=keys, value=value):
                pressed = self.key(*keys)
                said = self.value_once(name, value, pressed, f"{'+'.join(keys)} on {name}")
                self.list_latencies.append(said - pressed)
            self.check(f"{'+'.join(keys)} on the {name.lower()} list says {value} once", step)

        def cancelled():
            self.open_list()
            self.hear(words("8"), "the highlighted row '8'", self.key("Down"))
            # The focus back on the list, with its kept value, before asking where it is.
            self.value_once("Difficulty", "9", self.key("Escape"), "the list closed by Escape")
            pressed = self.key("KP_Enter")  # where am I
            _, text = self.hear(words("Difficulty"), "where-am-I naming the list", pressed)
            heard = " ".join(text for _, text in self.log.said(pressed))
            if count_word("8", heard):
                raise Failure(f"where-am-I gives the cancelled row 8: {heard!r}")
            if re.search(r"\d", heard) and not count_word("9", heard):
                raise Failure(f"where-am-I gives another value than 9: {heard!r}")
        self.check("a list opened, moved and cancelled keeps its value, and where-am-I gives no other", cancelled)

        def picked():
            # Opened again, the list starts from its value 9, whatever row the cancelled one passed over.
            self.open_list()
            _, text = self.hear(ROW.fullmatch, "the highlighted row", self.key("Down"))
            if ROW.fullmatch(text).group(1) != "8":
                raise Failure(f"Down in the open list highlights {text!r}, not 8")
            self.value_once("Difficulty", "8", self.key("Return"), "the row picked from the open list")
        self.check("a row picked from the open list is said once", picked)

    def open_list(self):
        """Alt+Down, and what Orca says of the open list (Orca 43 its size, Orca 48 its row),
        not the end of what it was still saying before."""
        def of_the_list(text):
            return words("list", "items")(text) or ROW.fullmatch(text)
        self.hear(of_the_list, "the open list", self.key("Alt_L", "Down"))

    def _quit(self):
        self.check("Tab names the Roll button", lambda: self.tab_to("Roll"))
        self.check("Tab names ReRoll Tens", lambda: self.tab_to("ReRoll Tens"))
        self.check("Tab names Quit", lambda: self.tab_to("Quit"))

        def quit_by_keyboard():
            self.proc.stop_watching()
            # Quit ends the program at the press; Orca 43, which hears keys
            # through the program, may then never learn of the release.
            self.key("Return", seen=0)
            status = self.proc.end()
            if status != 0:
                raise Failure(f"the program ended with status {status}")
        self.check("Quit by keyboard ends the program with status 0", quit_by_keyboard)

    def _platform(self):
        """The platform plugin the program loaded, from its memory map."""
        def loaded():
            with open(f"/proc/{self.proc.pid}/maps") as maps:
                found = set(re.findall(r"/platforms/libq(xcb|wayland)[\w-]*\.so", maps.read()))
            return found and found
        found = wait_until(loaded, "the program to load a platform plugin")
        if found != {self.desktop.platform}:
            raise Failure(f"it loaded {sorted(found)}")

    def _quiet(self):
        with open(os.path.join(self.desktop.logs, "program.log")) as out:
            lines = [line.rstrip("\n") for line in out if line.strip()]
        ours = not_from_qt(lines, self.program)
        if ours:
            raise Failure(f"it wrote {ours}")


def story(desktop, program):
    ScreenReader.desktop, ScreenReader.program = desktop, program
    return run_tests(ScreenReader), ScreenReader.figures


if __name__ == "__main__":
    sys.exit(run(story, sys.argv[1:], __file__))
