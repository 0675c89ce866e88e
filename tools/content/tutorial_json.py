"""Builders for a scene's tutorials, shared by the kitchen and map generators: the tutorial
canvas with its manager, the dimming overlay with a see-through hole, the pulsing ring, the text
bubbles and the parts of each sequence.

The overlay is one 180 x 180 picture with a round hole in its middle (sprite "TutorialHole") and
four plain dark panels around it, large enough to cover the screen wherever the hole goes; the
manager moves it (and the ring) onto the spot a part highlights. A part's bubble is a child of
the overlay, so it stays beside the hole on any screen; a part without a highlight shows its
bubble in the middle of the screen.

Layout is in canvas pixels of the 1920 x 1080 reference screen, origin in the middle.
"""
from scene_json import comp, obj

CANVAS = "TutorialCanvas"
OVERLAY = "Overlay"
RING = "Ring"
# The dim over everything but the hole, and the ring's gold.
DIM = [0.09, 0.05, 0.03, 0.72]
RING_COLOR = [0.98, 0.78, 0.2, 1]
HOLE = 180          # the hole picture's side (its disc is 0.39 of it: 70 pixels of radius)
COVER = 4200        # how far the dark panels reach past the hole
BUBBLE_W = 560
BUBBLE_TEXT = 32
# The bubble's paper and ink: dark brown on cream, well above 4.5:1.
PAPER = [1, 0.96, 0.89, 1]
INK = [0.2, 0.11, 0.05, 1]


def _path(*names):
    return "/".join((CANVAS,) + names)


def bubble_name(seq, part):
    return f"Bubble{seq}_{part}"


def _lines(text):
    return text.count("\n") + 1


def bubble(name, text, pos, active=False, taps=True):
    """A cream bubble with the part's words, dark and large enough to read; `taps` False lets
    taps through to what lies under it."""
    h = 40 + _lines(text) * (BUBBLE_TEXT + 12)
    image = dict(sprite="PopupBackground", color=PAPER)
    if not taps:
        image["raycastTarget"] = False
    return obj(name, list(pos), [
        comp("RectTransform", sizeDelta=[BUBBLE_W, h]),
        comp("Image", **image)], active=active, children=[
        obj("Text", [0, 0], [
            comp("RectTransform", sizeDelta=[BUBBLE_W - 40, h - 20]),
            comp("Text", text=text, fontSize=BUBBLE_TEXT, color=INK, alignment="MiddleCenter")]),
    ])


def bubble_offset(spot, text, side=None):
    """Where a bubble sits from the hole at canvas point `spot`: above the hole when the spot is
    in the lower half of the screen, else below; pushed sideways so it stays on the screen."""
    h = 40 + _lines(text) * (BUBBLE_TEXT + 12)
    x, y = spot
    gap = HOLE / 2 + 30 + h / 2
    if side == "left":
        dx, dy = -(HOLE / 2 + 40 + BUBBLE_W / 2), 0
    elif side == "right":
        dx, dy = HOLE / 2 + 40 + BUBBLE_W / 2, 0
    else:
        dx, dy = 0, (gap if y < 0 else -gap)
    # Keep the whole bubble inside the reference screen.
    left, right = -960 + 20 + BUBBLE_W / 2, 960 - 20 - BUBBLE_W / 2
    dx = min(max(x + dx, left), right) - x
    bottom, top = -540 + 20 + h / 2, 540 - 20 - h / 2
    dy = min(max(y + dy, bottom), top) - y
    return [round(dx), round(dy)]


class Part:
    """One step: its words, the spot it highlights (a path in the scene, with the spot's place on
    the reference canvas so the bubble can be placed beside it), and its switches.

    A hint (`hint=True`) dims nothing and stops nothing: its bubble stands beside the spot (or
    under the top bar without one) and taps go through it, so play goes on while it is read."""

    def __init__(self, text, spot=None, at=(0, 0), ui=False, wait=None, freeze=True,
                 burn=False, arrivals=True, mark=False, calls=(), side=None, note="",
                 hint=False):
        self.hint = hint
        self.text = text
        self.spot = spot
        self.at = at
        self.ui = ui
        self.wait = wait          # seconds before it advances by itself, or None: the action
        self.freeze = freeze      # patience and the countdown stand still while it shows
        self.burn = burn          # cooked food may burn while it shows
        self.arrivals = arrivals  # customers keep coming while it shows
        self.mark = mark          # the sequence counts as completed from this part on
        self.calls = list(calls)
        self.side = side
        self.note = note


