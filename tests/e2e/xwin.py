"""Finding, reading and clicking the program's X11 windows from outside, as a user would."""
from Xlib import X, display, protocol

import session
from common import TITLE, Program, wait_until

_dpy = None


def connection():
    """The display of DISPLAY, opened at first use."""
    global _dpy
    if _dpy is None:
        _dpy = display.Display()
    return _dpy


def title_of(w):
    dpy = connection()
    try:
        prop = w.get_full_property(dpy.get_atom("_NET_WM_NAME"), dpy.get_atom("UTF8_STRING"))
        return prop.value.decode() if prop else w.get_wm_name()
    except Exception:
        return None


def find(title, mapped=True):
    def look():
        for w in session.windows(connection()):
            if title_of(w) == title and (w.get_attributes().map_state == X.IsViewable) == mapped:
                return w
        return None
    return wait_until(look, f"{'mapped' if mapped else 'unmapped'} window {title!r}")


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
    wait_until(lambda: has_focus(w), f"the keyboard focus on {what}")


def origin(w):
    pos = w.translate_coords(connection().screen().root, 0, 0)
    return -pos.x, -pos.y


def click(w, x, y):
    """Clicks at x, y in the window."""
    ox, oy = origin(w)
    session.Input(connection()).click(ox + x, oy + y)


def key(name):
    """Presses and releases one key where the keyboard focus is."""
    session.Input(connection()).press(name)


def pixels(w, x, y, width, height):
    return w.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data


def start(program, *args, **popen):
    proc = Program([program, *args], **popen)
    main = find(TITLE)
    return proc, main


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
