"""Finding, reading and clicking the program's X11 windows from outside, as a user would."""
from Xlib import X, display, protocol

import session
from common import TITLE, Program, Timeout, wait_until

NORMAL, ICONIC = 1, 3  # WM_STATE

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


def origin(w, dpy=None):
    """Where the window's top-left corner is on the screen of dpy (DISPLAY's if none)."""
    pos = w.translate_coords((dpy or connection()).screen().root, 0, 0)
    return -pos.x, -pos.y


def placement(w, dpy=None):
    """Where the window sits on the screen, and its size."""
    g = w.get_geometry()
    return (*origin(w, dpy), g.width, g.height)


def frame_of(w):
    """The top-level window holding w: the frame a window manager put it in, or w itself."""
    while (tree := w.query_tree()).parent != tree.root:
        w = tree.parent
    return w


def whole(w):
    """Whether all of the window can be seen: it is mapped and its frame
    covers it. openbox brings a window back from iconic by growing a bare
    title bar into the frame, so the window is mapped, and at its place,
    while all but the title bar is still hidden."""
    if w.get_attributes().map_state != X.IsViewable:
        return False
    x, y, width, height = placement(w)
    fx, fy, fwidth, fheight = placement(frame_of(w))
    return fx <= x and fy <= y and x + width <= fx + fwidth and y + height <= fy + fheight


def wm_state(w, dpy=None):
    """The window's ICCCM state: NORMAL, ICONIC, or None once withdrawn."""
    dpy = dpy or connection()
    prop = w.get_full_property(dpy.get_atom("WM_STATE"), X.AnyPropertyType)
    return prop.value[0] if prop else None


def atom_names(w, name, dpy=None):
    """The names in a property that lists atoms, such as _NET_WM_STATE."""
    dpy = dpy or connection()
    prop = w.get_full_property(dpy.get_atom(name), X.AnyPropertyType)
    return {dpy.get_atom_name(a) for a in prop.value} if prop else set()


def activate(w, dpy=None):
    """What a task list sends to bring a window back."""
    dpy = dpy or connection()
    event = protocol.event.ClientMessage(window=w, client_type=dpy.get_atom("_NET_ACTIVE_WINDOW"),
                                         data=(32, [2, X.CurrentTime, 0, 0, 0]))
    dpy.screen().root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    dpy.flush()


def click(w, x, y):
    """Clicks at x, y in the window."""
    ox, oy = origin(w)
    session.Input(connection()).click(ox + x, oy + y)


def click_until(input, place, effect, what):
    """Clicks a frame's button until its effect shows. A window manager may
    hand the first click on a window it has only just shown to nothing
    (mutter 48 now and then, openbox once on two busy cores), so a click that
    does nothing is made again, as a user would. place is a point on the
    screen, or a function that finds it afresh."""
    def clicked():
        input.click(*(place() if callable(place) else place))
        try:
            return wait_until(effect, what, timeout=3)
        except Timeout:
            return None
    return wait_until(clicked, what)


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