def sequence(seq, description, tag, key, parts):
    """The sequence record and the bubbles its parts show."""
    records, bubbles = [], []
    for i, p in enumerate(parts):
        name = bubble_name(seq, i)
        if p.hint:
            pos = [a + b for a, b in zip(p.at, bubble_offset(p.at, p.text, p.side))] \
                if p.spot else [0, 300]
            bubbles.append((None, bubble(name, p.text, pos, taps=False)))
            shown = _path(name)
        elif p.spot:
            bubbles.append((OVERLAY, bubble(name, p.text, bubble_offset(p.at, p.text, p.side))))
            shown = _path(OVERLAY, name)
        elif p.text:
            # A part that highlights nothing dims the whole screen: nothing is tapped while the
            # player reads it.
            bubbles.append((None, obj(name, components=[
                comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                comp("Image", sprite="White", color=DIM)], active=False,
                children=[bubble("Bubble", p.text, [0, 0], active=True)])))
            shown = _path(name)
        else:
            shown = None
        r = dict(description=p.note or (p.text or "").replace("\n", " "),
                 autoIncrementAfterTime=p.wait is not None,
                 timeBeforeIncrement=p.wait or 0,
                 useReferenceHighlight=p.spot is not None and not p.hint,
                 referenceTranform=p.spot,
                 referenceIsOnUI=p.ui,
                 stopCustomerTimer=p.freeze and not p.hint,
                 stopGameplayTimer=p.freeze and not p.hint,
                 stopBurnTimer=not p.burn and not p.hint,
                 stopCustomerGeneration=not p.arrivals and not p.hint,
                 setCompletedPrefAtThisStep=p.mark,
                 enableObjects=[shown] if shown else [], disableObjects=[], MethodCalls=p.calls)
        records.append(r)
    return dict(description=description, tutorialTag=tag, setPlayerPrefAfterDone=True,
                playerPrefKey=key, tutorialParts=records), bubbles


def tutorial_canvas(sequences, camera="Main Camera", first_time=None, sorting=40, hints=None):
    """The tutorial canvas: manager, overlay, ring and every bubble. `sequences` is a list of
    (record, bubbles) from sequence(); `first_time` the map's first-time fields; `hints` the
    records of the LessonHints beside the manager (sequence, fromLevel, rule), if any."""
    on_overlay = [b for seq in sequences for parent, b in seq[1] if parent == OVERLAY]
    on_canvas = [b for seq in sequences for parent, b in seq[1] if parent is None]
    dim = dict(sprite="White", color=DIM)
    half = HOLE / 2
    panels = [
        obj("Top", [0, half + COVER / 2], [comp("RectTransform", sizeDelta=[2 * COVER + HOLE, COVER]),
                                           comp("Image", **dim)]),
        obj("Bottom", [0, -half - COVER / 2],
            [comp("RectTransform", sizeDelta=[2 * COVER + HOLE, COVER]), comp("Image", **dim)]),
        obj("Left", [-half - COVER / 2, 0], [comp("RectTransform", sizeDelta=[COVER, HOLE]),
                                             comp("Image", **dim)]),
        obj("Right", [half + COVER / 2, 0], [comp("RectTransform", sizeDelta=[COVER, HOLE]),
                                             comp("Image", **dim)]),
    ]
    overlay = obj(OVERLAY, [0, 0], [
        comp("RectTransform", sizeDelta=[HOLE, HOLE]),
        comp("Image", sprite="TutorialHole", color=DIM)], active=False,
        children=panels + on_overlay)
    ring = obj(RING, [0, 0], [
        comp("RectTransform", sizeDelta=[HOLE - 6, HOLE - 6]),
        comp("Image", sprite="TutorialRing", color=RING_COLOR, raycastTarget=False),
        comp("Animator", controller="TutorialCircle", enabled=False)], active=False)
    fields = dict(canvas=CANVAS, mainCamera=camera, transparencyWithSuraakh=_path(OVERLAY),
                  highlightCircle=_path(RING), tutorialSequences=[s[0] for s in sequences])
    fields.update(first_time or {})
    return obj(CANVAS, components=[
        comp("Canvas", sortingOrder=sorting),
        comp("RectTransform"),
        comp("TutorialManager", **fields)]
        + ([comp("LessonHints", hints=hints)] if hints else []),
        children=[overlay, ring] + on_canvas)
