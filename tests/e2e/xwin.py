"""Finding, reading and clicking the program's X11 windows from outside, as a user would."""
import time

from Xlib import XK, X, display, protocol
from Xlib.ext import xtest

from common import KEY_HOLD, TITLE, Failure, Program, fail, wait_until

_dpy = None


def connection():
    """The display of DISPLAY, opened at first use."""
    global _dpy
    if _dpy is None:
        _dpy = display.Display()
    return _dpy


def windows():
    """Every window below the root, depth first."""
    stack = [connection().screen().root]
    while stack:
        w = stack.pop()
        for child in w.query_tree().children:
            yield child
            stack.append(child)


def title_of(w):
    dpy = connection()
    try:
        prop = w.get_full_property(dpy.get_atom("_NET_WM_NAME"), dpy.get_atom("UTF8_STRING"))
        return prop.value.decode() if prop else w.get_wm_name()
    except Exception:
        return None


def wait_for(predicate, what):
    """Waits as common.wait_until does; a timeout, or the program's death, fails the test."""
    try:
        return wait_until(predicate, what)
    except Failure as e:
        fail(str(e))


def find(title, mapped=True):
    def look():
        for w in windows():
            if title_of(w) == title and (w.get_attributes().map_state == X.IsViewable) == mapped:
                return w
        return None
    return wait_for(look, f"{'mapped' if mapped else 'unmapped'} window {title!r}")


def has_focus(w):
    """Whether the keyboard focus is on the window or inside it."""
    dpy = connection()
    root = dpy.screen().root
    focus = dpy.get_input_focus().focus
    while isinstance(focus, type(root)) and focus != root:
        if focus == w:
            return True
        focus = focus.query_tree().parent
    return False


def wait_focus(w, what):
    wait_for(lambda: has_focus(w), f"the keyboard focus on {what}")


def origin(w):
    pos = w.translate_coords(connection().screen().root, 0, 0)
    return -pos.x, -pos.y


def click(w, x, y):
    dpy = connection()
    ox, oy = origin(w)
    xtest.fake_input(dpy, X.MotionNotify, x=ox + x, y=oy + y)
    xtest.fake_input(dpy, X.ButtonPress, 1)
    xtest.fake_input(dpy, X.ButtonRelease, 1)
    dpy.sync()


def press_keys(dpy, *names, hold=KEY_HOLD):
    """Presses keys by their keysym names in order, on that display, holds
    them as a person does, and releases them in reverse; returns when pressed."""
    codes = []
    for name in names:
        code = dpy.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise Failure(f"no key for {name}")
        codes.append(code)
    when = time.time()
    for code in codes:
        xtest.fake_input(dpy, X.KeyPress, code)
    dpy.sync()
    time.sleep(hold)
    for code in reversed(codes):
        xtest.fake_input(dpy, X.KeyRelease, code)
    dpy.sync()
    return when


def key(name):
    """Presses and releases one key where the keyboard focus is."""
    try:
        press_keys(connection(), name)
    except Failure as e:
        fail(str(e))


def pixels(w, x, y, width, height):
    return w.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data


def start(program, *args, **popen):
    proc = Program([program, *args], **popen)
    main = find(TITLE)
    return proc, main


def wait_exit(proc):
    try:
        return proc.end()
    except Failure as e:
        fail(str(e))


def property_values(w, name, kind=None):
    dpy = connection()
    prop = w.get_full_property(dpy.get_atom(name), kind if kind is not None else X.AnyPropertyType)
    return prop.value if prop else None


def send_close(w):
    """What a window manager sends when the user closes a window."""
    dpy = connection()
    event = protocol.event.ClientMessage(
        window=w, client_type=dpy.get_atom("WM_PROTOCOLS"),
        data=(32, [dpy.get_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    w.send_event(event)
    dpy.sync()
