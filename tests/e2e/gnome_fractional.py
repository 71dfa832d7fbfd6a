#!/usr/bin/python3
"""The program on GNOME's compositor away from scale 1, with the features
Debian's GNOME session turns on (desktops.mutter), the button layout coming
from a desktop portal (portal.py). At 1.25 and 1.5, where XWayland would be
resampled, the program runs natively in a title bar of its own: checks that
its windows show exactly as the program draws them at that scale (the true
rendering, from the same program on XWayland told the scale, in the same
session) and at their sizes; that the bar shows the window's own buttons in
the portal's layout and follows it when it changes; that Roll, Info, OK, the
bar and each of its buttons do what they show. At 2 it stays on XWayland. A
build without that title bar stays on XWayland at every scale.
Usage: gnome_fractional.py [--native] PATH-TO-PROGRAM.
With MORVEK_SCREENSHOTS=FOLDER it saves what the screen showed there."""
import math
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X

import displays
import portal
import session
from common import INFO_TITLE, KEY_HOLD, TITLE, Failure, Program, TestCase, Timeout, run, wait_until
from gnome import LAYOUTS, Gnome, distance, ended, title_bar_marks
from layout import INFORMATION, MAIN, middle, size, texts
from xwin import click_until, placement

MONITOR = (1920, 1080)
BAR = 48  # the height of GNOME's header bar, in logical pixels
SHARP = 40  # dB: text this close to the true rendering reads as sharp
SHOWN = 25  # dB: the whole client area this close is the window shown there
WM = "org.gnome.desktop.wm.preferences"


def device(length, scale):
    """A length in logical pixels on a monitor at `scale`, in its pixels, rounded as Qt rounds."""
    return math.floor(length * scale + 0.5)


def psnr(a, b):
    """How close two pictures of the same size are, in dB; infinite when identical."""
    total = sum((p - q) ** 2 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) for p, q in zip(pa, pb))
    return math.inf if total == 0 else 10 * math.log10(255 ** 2 * 3 * len(a) * len(a[0]) / total)


class NativeClicks:
    """Clicks on a native window: no Xwayland to wait for, the pointer goes
    straight there and the button is held as a person holds it."""

    def __init__(self, input):
        self._input = input

    def click(self, x, y):
        # The remote desktop takes the calls in order: the button follows the move.
        self._input.move(x, y)
        self._input.button(X.ButtonPress)
        time.sleep(KEY_HOLD)  # held as a person holds it
        self._input.button(X.ButtonRelease)

    def away(self):
        """The pointer off the windows, where it lights up nothing a check reads."""
        self._input.move(MONITOR[0] - 1, MONITOR[1] - 1)

    def drag(self, start, end):
        """Pressed at start, moved there in ten steps at a hand's pace, let go."""
        self._input.move(*start)
        self._input.button(X.ButtonPress)
        for step in range(1, 11):
            time.sleep(KEY_HOLD / 5)
            self._input.move(start[0] + (end[0] - start[0]) * step / 10, start[1] + (end[1] - start[1]) * step / 10)
        self._input.button(X.ButtonRelease)


