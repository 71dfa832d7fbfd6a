#!/usr/bin/python3
"""The program on GNOME's own compositor, started as a GNOME Wayland session
starts it, under GNOME's default button layout and under one with minimise and
maximise: mutter runs headless, with its Xwayland, on a private session bus,
home and runtime folder; the screen is read from its screen cast and the keys
and pointer go through its remote desktop (desktops.py). Checks that the program chooses
XWayland there, which buttons GNOME's frame draws on both windows (read from
the title bars' pixels, as a user sees them), that a title double-click and
Super+Up leave both windows' size and place alone, that Roll, Info, OK and
Quit work; and that QT_QPA_PLATFORM=wayland still runs it natively.
Usage: gnome.py PATH-TO-PROGRAM.
With MORVEK_SCREENSHOTS=FOLDER it saves what the screen showed there."""
import os
import re
import subprocess
import sys
import tempfile

from Xlib import X, Xatom

import displays
import desktops
import session
from common import INFO_TITLE, TITLE, Failure, Program, TestCase, run, wait_until
from layout import INFORMATION, MAIN, button, middle, size
from xwin import ICONIC, NORMAL, activate, atom_names, click_until, frame_of, placement, wm_state

LAYOUTS = ("appmenu:close", ":minimize,maximize,close")


class Gnome:
    """mutter headless with its Xwayland (desktops.py), in a private home
    whose settings give the frames the button layout."""

    def __init__(self, root, layout, size=desktops.SIZE, scale=1):
        self._size, self._scale = size, scale
        self.env = session.private_home(root, in_bus=True)
        config = self.env["XDG_CONFIG_HOME"]
        # mutter reads the layout through GSettings; the GTK 4 frames of newer
        # mutters through GTK's settings.
        for path, text in ((f"{config}/glib-2.0/settings/keyfile",
                            f"[org/gnome/desktop/wm/preferences]\nbutton-layout='{layout}'\n"),
                           (f"{config}/gtk-4.0/settings.ini", f"[Settings]\ngtk-decoration-layout={layout}\n")):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        self.env.update(GSETTINGS_BACKEND="keyfile")

    def __enter__(self):
        self._mutter = desktops.mutter(self.env, self._size, self._scale)
        gnome = self._mutter.__enter__()
        self.log_path = gnome.log_path
        self.input = gnome.input
        self.shot, self.scale = gnome.shot, gnome.scale
        self._save = gnome.save
        self.session = gnome.env
        name = gnome.env["DISPLAY"]
        self.x = wait_until(lambda: self._connect(name), f"a connection to Xwayland on {name}")
        return self

    def __exit__(self, *exc):
        self._mutter.__exit__(*exc)

    @staticmethod
    def _connect(name):
        try:
            return displays.open_display(name)
        except Exception:
            return None

    def clients(self, title):
        """The program's windows of that title (newer mutters give the frame the title too)."""
        for w in session.windows(self.x):
            try:
                if w.get_wm_name() == title and "morvek-dice" in (w.get_wm_class() or ()):
                    yield w, w.get_attributes().map_state == X.IsViewable
            except Exception:  # gone while looked at
                pass

    def find(self, title):
        return wait_until(lambda: next((w for w, shown in self.clients(title) if shown), None),
                        f"the program's window {title!r} shown on Xwayland")

    def shown(self, title):
        return any(shown for _, shown in self.clients(title))

    def hidden(self, title):
        wait_until(lambda: not any(shown for _, shown in self.clients(title)), f"the window {title!r} hidden")

    def placements(self):
        """Where X says each of the program's windows is, for a failure's report."""
        found = []
        for title in (TITLE, INFO_TITLE):
            for w, shown in self.clients(title):
                try:
                    found.append((title, shown, placement(w, self.x), wm_state(w, self.x)))
                except Exception:  # gone while looked at
                    pass
        return found

    def atoms(self, w, name):
        return {a.replace("_NET_WM_", "") for a in atom_names(w, name, self.x)}

    def save(self, name):
        folder = os.environ.get("MORVEK_SCREENSHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self._save(os.path.join(folder, name))


def dominant(pixels):
    return max(set(pixels), key=pixels.count)


def distance(p, q):
    return sum(abs(a - b) for a, b in zip(p, q))


def title_bar_marks(rows):
    """The runs of ink across a title bar, as (first column, last column):
    the title in the middle, a button's symbol at either end."""
    background = dominant([p for row in rows for p in row])
    inked = [any(distance(row[c], background) > 150 for row in rows)
             for c in range(len(rows[0]))]
    marks, start, gap = [], None, 0
    for c, ink in enumerate(inked + [False] * 9):
        if ink:
            start, gap = (c if start is None else start), 0
        elif start is not None:
            gap += 1
            if gap > 8:  # wider than a space in the title
                marks.append((start, c - gap))
                start = None
    return marks


def title_bar(gnome, client):
    """The buttons the frame shows left and right of the window's title, each
    as its span of columns on the screen, and the title bar's middle row."""
    above = 60  # more than any title bar is tall

    def read():
        # Inside the frame's edges and rounded corners; up from the client for
        # as long as the rows keep the title bar's colour, which may shade gently.
        # Placed afresh each time: on a loaded machine mutter may still move
        # the window a few pixels as it frames it.
        x, y, width, _ = placement(client, gnome.x)
        rows = gnome.shot(x + 4, y - above, width - 8, above)
        top = above - 3
        while top > 0 and distance(dominant(rows[top - 1]), dominant(rows[top])) < 30:
            top -= 1
        if above - top < 20:
            return None  # not painted yet: on a loaded machine the frame comes later
        marks = [(x + 4 + a, x + 4 + b) for a, b in title_bar_marks(rows[top + 3:-3])]
        return (marks, y - (above - top) // 2) if marks else None

    # The compositor paints a new frame a moment after mapping it: read it
    # once it shows the title and has stopped changing.
    readings = []

    def settled():
        readings.append(read())
        return readings[-1] if readings[-1] and readings[-2:-1] == readings[-1:] else None
    try:
        marks, middle_row = wait_until(settled, "a title bar above the window to show the title and settle")
    except Failure as e:
        x, y, _, _ = placement(client, gnome.x)
        gnome.save(f"title-bar-{x}-{y}.png")
        raise Failure(f"{e}; at {x},{y} the last readings (marks of ink and the middle row, None for no "
                      f"title bar) were {readings[-3:]}") from None
    title = max(marks, key=lambda m: m[1] - m[0])
    return [m for m in marks if m[1] < title[0]], [m for m in marks if m[0] > title[1]], middle_row


def buttons(gnome, client):
    """How many buttons the frame shows left and right of the window's title."""
    left, right, _ = title_bar(gnome, client)
    return len(left), len(right)


def minimised_and_back(gnome, client, name, meanwhile=lambda: None):
    """The frame's minimise button, first right of the title, hides the
    window; meanwhile() checks the rest of the desktop, and the desktop then
    brings the window back as it was."""
    before = placement(client, gnome.x)
    _, right, row = title_bar(gnome, client)
    minimise = ((right[0][0] + right[0][1]) // 2, row)
    # As a task list tells the window manager where the window's button is.
    # Here it is the window's own frame: plain mutter's minimise effect leaves
    # the window drawn at that corner once it is back, at the screen's
    # top-left when none is given (mutter 51: now and then), while X has it in place.
    frame = frame_of(client).get_geometry()
    client.change_property(gnome.x.get_atom("_NET_WM_ICON_GEOMETRY"), Xatom.CARDINAL, 32,
                           [frame.x, frame.y, frame.width, frame.height])
    gnome.x.flush()
    click_until(gnome.input, minimise, lambda: wm_state(client, gnome.x) == ICONIC,
                f"{name} to minimise from its frame")
    meanwhile()
    activate(client, gnome.x)
    # mutter 51, under this layout, now and then puts the window back up and
    # left by its frame's shadow (docs/known-faults.md): said, and let be.
    shadow = (before[0] - frame.x, before[1] - frame.y)

    def back():
        after = placement(client, gnome.x)
        shifted = after[2:] == before[2:] and all(0 <= b - a <= s for b, a, s in zip(before, after, shadow))
        return wm_state(client, gnome.x) == NORMAL and shifted and after
    after = wait_until(back, f"{name} to come back as it was, {before}")
    if after != before:
        print(f"  {name} came back at {after[:2]}, not {before[:2]}: mutter moved it by its frame's shadow")
    title_bar(gnome, client)  # and shown there, frame and all


def closed_by_its_frame(gnome, main, proc):
    """The frame's close button, last right of the title: returns the program's exit status."""
    proc.stop_watching()
    _, right, row = title_bar(gnome, main)
    close = ((right[-1][0] + right[-1][1]) // 2, row)
    return click_until(gnome.input, close, lambda: ended(proc), "the main window's close button to end the program")[0]


def ended(proc):
    """The program's exit status in a tuple once it has ended, else None."""
    try:
        return (proc.wait(timeout=0),)
    except subprocess.TimeoutExpired:
        return None


def check_frame(gnome, client, name, layout, wanted, picture):
    """The buttons mutter's frame shows left and right of the window's title, once it is framed."""
    wait_until(lambda: frame_of(client) != client, f"mutter to frame {name}")
    # What the frame settles on: mutter 51 now and then shows a newly framed
    # window's title bar for a moment otherwise (docs/known-faults.md).
    readings = []
    try:
        wait_until(lambda: readings.append(buttons(gnome, client)) or readings[-1] == wanted,
                   f"{name}'s frame to show {wanted[0]} buttons left and {wanted[1]} right of the title")
    except Failure:
        shown = readings[-1]
        raise Failure(f"under the layout {layout!r} {name}'s frame shows {shown[0]} buttons left "
                      f"and {shown[1]} right of the title, not {wanted[0]} and {wanted[1]}") from None
    finally:
        gnome.save(picture)
    if len(readings) > 1:
        print(f"  {name}'s frame read {readings[0]} at first, then {wanted}")


def check_actions(gnome, client, name, closable):
    """What mutter lets the user do with the window, read from the window's hints."""
    actions = gnome.atoms(client, "_NET_WM_ALLOWED_ACTIONS")
    unwanted = actions & {"ACTION_MAXIMIZE_HORZ", "ACTION_MAXIMIZE_VERT", "ACTION_FULLSCREEN",
                          "ACTION_RESIZE"} | (set() if closable else {"ACTION_CLOSE"} & actions)
    if unwanted or closable != ("ACTION_CLOSE" in actions) or "ACTION_MINIMIZE" not in actions:
        raise Failure(f"mutter allows {name} {sorted(actions)}")


def check_fixed(gnome, client, name, size, settle, double_click):
    """Super+Up, and a title double-click where asked, leave the window as it
    was; settle() must then show a later input's effect, so mutter has
    handled them. The double-click is made under GNOME's own layout only:
    under the one with minimise, mutter 51 now and then takes it for the start
    of a move that never ends (docs/known-faults.md)."""
    before = placement(client, gnome.x)
    if before[2:] != size:
        raise Failure(f"{name} is {before[2]}x{before[3]}, expected {size[0]}x{size[1]}")
    if double_click:
        frame_geometry = frame_of(client).get_geometry()
        gnome.input.click(before[0] + before[2] // 2, frame_geometry.y + (before[1] - frame_geometry.y) // 2,
                          times=2)
    gnome.input.press("Super_L", "Up")
    settle()
    after = placement(client, gnome.x)
    grown = gnome.atoms(client, "_NET_WM_STATE") & {"STATE_MAXIMIZED_VERT", "STATE_MAXIMIZED_HORZ",
                                                    "STATE_FULLSCREEN"}
    if after != before or grown:
        raise Failure(f"{name} moved or grew after {'a title double-click and ' if double_click else ''}Super+Up: "
                      f"{before} became {after}, states {sorted(grown)}")


def faces(gnome, main):
    x, y, w, _ = placement(main, gnome.x)
    return gnome.shot(x, y, w, 40)


def expected_buttons(layout):
    """Left and right of the title, on the main window and on Information:
    close alone, and nothing, each with minimise where the layout names it:
    both windows may be minimised."""
    minimise = int("minimize" in layout)
    return (0, 1 + minimise), (0, minimise)


def at(x, y, place):
    """A place in a window whose top-left corner is at x, y on the screen."""
    return x + place[0], y + place[1]


def on(gnome, client, place):
    """A place in the window, found afresh where the window is at each click."""
    return lambda: at(*placement(client, gnome.x)[:2], place)


def quit(gnome, main, proc):
    """Clicks Quit and returns the program's exit status."""
    proc.stop_watching()
    x, y, _, _ = placement(main, gnome.x)
    return click_until(gnome.input, at(x, y, middle(MAIN, "Quit")), lambda: ended(proc), "Quit to end the program")[0]


def play(program, gnome, layout):
    with Program([program], env=gnome.session, stdout=subprocess.DEVNULL) as proc:
        try:
            play_with(proc, gnome, layout)
        except Failure as e:
            raise Failure(f"{e}\n--- where Xwayland has the program's windows: {gnome.placements()}") from None


def play_with(proc, gnome, layout):
    """Every check of one layout, on the program running as proc."""
    # Found on Xwayland: GNOME's session got the program through XWayland.
    main = gnome.find(TITLE)
    # Without Qt's Wayland client library, which only a native start needs.
    with open(f"/proc/{proc.pid}/maps") as maps:
        if "libQt6WaylandClient" in maps.read():
            raise Failure("the program loaded libQt6WaylandClient to run on XWayland")
    want_main, want_info = expected_buttons(layout)
    check_frame(gnome, main, "the main window", layout, want_main, f"main-{layout}.png")
    check_actions(gnome, main, "the main window", closable=True)
    x, y, _, _ = placement(main, gnome.x)
    before = faces(gnome, main)

    def rolled():
        gnome.input.click(*at(*placement(main, gnome.x)[:2], middle(MAIN, "Roll")))
        wait_until(lambda: faces(gnome, main) != before, "the faces to change after Roll")

    check_fixed(gnome, main, "the main window", size(MAIN), rolled, double_click=layout == LAYOUTS[0])
    if want_main[1] > 1:
        minimised_and_back(gnome, main, "the main window")

    # Clicked until it acts: the main window may only just be back.
    click_until(gnome.input, on(gnome, main, middle(MAIN, "Info")), lambda: gnome.shown(INFO_TITLE), "Info to act")
    info = gnome.find(INFO_TITLE)
    gnome.hidden(TITLE)
    check_frame(gnome, info, "the Information window", layout, want_info, f"information-{layout}.png")
    check_actions(gnome, info, "the Information window", closable=False)
    ix, iy, _, _ = placement(info, gnome.x)
    # OK's face within its edge
    ok_x, ok_y, ok_width, ok_height = button(INFORMATION, "OK")
    ok = (ix + ok_x, iy + ok_y, ok_width - 1, ok_height - 1)
    ok_before = gnome.shot(*ok)

    def pressed():
        gnome.input.pointer(*at(ix, iy, middle(INFORMATION, "OK")))
        gnome.input.button(X.ButtonPress)
        wait_until(lambda: gnome.shot(*ok) != ok_before, "OK to look pressed")

    check_fixed(gnome, info, "the Information window", size(INFORMATION), pressed, double_click=layout == LAYOUTS[0])
    gnome.input.button(X.ButtonRelease)  # OK
    gnome.find(TITLE)
    gnome.hidden(INFO_TITLE)
    if want_info[1]:
        # Information's own minimise leaves the main window hidden.
        click_until(gnome.input, on(gnome, main, middle(MAIN, "Info")), lambda: gnome.shown(INFO_TITLE),
                    "Info to act")
        gnome.hidden(TITLE)
        minimised_and_back(gnome, info, "the Information window", meanwhile=lambda: gnome.hidden(TITLE))
        click_until(gnome.input, on(gnome, info, middle(INFORMATION, "OK")), lambda: gnome.shown(TITLE),
                    "OK to act")
        gnome.hidden(INFO_TITLE)
    # Quit under GNOME's own layout, the frame's close under the other.
    ending = "Quit" if layout == LAYOUTS[0] else "the frame's close"
    status = quit(gnome, main, proc) if layout == LAYOUTS[0] else closed_by_its_frame(gnome, main, proc)
    if status != 0:
        raise Failure(f"{ending} ended the program with status {status}; its standard error:\n"
                      f"{proc.error_output()}")


def native_when_asked(program, gnome):
    """The user's explicit choice wins over the program's."""
    env = dict(gnome.session, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
    with Program([program], env=env, stdout=subprocess.DEVNULL) as proc:
        def titled():
            return re.search(r'xdg_toplevel[@#]\d+\.set_title\("Morvek Dice Pool Generator"\)', proc.error_output())
        wait_until(titled, "the main window's title on a native Wayland surface")
        if any(True for _ in gnome.clients(TITLE)):
            raise Failure("with QT_QPA_PLATFORM=wayland the program still made an X11 window")


class OnGnome(TestCase):
    program = None

    def test_layouts(self):
        """Each button layout in a session of its own; a failure keeps what
        the screen showed and the end of mutter's log."""
        for layout in LAYOUTS:
            with self.subTest(layout=layout), tempfile.TemporaryDirectory(prefix="morvek-gnome-") as root, \
                    Gnome(root, layout) as gnome:
                try:
                    play(self.program, gnome, layout)
                    if layout == LAYOUTS[0]:
                        native_when_asked(self.program, gnome)
                except Failure as e:
                    gnome.save(f"failed-{layout}.png")
                    raise Failure(f"{e}\n--- mutter's log:\n{open(gnome.log_path).read()[-3000:]}") from None


def main(argv):
    inside = session.in_session(argv)
    if inside is not None:
        OnGnome.program = inside[0]
        return run(OnGnome)
    if len(argv) != 1:
        sys.exit(__doc__)
    return session.in_private_bus(__file__, os.path.abspath(argv[0]))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
