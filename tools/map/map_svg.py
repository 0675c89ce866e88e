"""Vector art of the map screen, in the kitchens' style (tools/kitchens/kitchen_svg.py: soft
dark-brown outlines, flat fills with one highlight): the level pins, each restaurant's street
front for the carousel, the street along the bottom of each district, and the decorations
that live on the map (clouds, a delivery van, passers-by, a traffic light).

make_map.py writes the files under content/art/map/ and uses the sprites; their rows are in
content/sprites.json and content/art.json ("svg") by hand, like the map's other sprites.
The decorations move by content alone: tweens and animators in the scene (make_map.py's
decorations section), one parent object, so a reduced-motion setting can switch them off.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kitchens"))
from kitchen_svg import (INK, circle, ellipse, path, rect, svg, vgrad,  # noqa: E402
                         GUESTS, GUEST_H, GUEST_W, guest)

# The pin by tiers won: none, one, two, all three.
PIN_RINGS = ["#58B4E8", "#C77B3E", "#AEB8C2", "#F2B820"]


def pin(tiers):
    """A level pin: a coloured rim round a cream plate where the level's number is written."""
    ring = PIN_RINGS[tiers]
    body = (ellipse(60, 112, 40, 6, "#000000", opacity=0.18) +
            circle(60, 58, 52, ring, INK, 4) +
            path("M22 40 Q34 14 62 10", stroke="#FFFFFF", sw=6, opacity=0.45) +
            circle(60, 58, 38, "#FFF6E8", INK, 3) +
            path("M34 52 Q40 34 58 28", stroke="#FFFFFF", sw=4, opacity=0.8))
    return svg(120, 120, body)


FRONTS = {
    # kitchen: (wall, awning, awning stripe, door, sign)
    "DonutGP": ("#FCE3EC", "#E8578A", "#FFFFFF", "#B8436E", "#FFF1F5"),
    "BurgerGP": ("#FFE7B8", "#D9412B", "#FFE08A", "#8C2A1C", "#FFF3D6"),
    "BreakfastGP": ("#E3F1D9", "#3E8E5A", "#FFFDF3", "#2F6B44", "#FFFDF3"),
    "SteakGP": ("#C9A88A", "#7A2E12", "#E8C170", "#4A1C0C", "#F1E4CF"),
}


def storefront(kitchen):
    """The restaurant's street front (240 x 220): a wall with an awning, two windows, a door
    and a round sign board left empty for the restaurant's food icon."""
    wall, awning, stripe, door, sign = FRONTS[kitchen]
    defs = vgrad("wall", 40, 210, wall, "#D9C3AE")
    stripes = "".join(rect(14 + 34 * i, 60, 17, 34, stripe, opacity=0.9) for i in range(7))
    body = (ellipse(120, 212, 104, 7, "#000000", opacity=0.18) +
            rect(20, 50, 200, 160, "url(#wall)", rx=8, stroke=INK, sw=4) +
            rect(10, 56, 220, 40, awning, rx=10, stroke=INK, sw=4) + stripes +
            path("M10 96 q17 14 34 0 q17 14 34 0 q17 14 34 0 q17 14 34 0 q17 14 34 0 q17 14 34 0 "
                 "q17 14 16 0", awning, INK, 3) +
            rect(34, 116, 48, 48, "#BFE6F5", rx=6, stroke=INK, sw=3) +
            rect(158, 116, 48, 48, "#BFE6F5", rx=6, stroke=INK, sw=3) +
            path("M40 124 l14 -6 M164 124 l14 -6", stroke="#FFFFFF", sw=4) +
            rect(98, 128, 44, 80, door, rx=6, stroke=INK, sw=3) +
            circle(132, 170, 3.5, "#F2B820") +
            circle(120, 30, 30, sign, INK, 4) +
            path("M106 52 l-8 10 M134 52 l8 10", stroke=INK, sw=4))
    return svg(240, 220, body, defs)


def street(kitchen):
    """The street along the bottom of a district (1360 x 80): a pavement with bushes in tubs of
    the restaurant's colour, the kerb and a road with its lane marks."""
    _, awning, _, _, _ = FRONTS[kitchen]
    body = rect(0, 0, 1360, 34, "#E8DCCB")
    body += "".join(path(f"M{x} 0 V34", stroke="#D5C6B2", sw=3) for x in range(0, 1360, 80))
    for x in (60, 420, 930, 1300):
        body += (circle(x - 10, 10, 11, "#6DBB4F", INK, 2.5) +
                 circle(x + 8, 8, 12, "#7FCB5E", INK, 2.5) +
                 rect(x - 18, 14, 36, 18, awning, rx=4, stroke=INK, sw=2.5))
    body += rect(0, 34, 1360, 6, "#B9AFA2") + rect(0, 40, 1360, 40, "#5E6168")
    body += "".join(rect(x, 57, 60, 6, "#F4F0EA", rx=3) for x in range(20, 1360, 120))
    return svg(1360, 80, body)


def cloud():
    body = (ellipse(90, 64, 80, 20, "#FFFFFF") + circle(60, 50, 26, "#FFFFFF") +
            circle(100, 40, 32, "#FFFFFF") + circle(136, 54, 22, "#FFFFFF") +
            ellipse(92, 74, 70, 8, "#DCEAF2", opacity=0.8))
    return svg(180, 90, body)