class Window:
    """A native window of the program, known by the true rendering of its
    client area; mutter places it, so it is found on the screen."""

    def __init__(self, gnome, name, form, reference):
        self.gnome, self.name, self.form = gnome, name, form
        # Natively the client area is its size at the scale, rounded; X may round up.
        self.width, self.height = (device(n, gnome.scale) for n in size(form))
        self.reference = [row[:self.width] for row in reference[:self.height]]
        self.at = None

    def centred(self):
        """Where mutter puts a new window: its frame (the bar and the client) in the monitor's middle."""
        scale = self.gnome.scale
        width, height = size(self.form)
        return (device((MONITOR[0] / scale - width) / 2, scale),
                device((MONITOR[1] / scale - height - BAR) / 2 + BAR, scale))

    def _best(self, near, reach=12):
        """The top-left corner within reach of `near` where the screen looks most like the reference."""
        area = self.gnome.shot(near[0] - reach, near[1] - reach, self.width + 2 * reach, self.height + 2 * reach)
        samples = [(c, r) for r in range(3, self.height, 29) for c in range(5, self.width, 31)]

        def cost(d):
            return sum(distance(area[d[1] + r][d[0] + c], self.reference[r][c]) for c, r in samples)
        dx, dy = min(((dx, dy) for dy in range(2 * reach + 1) for dx in range(2 * reach + 1)), key=cost)
        return near[0] - reach + dx, near[1] - reach + dy

    def likeness(self, at):
        """How close the client area at `at` is to the true rendering, in dB."""
        return psnr(self.gnome.shot(*at, self.width, self.height), self.reference)

    def sharpness(self, at):
        """How close the least sharp of the window's captions is to the true rendering, in dB."""
        worst = math.inf
        for x, y, width, height in texts(self.form).values():
            left, top = device(x, self.gnome.scale), device(y, self.gnome.scale)
            right = min(device(x + width, self.gnome.scale), self.width)
            bottom = min(device(y + height, self.gnome.scale), self.height)
            worst = min(worst, psnr(self.gnome.shot(at[0] + left, at[1] + top, right - left, bottom - top),
                                    [row[left:right] for row in self.reference[top:bottom]]))
        return worst

    def found(self, near=None, what="shown", sharp=True):
        """Waits until the window shows near `near` (where mutter centres it),
        its captions as drawn at the true scale unless the window has been
        used (a button keeps the focus it took); returns how close they and
        the whole client area came, in dB."""
        readings = []

        def shown():
            at = self._best(near or self.centred())
            readings.append((at, self.sharpness(at), self.likeness(at)))
            return (readings[-1][1] >= SHARP or not sharp) and readings[-1][2] >= SHOWN and readings[-1]
        try:
            self.at, sharpness, likeness = wait_until(shown, f"{self.name} {what}, its captions drawn as at the "
                                                             "true scale")
        except Timeout as e:
            self.gnome.save(f"native-{self.name}-{self.gnome.scale}.png")
            raise Failure(f"{e}: the best places and the closeness of the captions and of the whole client area "
                          f"in dB were {readings[-3:]}") from None
        return sharpness, likeness

    def gone(self):
        return self.likeness(self.at) < SHOWN

    def place(self, place):
        """A place in the window's client area, in the screen's pixels."""
        return self.at[0] + device(place[0], self.gnome.scale), self.at[1] + device(place[1], self.gnome.scale)

    def bar(self):
        """The marks of ink across the title bar, as spans of the screen's
        columns, once painted and settled; and the bar's middle row."""
        scale = self.gnome.scale
        height = device(BAR, scale)
        top = self.at[1] - height
        readings = []

        def settled():
            rows = self.gnome.shot(self.at[0], top + height // 4, self.width, height // 2)
            readings.append([(self.at[0] + a, self.at[0] + b) for a, b in title_bar_marks(rows)])
            return readings[-1] and readings[-2:-1] == readings[-1:] and readings[-1]
        return wait_until(settled, f"{self.name}'s title bar to settle"), top + height // 2

    def buttons(self):
        """The spans of the buttons left and right of the title."""
        marks, _ = self.bar()
        title = max(marks, key=lambda m: m[1] - m[0])
        return [m for m in marks if m[1] < title[0]], [m for m in marks if m[0] > title[1]]

    def check_edges(self):
        """The bar is as wide as the client area: the frame ends with it."""
        row = self.gnome.shot(self.at[0] - 1, self.at[1] - 2, self.width + 2, 1)[0]
        inside = row[1]
        if distance(row[0], inside) < 30 or distance(row[-1], inside) < 30 or distance(row[-2], inside) > 30:
            raise Failure(f"{self.name}'s title bar does not end where its {self.width} pixels wide client area "
                          f"does: the bar's last row reads {row[0]}, {inside} ... {row[-2]}, {row[-1]}")


def picture(dpy, w):
    """What an X window shows, as rows of (r, g, b)."""
    g = w.get_geometry()
    data = w.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
    return [[(data[o + 2], data[o + 1], data[o]) for o in range(r * g.width * 4, (r + 1) * g.width * 4, 4)]
            for r in range(g.height)]


def true_rendering(program, scale):
    """The program's two windows as it draws them at `scale`, as rows of
    pixels: on an X display of its own, told the scale, where nothing
    resamples them. (XWayland at a fractional scale draws at the next whole
    scale and mutter shrinks it.)"""
    with displays.xvfb("1920x1080x24") as server, Program(
            [program], env=dict(session.without_display(), DISPLAY=server.name, QT_QPA_PLATFORM="xcb",
                                QT_SCALE_FACTOR=str(scale)), stdout=subprocess.DEVNULL):
        dpy = displays.open_display(server.name)
        try:
            def window(title):
                def shown():
                    for w in session.windows(dpy):
                        if w.get_wm_name() == title and w.get_attributes().map_state == X.IsViewable:
                            return w
                return wait_until(shown, f"{title!r} on the true rendering's display")

            def settled(w, what):
                readings = []

                def same():
                    readings.append(picture(dpy, w))
                    return len(readings) > 1 and readings[-1] == readings[-2] and readings[-1]
                return wait_until(same, f"{what} drawn at {scale}")
            main = window(TITLE)
            pictures = {MAIN: settled(main, "the main window")}
            x, y, _, _ = placement(main, dpy)
            info = middle(MAIN, "Info")
            session.Input(dpy).click(x + device(info[0], scale), y + device(info[1], scale))
            pictures[INFORMATION] = settled(window(INFO_TITLE), "the Information window")
            return pictures
        finally:
            dpy.close()


def check_buttons(window, layout, wanted):
    shown = tuple(len(side) for side in window.buttons())
    if shown != wanted:
        raise Failure(f"under the layout {layout!r} {window.name}'s title bar shows {shown[0]} buttons left and "
                      f"{shown[1]} right of the title, not {wanted[0]} and {wanted[1]}")


def native_main(gnome, main):
    """The main window found natively; or the failure says it is an X11 window."""
    try:
        return main.found()
    finally:
        if any(True for _ in gnome.clients(TITLE)):
            raise Failure("the program made an X11 window where it should run natively")


def natively(program, gnome, settings, pictures, every_button):
    """One start of the program, natively: its windows as at the true scale,
    at their sizes, with their buttons; Info and OK. With every_button, the
    bar moves the window, the bar follows a change of the layout to one with
    minimise, Roll rolls, and Information's minimise hides it; two starts more
    take the main window's minimise and close."""
    scale, clicks = gnome.scale, NativeClicks(gnome.input)
    closeness = {}
    with Program([program], env=gnome.session, stdout=subprocess.DEVNULL) as proc:
        main = Window(gnome, "the main window", MAIN, pictures[MAIN])
        info = Window(gnome, "the Information window", INFORMATION, pictures[INFORMATION])
        closeness[MAIN] = native_main(gnome, main)
        gnome.save(f"native-{scale}-main-{LAYOUTS[0]}.png")
        main.check_edges()
        check_buttons(main, LAYOUTS[0], (0, 1))
        if every_button:
            was = main.at
            _, row = main.bar()
            start = (main.at[0] + main.width // 4, row)
            clicks.drag(start, (start[0] + 60, start[1] + 40))
            clicks.away()
            main.found(near=(was[0] + 60, was[1] + 40), what="moved by its title bar")

        click_until(clicks, lambda: main.place(middle(MAIN, "Info")), main.gone,
                    "Info to act")
        clicks.away()
        closeness[INFORMATION] = info.found()
        gnome.save(f"native-{scale}-information-{LAYOUTS[0]}.png")
        info.check_edges()
        check_buttons(info, LAYOUTS[0], (0, 0))
        click_until(clicks, lambda: info.place(middle(INFORMATION, "OK")),
                    info.gone, "OK to act")
        # A window shown again is a new surface, which mutter places afresh.
        clicks.away()
        main.found(what="back after OK", sharp=False)
        if not every_button:
            return closeness

        settings.change(WM, "button-layout", repr(LAYOUTS[1]))
        wait_until(lambda: tuple(len(side) for side in main.buttons()) == (0, 2),
                   f"the main window's title bar to follow the layout {LAYOUTS[1]!r}")
        gnome.save(f"native-{scale}-main-{LAYOUTS[1]}.png")
        faces = (*main.at, main.width, device(40, scale))
        before = gnome.shot(*faces)
        click_until(clicks, lambda: main.place(middle(MAIN, "Roll")), lambda: gnome.shot(*faces) != before,
                    "Roll to act")
        click_until(clicks, lambda: main.place(middle(MAIN, "Info")), main.gone,
                    "Info to act")
        clicks.away()
        info.found(what="shown again", sharp=False)
        gnome.save(f"native-{scale}-information-{LAYOUTS[1]}.png")
        check_buttons(info, LAYOUTS[1], (0, 1))
        _, right = info.buttons()
        _, row = info.bar()
        click_until(clicks, ((right[0][0] + right[0][1]) // 2, row), info.gone,
                    "Information's minimise to hide it")
        # Nothing on a bare mutter brings a native window back; the program ends here.

    # The main window's own two buttons, each in a start of its own.
    for button, effect in ((0, "minimise"), (1, "close")):
        with Program([program], env=gnome.session, stdout=subprocess.DEVNULL) as proc:
            main = Window(gnome, "the main window", MAIN, pictures[MAIN])
            clicks.away()
            native_main(gnome, main)
            _, right = wait_until(lambda: (sides := main.buttons()) and len(sides[1]) == 2 and sides,
                                  "the main window's two buttons")
            _, row = main.bar()
            place = ((right[button][0] + right[button][1]) // 2, row)
            if effect == "minimise":
                click_until(clicks, place, main.gone, "minimise to hide it")
            else:
                proc.stop_watching()
                status = click_until(clicks, place, lambda: ended(proc), "close to end the program")[0]
                if status != 0:
                    raise Failure(f"the title bar's close ended the program with status {status}:\n"
                                  f"{proc.error_output()}")
    return closeness


def on_xwayland(program, gnome):
    """The program stays on XWayland: its main window is an X11 window, and it
    makes no Wayland surface of its own."""
    env = dict(gnome.session, WAYLAND_DEBUG="client")
    with Program([program], env=env, stdout=subprocess.DEVNULL) as proc:
        gnome.find(TITLE)
        if "xdg_toplevel" in proc.error_output():
            raise Failure(f"at {gnome.scale} the program made a Wayland window besides its X11 one")
        gnome.save(f"xwayland-{gnome.scale}.png")


class AwayFromScaleOne(TestCase):
    program = None
    native = False

    def session(self, root, scale):
        return Gnome(root, LAYOUTS[0], MONITOR, scale)

    def test_fractional(self):
        """At 1.25 and 1.5: natively, sharp, with its own title bar where it has one; else on XWayland."""
        for scale, every_button in ((1.25, True), (1.5, False)):
            with self.subTest(scale=scale), tempfile.TemporaryDirectory(prefix="morvek-gnome-") as root, \
                    self.session(root, scale) as gnome, \
                    portal.settings({(WM, "button-layout"): repr(LAYOUTS[0])}) as settings:
                try:
                    if self.native:
                        pictures = true_rendering(self.program, scale)
                        closeness = natively(self.program, gnome, settings, pictures, every_button)
                        print(f"  at {scale}, the captions and the whole client area against the true rendering: " +
                              "; ".join(f"{form} {a:.1f} and {b:.1f} dB" for form, (a, b) in closeness.items()))
                    else:
                        on_xwayland(self.program, gnome)
                except Failure as e:
                    gnome.save(f"failed-{scale}.png")
                    raise Failure(f"{e}\n--- mutter's log:\n{open(gnome.log_path).read()[-3000:]}") from None

    def test_whole(self):
        """At 2 the program stays on XWayland, exact, in GNOME's frame."""
        with tempfile.TemporaryDirectory(prefix="morvek-gnome-") as root, self.session(root, 2) as gnome:
            on_xwayland(self.program, gnome)


def main(argv):
    inside = session.in_session(argv)
    if inside is not None:
        AwayFromScaleOne.native = inside[0] == "--native"
        AwayFromScaleOne.program = inside[-1]
        return run(AwayFromScaleOne)
    if len(argv) not in (1, 2) or (len(argv) == 2 and argv[0] != "--native"):
        sys.exit(__doc__)
    return session.in_private_bus(__file__, *argv[:-1], os.path.abspath(argv[-1]))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
