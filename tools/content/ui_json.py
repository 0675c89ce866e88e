"""Builders for interface objects (rect transforms, images, texts, popup layers and panels) in
the game's JSON format, shared by the screen generators (tools/hud, tools/map, tools/menu).
Each generator keeps the builders that differ for its screen (its buttons, its calls)."""
from scene_json import comp, obj

# The interface palette every screen uses.
BROWN = "#5A3A22"  # text on light fills, outlines
DARK = "#2A140A"
CREAM = "#FFF4E4"  # a popup's background
GOLD = "#F6B93B"
WHITE = "#FFFFFF"
# The screen canvas of the map and the menu.
CANVAS = "Canvas"


def path(*names):
    return "/".join(names)


def cpath(*names):
    """The path of an object under the screen's canvas."""
    return path(CANVAS, *names)


def rect(w, h, **extra):
    return comp("RectTransform", sizeDelta=[w, h], **extra)


def image(sprite="White", color=WHITE, raycast=True, **extra):
    f = dict(sprite=sprite, color=color, **extra)
    if not raycast:
        f["raycastTarget"] = False
    return comp("Image", **f)


def text(s, size=32, color=WHITE, align="MiddleCenter"):
    return comp("Text", text=s, fontSize=size, color=color, alignment=align)


def label(name, s, pos, w, h, size=32, color=WHITE, align="MiddleCenter", active=True):
    return obj(name, pos, [rect(w, h), text(s, size, color, align)], active=active)


def layer(name, popup):
    """A full-screen dimmer (off while nothing shows) holding one popup, which starts hidden."""
    return obj(name, components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("Image", enabled=False, sprite="DimBackground", color=WHITE)], children=[popup])


def panel(name, w, h, children, pos=(0, 0), color=CREAM, active=False):
    """A popup's cream panel, hidden until the popup shows it."""
    return obj(name, list(pos), [rect(w, h), image("PopupBackground", color)], children=children,
               active=active)