def van(colour):
    """A delivery van driving right (200 x 110), with a food icon's place on its side."""
    body = (ellipse(100, 104, 88, 6, "#000000", opacity=0.2) +
            path("M10 30 Q10 14 26 14 H130 L170 44 Q190 48 190 66 V88 H10 Z", colour, INK, 4) +
            path("M136 22 L164 46 H136 Z", "#BFE6F5", INK, 3) +
            rect(24, 26, 96, 44, "#FFF6E8", rx=8, stroke=INK, sw=3) +
            circle(50, 90, 16, "#3A3A42", INK, 3) + circle(50, 90, 6, "#B9B2AA") +
            circle(150, 90, 16, "#3A3A42", INK, 3) + circle(150, 90, 6, "#B9B2AA") +
            rect(180, 60, 10, 10, "#FFE9A8", rx=3))
    return svg(200, 110, body)


def traffic_light(lit):
    """A traffic light (60 x 160) with one of its lamps lit: "red", "amber" or "green"."""
    colours = {"red": "#F0462D", "amber": "#F5B335", "green": "#3FC24E"}
    lamps = ""
    for i, name in enumerate(("red", "amber", "green")):
        on = name == lit
        lamps += circle(30, 26 + 34 * i, 12, colours[name] if on else "#4A4440", INK, 2.5)
        if on:
            lamps += circle(26, 22 + 34 * i, 4, "#FFFFFF", opacity=0.7)
    body = (rect(26, 100, 8, 58, "#4A4A52", rx=3, stroke=INK, sw=2) +
            rect(8, 6, 44, 106, "#2F3138", rx=10, stroke=INK, sw=3) + lamps)
    return svg(60, 160, body)


def shine():
    """A soft glow behind the next level's pin (its alpha pulses)."""
    defs = ('<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="80" cy="80" r="78">'
            '<stop offset="0" stop-color="#FFF3B0"/><stop offset="0.6" stop-color="#FFE066" '
            'stop-opacity="0.6"/><stop offset="1" stop-color="#FFE066" stop-opacity="0"/>'
            '</radialGradient>')
    return svg(160, 160, circle(80, 80, 78, "url(#g)"), defs)


def switch(on):
    """A settings switch (96 x 96, the picture centred in its square): a track with a knob,
    green with the knob to the right when on, grey with it to the left when off."""
    track = "#3E9B4F" if on else "#A8998B"
    knob_x = 66 if on else 30
    body = (rect(6, 26, 84, 44, track, rx=22, stroke=INK, sw=3) +
            path("M20 36 Q48 30 76 36", stroke="#FFFFFF", sw=3, opacity=0.35) +
            circle(knob_x, 48, 17, "#FFFFFF", INK, 3) +
            circle(knob_x - 5, 43, 5, "#FFFFFF", opacity=0.9))
    if on:  # a tick on the track, so on and off differ by more than colour
        body += path("M18 48 L25 55 L38 40", stroke="#FFFFFF", sw=5)
    return svg(96, 96, body)


VAN_COLOURS = {"DonutGP": "#E8578A", "BurgerGP": "#D9412B", "BreakfastGP": "#3E8E5A",
               "SteakGP": "#7A2E12"}


def pictures():
    """Every picture of the map: file under art/ -> SVG text."""
    out = {f"map/pin{t}.svg": pin(t) for t in range(4)}
    for k in FRONTS:
        out[f"map/front-{k}.svg"] = storefront(k)
        out[f"map/street-{k}.svg"] = street(k)
        out[f"map/van-{k}.svg"] = van(VAN_COLOURS[k])
    out["map/cloud.svg"] = cloud()
    for lit in ("red", "amber", "green"):
        out[f"map/light-{lit}.svg"] = traffic_light(lit)
    out["map/shine.svg"] = shine()
    out["map/switch-on.svg"] = switch(True)
    out["map/switch-off.svg"] = switch(False)
    # Passers-by: two of the kitchens' guests, walking.
    for n in (2, 4):
        out[f"map/walker{n}-a.svg"] = guest(GUESTS[n - 1], "Walk")
        out[f"map/walker{n}-b.svg"] = guest(GUESTS[n - 1], "Wait")
    return out


# name -> (file, size): the rows of content/sprites.json and art.json for these pictures.
SPRITES = dict(
    [(f"Pin{t}", (f"map/pin{t}.svg", [120, 120])) for t in range(4)] +
    [(f"Front{k}", (f"map/front-{k}.svg", [240, 220])) for k in FRONTS] +
    [(f"Street{k}", (f"map/street-{k}.svg", [1360, 80])) for k in FRONTS] +
    [(f"Van{k}", (f"map/van-{k}.svg", [200, 110])) for k in FRONTS] +
    [("Cloud", ("map/cloud.svg", [180, 90])), ("PinShine", ("map/shine.svg", [160, 160]))] +
    [("SwitchOn", ("map/switch-on.svg", [96, 96])),
     ("SwitchOff", ("map/switch-off.svg", [96, 96]))] +
    [(f"Light{c.capitalize()}", (f"map/light-{c}.svg", [60, 160]))
     for c in ("red", "amber", "green")] +
    [(f"Walker{n}{s.upper()}", (f"map/walker{n}-{s}.svg", [GUEST_W, GUEST_H]))
     for n in (2, 4) for s in ("a", "b")])


def write(out):
    """Writes every picture under the content folder `out`, marked as generated."""
    for rel, text in pictures().items():
        target = os.path.join(out, "art", rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w") as f:
            f.write("<!-- Generated by tools/map/make_map.py: do not edit; run it again. -->\n")
            f.write(text)
