"""How big the windows are and where their buttons are, read from the layouts
the program is built from (resources/Form1.ui, Form3.ui), so that no test
writes a place again."""
import functools
import os
import xml.etree.ElementTree as ET

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
MAIN, INFORMATION = "Form1.ui", "Form3.ui"


@functools.cache
def _captioned(form, classes):
    """Each widget of those classes with a caption: its caption and its box, x, y, width and height."""
    places = {}
    for widget in ET.parse(os.path.join(RESOURCES, form)).iter("widget"):
        rect = widget.find("property[@name='geometry']/rect")
        caption = widget.find("property[@name='text']/string")
        if widget.get("class") in classes and rect is not None and caption is not None \
                and (caption.text or "").strip():
            places[caption.text] = tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))
    return places


def _buttons(form):
    return _captioned(form, ("TButton",))


def texts(form):
    """Every caption the window shows as it opens, with its box."""
    return _captioned(form, ("TButton", "TLabel"))


def button(form, caption):
    """The button's place in its window: x, y, width and height, in Qt's pixels."""
    return _buttons(form)[caption]


def middle(form, caption):
    """The middle of the button, where a person clicks it."""
    x, y, width, height = button(form, caption)
    return x + width // 2, y + height // 2


@functools.cache
def size(form):
    """The window's own size: width and height, in Qt's pixels."""
    rect = ET.parse(os.path.join(RESOURCES, form)).find("widget/property[@name='geometry']/rect")
    return int(rect.find("width").text), int(rect.find("height").text)
