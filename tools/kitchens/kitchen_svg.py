"""Vector art of the kitchens: backdrops, stations, food in its raw, cooked and burnt states.

Every picture is SVG written here, in one warm cartoon style: soft dark-brown outlines, flat
fills with one lighter highlight and one darker shade, rounded shapes. make_kitchens.py writes
the files under content/art/kitchen/ and content/art/backdrops/ and names them in
kitchen-art.json ("svg") and backdrops.json ("svg"); the window rasterises them at its own
resolution when it starts and keeps the atlas in the data folder.

The SVG loader inside SDL2_image (nanosvg) draws paths, basic shapes, transforms, opacity and
gradients; gradients here use userSpaceOnUse coordinates (its bounding-box units are not
reliable). No text, filters or masks.
"""

import re

INK = "#4A2E22"  # the outline colour of every picture

# ---------------------------------------------------------------------------------------------
# Helpers
# ---------------------------------------------------------------------------------------------


def svg(w, h, body, defs="", x0=0):
    """An SVG document of w x h units whose view starts at x0 (a picture drawn about a centre
    can be cut to what it covers)."""
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{x0} 0 {w} {h}" '
            f'width="{w}" height="{h}">{d}{body}</svg>\n')


def vgrad(gid, y0, y1, top, bottom):
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{y0}" '
            f'x2="0" y2="{y1}"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def rgrad(gid, cx, cy, r, inner, outer, outer_opacity=1):
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" '
            f'r="{r}"><stop offset="0" stop-color="{inner}"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="{outer_opacity}"/>'
            f'</radialGradient>')


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=0, opacity=None):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"{s}{o}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0, opacity=None):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"{s}{o}/>'


def circle(cx, cy, r, fill, stroke=None, sw=0, opacity=None):
    return ellipse(cx, cy, r, r, fill, stroke, sw, opacity)


def path(d, fill="none", stroke=None, sw=0, opacity=None, cap="round"):
    s = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="{cap}" '
         f'stroke-linejoin="round"') if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{fill}"{s}{o}/>'


def smoke(cx, top, scale=1.0):
    """Three grey puffs rising from a burnt item, outlined so they read on any stove."""
    s = scale
    return (circle(cx - 10 * s, top + 28 * s, 13 * s, "#77716D", "#4A4440", 2, opacity=0.9) +
            circle(cx + 9 * s, top + 18 * s, 15 * s, "#8E8884", "#4A4440", 2, opacity=0.88) +
            circle(cx - 2 * s, top + 6 * s, 10 * s, "#A8A29E", "#4A4440", 2, opacity=0.85))


# ---------------------------------------------------------------------------------------------
# Food: raw, cooked and burnt differ in shape as well as in colour; burnt items smoke.
# ---------------------------------------------------------------------------------------------

SMOKE_H = 46  # a burnt item's picture is this much taller: its smoke rises above it


def finish(w, h, body, state):
    """The item's picture; a burnt one gets a band above it where its smoke rises (its sprite
    is as much taller, with the pivot kept on the item)."""
    if state != "burnt":
        return svg(w, h, body)
    return svg(w, h + SMOKE_H, f'<g transform="translate(0 {SMOKE_H})">{body}</g>' +
               smoke(w * 0.55, 2, 1.25))



def patty(state):
    w, h = 100, 60
    if state == "raw":
        body = (ellipse(50, 40, 46, 17, "#E98A8A", INK, 3) +
                path("M18 38 q8 -6 16 0 M44 44 q8 -6 16 0 M66 35 q8 -5 14 1", stroke="#F7C6C6",
                     sw=3) + ellipse(40, 33, 18, 4, "#F4B0B0", opacity=0.8))
    elif state == "cooked":
        body = (ellipse(50, 42, 46, 15, "#5E3420") + ellipse(50, 38, 46, 16, "#8A5232", INK, 3) +
                path("M24 32 l10 12 M42 30 l10 12 M60 30 l10 12", stroke="#4A2716", sw=4) +
                ellipse(38, 31, 16, 3, "#B07448", opacity=0.8))
    else:
        body = (ellipse(50, 44, 44, 13, "#120A06") + ellipse(50, 41, 43, 13, "#2A1A12", INK, 3) +
                path("M26 38 l8 4 l6 -5 M56 40 l8 -4 l8 4", stroke="#5A4030", sw=2))
    return finish(w, h, body, state)


def steak(state):
    w, h = 100, 80
    outline = "M14 48 C8 26 30 14 52 18 C74 20 94 30 88 52 C84 70 56 72 40 66 C26 62 18 60 14 48 Z"
    if state == "raw":
        body = (path(outline, "#D9454A", INK, 3) +
                path("M20 50 C18 34 34 24 52 26", stroke="#F8E6DA", sw=7) +
                path("M44 44 q10 -8 22 -2 M36 56 q10 -6 20 0", stroke="#F3A3A6", sw=3))
    elif state == "cooked":
        body = (path(outline, "#8B4A2B", INK, 3) +
                path("M22 50 C20 36 34 26 52 28", stroke="#E7C79A", sw=6) +
                path("M30 34 l32 26 M44 28 l32 26 M36 60 l34 -30", stroke="#4B2414", sw=5) +
                ellipse(60, 36, 12, 4, "#B36C42", opacity=0.8))
    else:
        body = (path(outline, "#231611", INK, 3) +
                path("M30 40 l10 6 l8 -6 l10 8 M40 58 l12 -4 l10 4", stroke="#4C3428", sw=2))
    return finish(w, h, body, state)


def donut(state):
    w, h = 100, 100
    fill = {"raw": "#F4DFB4", "cooked": "#D9903F", "burnt": "#3A2418"}[state]
    shade = {"raw": "#E3C995", "cooked": "#B46C28", "burnt": "#1E120C"}[state]
    # A ring: the outer and the inner ellipse in one even-odd path, so the hole shows through.
    ring = ("M8 {y} a42 38 0 1 0 84 0 a42 38 0 1 0 -84 0 Z "
            "M37 {y} a13 11 0 1 1 26 0 a13 11 0 1 1 -26 0 Z")
    body = (f'<path d="{ring.format(y=56)}" fill="{shade}" fill-rule="evenodd"/>' +
            f'<path d="{ring.format(y=52)}" fill="{fill}" fill-rule="evenodd" stroke="{INK}" '
            f'stroke-width="3"/>')
    if state == "raw":
        body += (path("M22 44 q6 -10 16 -12", stroke="#FFF4DA", sw=4) +
                 circle(70, 64, 2, "#E0C390") + circle(30, 66, 2, "#E0C390"))
    elif state == "cooked":
        body += path("M20 48 q6 -16 24 -20", stroke="#F2B46A", sw=5)
    else:
        body += (path("M24 60 l8 -4 l6 6 M62 66 l6 -6 l8 4", stroke="#5A3A2A", sw=2))
    return finish(w, h, body, state)


def pancake(state):
    w, h = 100, 56
    if state == "raw":
        body = (ellipse(50, 34, 46, 16, "#F8ECC4", INK, 3) +
                circle(34, 30, 3, "#E8D49C") + circle(58, 36, 2.5, "#E8D49C") +
                circle(70, 30, 2, "#E8D49C") + ellipse(42, 28, 16, 3, "#FFFBEA"))
    elif state == "cooked":
        body = (ellipse(50, 36, 46, 15, "#B86F28") + ellipse(50, 32, 46, 15, "#E3A652", INK, 3) +
                ellipse(46, 28, 22, 5, "#F2C77E"))
    else:
        body = (ellipse(50, 36, 44, 14, "#160C06") + ellipse(50, 32, 44, 14, "#3E2414", INK, 3) +
                path("M30 30 l8 4 l8 -4 M58 32 l10 -2", stroke="#6A4A36", sw=2))
    return finish(w, h, body, state)


def egg(state):
    w, h = 100, 90
    if state == "raw":
        body = (path("M50 10 C72 10 84 42 82 58 C80 76 66 84 50 84 C34 84 20 76 18 58 "
                     "C16 42 28 10 50 10 Z", "#FBF3E4", INK, 3) +
                ellipse(40, 34, 7, 12, "#FFFFFF"))
    else:
        white = "#FFFFFF" if state == "cooked" else "#5A4A40"
        yolk = "#FFB300" if state == "cooked" else "#3A2A1E"
        body = (path("M16 58 C8 40 30 26 46 32 C58 18 88 26 86 48 C94 64 74 80 54 74 "
                     "C40 84 20 76 16 58 Z", white, INK, 3) +
                circle(52, 52, 15, yolk, INK, 2.5) +
                (circle(47, 47, 4, "#FFE08A") if state == "cooked" else ""))
    return finish(w, h, body, state)


def bacon(state):
    w, h = 100, 50
    wave = "M8 22 q12 -12 24 0 t24 0 t24 0 t16 -2 v14 q-8 6 -16 2 t-24 0 t-24 0 t-24 0 Z"
    if state == "raw":
        body = (path(wave, "#F2A2A2", INK, 3) +
                path("M10 30 q12 -10 24 0 t24 0 t24 0", stroke="#FFE3DA", sw=4))
    elif state == "cooked":
        body = (path(wave, "#B6482E", INK, 3) +
                path("M10 30 q12 -10 24 0 t24 0 t24 0", stroke="#F2C090", sw=4))
    else:
        body = (path(wave, "#2A1810", INK, 3) +
                path("M10 30 q12 -10 24 0 t24 0 t24 0", stroke="#4C3A30", sw=3))
    return finish(w, h, body, state)


def potato(state):
    w, h = 100, 80
    shape = "M14 46 C12 28 32 16 54 18 C78 20 90 34 86 50 C82 66 62 72 44 70 C26 68 16 60 14 46 Z"
    if state == "raw":
        body = (path(shape, "#C89A5E", INK, 3) + circle(36, 38, 3, "#8A6238") +
                circle(62, 32, 2.5, "#8A6238") + circle(66, 54, 3, "#8A6238"))
    elif state == "cooked":
        body = (path(shape, "#A8743E", INK, 3) +
                path("M30 40 C40 30 62 30 72 42 C62 56 40 56 30 40 Z", "#FFF1C6", INK, 2) +
                rect(44, 36, 14, 9, "#FFD94A", rx=2, stroke="#E0A820", sw=1.5))
    else:
        body = (path(shape, "#2A1C14", INK, 3) +
                path("M30 46 l10 -6 l10 6 l12 -6", stroke="#544034", sw=2))
    return finish(w, h, body, state)


def mushroom(state):
    w, h = 100, 90
    cap = {"raw": "#EFE3D2", "cooked": "#A8683E", "burnt": "#2A1C14"}[state]
    stem = {"raw": "#FFF8EE", "cooked": "#D9B48A", "burnt": "#4A382C"}[state]
    body = (rect(40, 46, 20, 34, stem, rx=8, stroke=INK, sw=3) +
            path("M12 52 C12 24 32 14 50 14 C68 14 88 24 88 52 Z", cap, INK, 3))
    if state == "raw":
        body += circle(36, 34, 4, "#FFFFFF") + circle(60, 28, 3, "#FFFFFF")
    elif state == "cooked":
        body += path("M24 40 q26 -16 52 0", stroke="#C9895A", sw=4)
    else:
        body += ""
    return finish(w, h, body, state)


# Each raw item's pictures: state -> drawing.
FOOD = {
    "Patty": patty, "Steak": steak, "Donut": donut, "Pancake": pancake, "Egg": egg,
    "Bacon": bacon, "Potato": potato, "Mushroom": mushroom,
}


def cheese():
    """A slice with corners and drips that hang over the patty, so it shows on any burger."""
    body = path("M4 6 H116 L110 14 Q104 28 98 14 L86 16 Q80 34 72 16 L40 16 Q34 30 28 16 L10 14 Z",
                "#FFC933", INK, 2.5)
    return svg(120, 36, body)


def lettuce():
    body = path("M4 14 q8 -12 16 -2 q8 -12 16 -2 q8 -12 16 -2 q8 -12 16 -2 q8 -12 16 -2 "
                "q8 -12 16 -2 q8 -10 16 0 v4 q-58 10 -112 0 Z", "#5FBF45", INK, 2.5)
    return svg(120, 24, body)


def bun_top():
    body = (path("M6 46 C6 12 40 4 60 4 C80 4 114 12 114 46 Z", "#E9A350", INK, 3) +
            path("M20 30 C26 16 44 10 60 10", stroke="#F8CB86", sw=5) +
            ellipse(40, 24, 4, 2, "#FFF3D6") + ellipse(62, 18, 4, 2, "#FFF3D6") +
            ellipse(82, 26, 4, 2, "#FFF3D6"))
    return svg(120, 50, body)


def bun_bottom():
    body = path("M6 8 H114 V18 C114 30 96 34 60 34 C24 34 6 30 6 18 Z", "#E2A25A", INK, 3)
    return svg(120, 38, body)


def pepper_grains():
    """Cracked pepper on a steak: coarse dark grains each with a light rim, many and large
    enough to read as pepper at a glance, on brown."""
    pts = [(14, 14), (32, 26), (52, 12), (70, 30), (26, 44), (48, 42), (84, 14), (64, 50),
           (10, 34), (88, 42), (40, 8), (76, 8), (58, 28), (18, 50)]
    body = "".join(circle(x, y, 6.5, "#1C1410", "#F1E3C8", 2.2) for x, y in pts)
    return svg(100, 60, body)


def honey_drizzle():
    """Honey on a pancake stack: a glossy golden pool over the top with drips down the sides
    and a white shine."""
    body = path("M6 16 C 20 4, 80 4, 94 16 C 96 24, 88 26, 86 24 L 84 38 C 83 43, 77 43, 77 38"
                " L 76 26 C 60 30, 40 30, 26 27 L 24 34 C 23 39, 17 39, 17 34 L 16 25"
                " C 10 24, 4 22, 6 16 Z", fill="#F2A30F", stroke="#9A5A05", sw=2.5)
    body += ellipse(50, 15, 30, 6, "#FFC93C")
    body += ellipse(38, 12, 12, 2.6, "#FFFFFF", opacity=0.85)
    return svg(100, 44, body)


def butter_pat():
    """A pat of butter: a pale yellow block, its top face lighter, outlined to stand out on
    honey."""
    body = path("M6 18 L 28 8 L 54 14 L 54 34 L 32 44 L 6 36 Z", fill="#FFE45C",
                stroke="#8A6A10", sw=2.5)
    body += path("M6 18 L 28 8 L 54 14 L 32 24 Z", fill="#FFF6B8", stroke="#8A6A10", sw=2)
    body += path("M32 24 L 32 44", stroke="#8A6A10", sw=2)
    return svg(60, 48, body)


# ---------------------------------------------------------------------------------------------
# Stations: each stove is drawn as the equipment it is; its slots as oil, bars, a flat plate,
# pans or an oven door.
# ---------------------------------------------------------------------------------------------

STOVE_W, STOVE_H = 310, 140


def stove_body(kind, colour):
    """The body of a stove: a steel unit with its own front, knobs drawn by the scene."""
    w, h = STOVE_W, STOVE_H
    defs = vgrad("steel", 0, h, "#C9CED4", "#8E959E")
    body = rect(4, 14, w - 8, h - 18, "url(#steel)", rx=18, stroke=INK, sw=4)
    body += rect(12, 20, w - 24, 10, "#E6EAEE", rx=5)  # top highlight
    if kind == "fryer":
        body += rect(10, h - 36, w - 20, 24, colour, rx=8, stroke=INK, sw=3)
        body += path(f"M20 {h-24} H{w-20}", stroke="#FFFFFF", sw=2, opacity=0.5)
    elif kind == "grill":
        body += rect(10, h - 38, w - 20, 28, "#3A3430", rx=8, stroke=INK, sw=3)
        body += "".join(rect(30 + 40 * i, h - 32, 24, 6, "#E8542C", rx=3, opacity=0.85)
                        for i in range(7))  # glowing coals
    elif kind == "griddle":
        body += rect(10, h - 34, w - 20, 22, colour, rx=8, stroke=INK, sw=3)
    elif kind == "pan":
        body += rect(10, h - 34, w - 20, 22, colour, rx=8, stroke=INK, sw=3)
        body += "".join(circle(55 + 100 * i, h - 23, 6, "#F25C2A") for i in range(3))  # flames
    elif kind == "oven":
        body += rect(10, h - 34, w - 20, 22, colour, rx=8, stroke=INK, sw=3)
        body += rect(110, h - 28, 90, 8, "#E8E2D8", rx=4, stroke=INK, sw=2)  # door handle
    return svg(w, h, body, defs)


def slot(kind):
    """One cooking place of a stove (94 x 94)."""
    w = h = 94
    if kind == "OilVat":
        defs = vgrad("oil", 16, 84, "#FFD56A", "#E39A22")
        body = (rect(6, 10, 82, 78, "#6A6E74", rx=16, stroke=INK, sw=4) +
                rect(14, 18, 66, 62, "url(#oil)", rx=10) +
                circle(30, 36, 4, "#FFF0B8") + circle(58, 56, 5, "#FFF0B8") +
                circle(66, 32, 3, "#FFF0B8") + path("M20 26 q14 -6 26 0", stroke="#FFF5CF", sw=3))
        return svg(w, h, body, defs)
    if kind == "GrillBars":
        body = (rect(6, 8, 82, 80, "#2B2725", rx=12, stroke=INK, sw=4) +
                "".join(rect(14 + 14 * i, 14, 8, 68, "#5A524E", rx=4) for i in range(5)) +
                "".join(rect(16 + 14 * i, 16, 3, 64, "#8A807A", rx=1.5) for i in range(5)))
        return svg(w, h, body)
    if kind == "Griddle":
        defs = vgrad("plate", 10, 86, "#6A6A74", "#3E3E46")
        body = (rect(6, 10, 82, 76, "url(#plate)", rx=10, stroke=INK, sw=4) +
                path("M16 22 H60", stroke="#9A9AA6", sw=3) + path("M16 30 H40", stroke="#9A9AA6",
                                                                 sw=2))
        return svg(w, h, body, defs)
    if kind == "Pan":
        body = (rect(70, 40, 24, 12, "#3A2A20", rx=5, stroke=INK, sw=3) +
                circle(42, 46, 38, "#2F3138", INK, 4) + circle(42, 46, 29, "#454852") +
                path("M24 34 q10 -10 22 -8", stroke="#7A7E8A", sw=3))
        return svg(w, h, body)
    if kind == "OvenSlot":
        defs = rgrad("glow", 47, 52, 38, "#FFB347", "#A2361A")
        body = (rect(4, 6, 86, 84, "#5E4A40", rx=14, stroke=INK, sw=4) +
                rect(14, 16, 66, 56, "url(#glow)", rx=10, stroke=INK, sw=3) +
                path("M20 30 H74", stroke="#5A2412", sw=3) +
                rect(30, 78, 34, 6, "#D8D0C4", rx=3))
        return svg(w, h, body, defs)
    raise KeyError(kind)


def lock_shade():
    """A locked slot: greyed out under diagonal stripes, kept inside its rounded square."""
    w = h = 94
    lo, hi = 10, 84
    stripes = ""
    for c in range(2 * lo + 12, 2 * hi, 20):  # lines x + y = c, cut to the square
        x0, x1 = max(lo, c - hi), min(hi, c - lo)
        stripes += path(f"M{x0} {c - x0} L{x1} {c - x1}", stroke="#8A827C", sw=6, opacity=0.55)
    body = rect(4, 4, 86, 86, "#3A3430", rx=14, opacity=0.78) + stripes
    return svg(w, h, body)


MACHINES = {
    # name: (body colour, what its front shows)
    "Coffee": "#8A5A3C", "Soda": "#D9412B", "Fries": "#F2A93B", "Juice": "#FFB547",
    "Wine": "#6E2C3A",
}


def machine_body(name, colour):
    """A side machine (190 x 170): its housing, a spout or nozzle and a drip tray; the cup or
    the fries it makes are drawn on top by its own sprite."""
    w, h = 190, 170
    defs = vgrad("shine", 0, h, "#FFFFFF", "#000000")
    body = (rect(10, 6, 170, 156, colour, rx=22, stroke=INK, sw=4) +
            rect(10, 6, 170, 156, "url(#shine)", rx=22, opacity=0.14) +
            rect(22, 16, 146, 16, "#FFFFFF", rx=8, opacity=0.28) +
            rect(30, 132, 130, 18, "#4A4A52", rx=6, stroke=INK, sw=3) +  # drip tray
            "".join(rect(42 + 16 * i, 137, 8, 8, "#6A6A74", rx=2) for i in range(7)))
    if name in ("Coffee", "Juice", "Wine"):
        body += rect(84, 30, 22, 20, "#3A3A42", rx=4, stroke=INK, sw=3)  # spout
    elif name == "Soda":
        body += "".join(rect(50 + 34 * i, 30, 20, 16, "#3A3A42", rx=4, stroke=INK, sw=2.5)
                        for i in range(3))
    else:  # fries: a basket hanging over the oil
        body += path("M60 34 L130 34", stroke="#3A3A42", sw=6)
    return svg(w, h, body, defs)


def trash_can():
    w, h = 110, 130
    defs = vgrad("can", 20, 126, "#8FA3AE", "#5E7079")
    body = (ellipse(55, 124, 40, 6, "#000000", opacity=0.2) +
            path("M16 34 L24 120 Q55 128 86 120 L94 34 Z", "url(#can)", INK, 4) +
            path("M36 46 L40 112 M55 46 V114 M74 46 L70 112", stroke="#4C5A62", sw=4) +
            rect(8, 20, 94, 16, "#A9BBC4", rx=7, stroke=INK, sw=4) +
            rect(42, 8, 26, 14, "#A9BBC4", rx=6, stroke=INK, sw=4))
    return svg(w, h, body, defs)


def puff_cloud():
    """One cloud of the trash can's puff (the particles fade and grow it)."""
    body = (circle(30, 40, 20, "#E9E4DF") + circle(50, 30, 24, "#F4F0EC") +
            circle(72, 42, 18, "#E2DCD6") + ellipse(50, 50, 34, 12, "#DDD6CF"))
    return svg(100, 70, body)


def trash_lid_open():
    """The can's lid held up while a picked plate waits to be thrown away."""
    body = (rect(8, 26, 94, 16, "#A9BBC4", rx=7, stroke=INK, sw=4) +
            rect(42, 14, 26, 14, "#A9BBC4", rx=6, stroke=INK, sw=4) +
            path("M30 8 L55 0 L80 8", stroke="#F2B544", sw=5))
    return svg(110, 46, body)


# ---------------------------------------------------------------------------------------------
# Customers: six people drawn whole (head, body, arms, legs), each the same person in every
# pose, so a guest keeps their look from arrival to exit. Poses: waiting, ordering (a raised
# hand), waving, impatient (arms crossed, a sweat drop), angry (red face, fists, steam), happy
# (arms up, a wide smile) and walking (a stride).
# ---------------------------------------------------------------------------------------------

GUESTS = [
    # skin, hair, hair style, shirt, trousers, extra
    {"skin": "#C98E62", "hair": "#3B2417", "style": "short", "shirt": "#3FA7A0",
     "legs": "#3D4A66", "extra": None},
    {"skin": "#F6D2B8", "hair": "#E0A43A", "style": "ponytail", "shirt": "#E8578A",
     "legs": "#4A3A5A", "extra": None},
    {"skin": "#6B4330", "hair": "#1E1410", "style": "short", "shirt": "#F2A93B",
     "legs": "#2E3440", "extra": "cap"},
    {"skin": "#F0C8A0", "hair": "#8A5A32", "style": "beard", "shirt": "#5C8C4A",
     "legs": "#5A4636", "extra": "glasses"},
    {"skin": "#9C6644", "hair": "#D8D4CE", "style": "bun", "shirt": "#8E6BBF",
     "legs": "#3E3A48", "extra": "glasses"},
    {"skin": "#F3CDB0", "hair": "#B8432A", "style": "long", "shirt": "#4C8FD8",
     "legs": "#2E3A52", "extra": None},
]

POSES = ["Wait", "Order", "Wave", "Impatient", "Angry", "Happy", "Walk"]


def _hair(g, cx, cy, r, back):
    """The hair behind the head (`back`) or over it."""
    c, st = g["hair"], g["style"]
    if back:
        if st == "long":
            return path(f"M{cx - r - 4} {cy} Q{cx - r - 8} {cy + r * 2.2} {cx - r + 6} "
                        f"{cy + r * 2.1} H{cx + r - 6} Q{cx + r + 8} {cy + r * 2.2} "
                        f"{cx + r + 4} {cy} Z", c, INK, 2.5)
        if st == "ponytail":
            return path(f"M{cx + r - 4} {cy - 6} q{r} 4 {r * 0.6} {r * 1.6} q-6 -14 "
                        f"-{r * 0.8} -{r * 1.0} Z", c, INK, 2.5)
        if st == "bun":
            return circle(cx, cy - r - 6, r * 0.5, c, INK, 2.5)
        return ""
    if st == "beard":
        return (path(f"M{cx - r} {cy - 4} Q{cx} {cy - r * 1.5} {cx + r} {cy - 4} "
                     f"Q{cx + r * 0.6} {cy - r * 0.6} {cx} {cy - r * 0.7} "
                     f"Q{cx - r * 0.6} {cy - r * 0.6} {cx - r} {cy - 4} Z", c, INK, 2.5) +
                path(f"M{cx - r + 2} {cy + 4} Q{cx - r + 4} {cy + r + 6} {cx} {cy + r + 8} "
                     f"Q{cx + r - 4} {cy + r + 6} {cx + r - 2} {cy + 4} "
                     f"Q{cx} {cy + r * 0.9} {cx - r + 2} {cy + 4} Z", c, INK, 2))
    if st == "bun":
        return path(f"M{cx - r} {cy} Q{cx - r} {cy - r * 1.2} {cx} {cy - r * 1.1} "
                    f"Q{cx + r} {cy - r * 1.2} {cx + r} {cy} Q{cx + r * 0.5} {cy - r * 0.6} "
                    f"{cx} {cy - r * 0.6} Q{cx - r * 0.5} {cy - r * 0.6} {cx - r} {cy} Z",
                    c, INK, 2.5)
    # short, ponytail and long: a fringe over the brow
    return path(f"M{cx - r - 2} {cy + 2} Q{cx - r} {cy - r * 1.3} {cx + 2} {cy - r * 1.15} "
                f"Q{cx + r + 4} {cy - r * 1.1} {cx + r + 2} {cy + 2} Q{cx + r * 0.4} "
                f"{cy - r * 0.5} {cx - r * 0.3} {cy - r * 0.45} Q{cx - r * 0.8} {cy - r * 0.3} "
                f"{cx - r - 2} {cy + 2} Z", c, INK, 2.5)


def _face(g, cx, cy, r, pose):
    eye_y = cy - 2
    out = ""
    if pose == "Angry":
        out += circle(cx, cy, r - 2, "#E8452E", opacity=0.35)  # a red flush
    # brows
    if pose in ("Angry", "Impatient"):
        out += path(f"M{cx - 16} {eye_y - 12} L{cx - 5} {eye_y - 7} M{cx + 16} {eye_y - 12} "
                    f"L{cx + 5} {eye_y - 7}", stroke=INK, sw=3.5)
    else:
        out += path(f"M{cx - 15} {eye_y - 10} q5 -4 10 0 M{cx + 5} {eye_y - 10} q5 -4 10 0",
                    stroke=INK, sw=3)
    # eyes
    if pose == "Happy":
        out += path(f"M{cx - 15} {eye_y + 1} q5 -7 10 0 M{cx + 5} {eye_y + 1} q5 -7 10 0",
                    stroke=INK, sw=3.5)
    else:
        out += circle(cx - 10, eye_y, 3.6, INK) + circle(cx + 10, eye_y, 3.6, INK)
    if g["extra"] == "glasses":
        out += (circle(cx - 10, eye_y, 8, "none", INK, 2.5) +
                circle(cx + 10, eye_y, 8, "none", INK, 2.5) +
                path(f"M{cx - 2} {eye_y} H{cx + 2}", stroke=INK, sw=2.5))
    # mouth
    my = cy + 13
    if pose == "Happy":
        out += path(f"M{cx - 11} {my - 3} Q{cx} {my + 12} {cx + 11} {my - 3} Z", "#9A2A22",
                    INK, 2.5)
    elif pose == "Order" or pose == "Wave":
        out += ellipse(cx, my, 5, 6, "#9A2A22", INK, 2)
    elif pose == "Angry":
        out += path(f"M{cx - 10} {my + 4} Q{cx} {my - 6} {cx + 10} {my + 4}", stroke=INK,
                    sw=3.5)
    elif pose == "Impatient":
        out += path(f"M{cx - 8} {my + 1} H{cx + 8}", stroke=INK, sw=3.5)
    else:
        out += path(f"M{cx - 8} {my - 1} Q{cx} {my + 6} {cx + 8} {my - 1}", stroke=INK, sw=3)
    # cheeks
    if pose in ("Happy", "Wait", "Order", "Wave", "Walk"):
        out += circle(cx - 17, cy + 7, 4.5, "#F08A7A", opacity=0.5)
        out += circle(cx + 17, cy + 7, 4.5, "#F08A7A", opacity=0.5)
    return out


def _arm(x0, y0, x1, y1, x2, y2, shirt, skin):
    """A sleeve from the shoulder to the elbow, the forearm to the hand."""
    return (path(f"M{x0} {y0} L{x1} {y1}", stroke=INK, sw=17) +
            path(f"M{x0} {y0} L{x1} {y1}", stroke=shirt, sw=12) +
            path(f"M{x1} {y1} L{x2} {y2}", stroke=INK, sw=14) +
            path(f"M{x1} {y1} L{x2} {y2}", stroke=skin, sw=9) +
            circle(x2, y2, 7, skin, INK, 2.5))


GUEST_W, GUEST_H = 160, 210  # the figure's picture; drawn about x = 105, so cut from x = 25


def guest(g, pose):
    cx, head_y, r = 105, 46, 28
    skin, shirt = g["skin"], g["shirt"]
    top, hip = 80, 150
    body = ellipse(105, 205, 44, 5, "#000000", opacity=0.18)
    # legs (a stride when walking)
    if pose == "Walk":
        body += (path(f"M95 {hip} L78 202", stroke=INK, sw=19) +
                 path(f"M95 {hip} L78 202", stroke=g["legs"], sw=14) +
                 path(f"M115 {hip} L130 202", stroke=INK, sw=19) +
                 path(f"M115 {hip} L130 202", stroke=g["legs"], sw=14))
    else:
        body += (rect(86, hip - 4, 17, 52, g["legs"], rx=7, stroke=INK, sw=2.5) +
                 rect(107, hip - 4, 17, 52, g["legs"], rx=7, stroke=INK, sw=2.5))
    body += _hair(g, cx, head_y, r, back=True)
    # arms behind the body
    left = {"Wait": (76, 88, 66, 120, 70, 148), "Walk": (76, 88, 62, 116, 58, 142),
            "Order": (76, 88, 66, 120, 70, 148), "Wave": (76, 88, 66, 120, 70, 148),
            "Impatient": (76, 88, 70, 118, 118, 114), "Angry": (76, 88, 58, 112, 62, 136),
            "Happy": (76, 88, 48, 62, 40, 34)}[pose]
    right = {"Wait": (134, 88, 144, 120, 140, 148), "Walk": (134, 88, 148, 116, 152, 142),
             "Order": (134, 88, 158, 70, 166, 44), "Wave": (134, 88, 160, 66, 150, 38),
             "Impatient": (134, 88, 140, 118, 92, 112), "Angry": (134, 88, 152, 112, 148, 136),
             "Happy": (134, 88, 162, 62, 170, 34)}[pose]
    # the torso
    body += path(f"M74 {top + 10} Q74 {top} 90 {top} H120 Q136 {top} 136 {top + 10} "
                 f"L132 {hip + 2} Q105 {hip + 8} 78 {hip + 2} Z", shirt, INK, 3)
    body += path(f"M92 {top} Q105 {top + 12} 118 {top}", stroke="#FFFFFF", sw=3, opacity=0.6)
    crossed = pose == "Impatient"
    if not crossed:
        body += _arm(*left, shirt, skin) + _arm(*right, shirt, skin)
    # head and neck
    body += rect(97, head_y + r - 6, 16, 12, skin, rx=4, stroke=INK, sw=2.5)
    body += circle(cx, head_y, r, skin, INK, 3)
    body += _hair(g, cx, head_y, r, back=False)
    if g["extra"] == "cap":
        body += (path(f"M{cx - r + 1} {head_y - 14} Q{cx} {head_y - r * 1.75} {cx + r - 1} "
                      f"{head_y - 14} Z", "#D9412B", INK, 2.5) +
                 path(f"M{cx + r - 8} {head_y - 15} h22", stroke=INK, sw=7) +
                 path(f"M{cx + r - 8} {head_y - 15} h20", stroke="#D9412B", sw=4))
    body += _face(g, cx, head_y, r, pose)
    if crossed:
        body += _arm(*left, shirt, skin) + _arm(*right, shirt, skin)
        body += path(f"M{cx + r + 4} {head_y - 16} q6 10 0 14 q-6 -4 0 -14 Z", "#7CC6F2", INK,
                     2)  # a sweat drop
    if pose == "Angry":
        body += (circle(cx - 34, head_y - 30, 8, "#B9B2AA", opacity=0.85) +
                 circle(cx + 36, head_y - 32, 9, "#B9B2AA", opacity=0.85) +
                 path(f"M{cx + 30} {head_y - 8} l8 -6 M{cx + 34} {head_y} l9 -2", stroke="#D9412B",
                      sw=4))
    if pose == "Happy":
        body += (path("M30 40 l5 -8 l5 8 l-5 8 Z", "#FFD23A", INK, 1.5) +
                 path("M172 70 l5 -8 l5 8 l-5 8 Z", "#FFD23A", INK, 1.5))
    return svg(GUEST_W, GUEST_H, body, x0=105 - GUEST_W // 2)


# ---------------------------------------------------------------------------------------------
# Backdrops (1280 x 720, fractions of the view as the kitchens use them): a wall with windows
# and a shelf, a wall clock with hands, the customers' counter front, the kitchen counter top
# and a tiled floor. Nothing sits under the top bar; no empty signboards or boards.
# ---------------------------------------------------------------------------------------------

BW, BH = 1280, 720
WALL_END, COUNTER_FRONT_END, TOP_END = 330, 396, 512
WINDOWS = [(420, 100, 170, 130), (860, 100, 170, 130)]  # glass: x, y, width, height
CLOCK_AT = (1190, 150)
WINDOW_BAR = 8  # the width of a window's cross bars
BACKDROP_PER_UNIT = BH / 10  # the kitchen camera shows ten world units from top to bottom

BACKDROPS = {
    "DonutGP": {"wall": "#FCE3EC", "wall2": "#F6C9D9", "stripe": "#F9D6E3", "trim": "#E8719B",
                "front": "#E8719B", "front2": "#C9507C", "top": "#FFF1F5", "top2": "#F3D3DF",
                "floor": "#F6E3D4", "floor2": "#E9CDB8", "sky": "#BFE6F5", "pattern": "stripes",
                "shelf": ["#F58DB9", "#FFF3D9", "#5A311C"]},
    "BurgerGP": {"wall": "#FFE7B8", "wall2": "#F5CB80", "stripe": "#F2C477", "trim": "#D9412B",
                 "front": "#D9412B", "front2": "#A9301F", "top": "#FFF3D6", "top2": "#F1DDB0",
                 "floor": "#B9C2CA", "floor2": "#8E99A4", "sky": "#A8DCF2", "pattern": "tiles",
                 "shelf": ["#FFC933", "#5FBF45", "#E2A25A"]},
    "BreakfastGP": {"wall": "#EAF4DC", "wall2": "#CFE3B6", "stripe": "#DCEBC8",
                    "trim": "#7FB069", "front": "#7FB069", "front2": "#5C8C4A", "top": "#FFFDF3",
                    "top2": "#EFE8CF", "floor": "#D9B98C", "floor2": "#B8935F", "sky": "#CDEBFA",
                    "pattern": "planks", "shelf": ["#FFB547", "#FFE67A", "#E0A352"]},
    "SteakGP": {"wall": "#6B3F2E", "wall2": "#4E2C20", "stripe": "#5E3627", "trim": "#E8C170",
                "front": "#3B2A24", "front2": "#241813", "top": "#E9DCC6", "top2": "#CDBB9E",
                "floor": "#5A4636", "floor2": "#3E2F24", "sky": "#2C3E66", "pattern": "bricks",
                "shelf": ["#6E2C3A", "#E8C170", "#A06A50"]},
}


def wall_pattern(p):
    out = []
    if p["pattern"] == "stripes":
        out = [rect(x, 0, 32, WALL_END, p["stripe"]) for x in range(0, BW, 64)]
    elif p["pattern"] == "tiles":
        out = [path(f"M{x} 0 V{WALL_END}", stroke=p["stripe"], sw=3) for x in range(0, BW, 48)]
        out += [path(f"M0 {y} H{BW}", stroke=p["stripe"], sw=3) for y in range(0, WALL_END, 48)]
    elif p["pattern"] == "planks":
        out = [path(f"M{x} 0 V{WALL_END}", stroke=p["stripe"], sw=4) for x in range(0, BW, 80)]
    elif p["pattern"] == "bricks":
        for row, y in enumerate(range(0, WALL_END, 36)):
            out.append(path(f"M0 {y} H{BW}", stroke=p["stripe"], sw=4))
            for x in range(-40 * (row % 2), BW, 80):
                out.append(path(f"M{x} {y} V{y + 36}", stroke=p["stripe"], sw=4))
    return "".join(out)


def window(x, y, w, h, p, night):
    sky = p["sky"]
    body = rect(x - 10, y - 10, w + 20, h + 20, "#FFFFFF" if not night else "#C9A870", rx=14,
                stroke=INK, sw=4)
    body += rect(x, y, w, h, sky, rx=8)
    if night:
        body += circle(x + w * 0.72, y + h * 0.3, 14, "#FFF3C4")
        body += "".join(circle(x + w * fx, y + h * fy, 2.5, "#FFFFFF")
                        for fx, fy in [(0.2, 0.2), (0.4, 0.5), (0.3, 0.75), (0.85, 0.7)])
    else:
        body += path(f"M{x} {y + h * 0.78} Q{x + w * 0.3} {y + h * 0.56} {x + w * 0.6} "
                     f"{y + h * 0.74} T{x + w} {y + h * 0.7} V{y + h - 4} Q{x + w} {y + h} "
                     f"{x + w - 4} {y + h} H{x + 4} Q{x} {y + h} {x} {y + h - 4} Z",
                     "#9CCB7A")  # hills
    return body + window_frame(x, y, w, h, p, night)


def window_frame(x, y, w, h, p, night):
    """A window's frame, cross bars and sill over its glass (the kitchen's life draws the bars
    again over the clouds that drift behind the glass)."""
    wood = "#FFFFFF" if not night else "#C9A870"
    # The frame as a ring (outer rounded rectangle less the glass), so the glass stays clear.
    ring = (f"M{x - 8} {y - 10} H{x + w + 8} Q{x + w + 10} {y - 10} {x + w + 10} {y - 8} "
            f"V{y + h + 8} Q{x + w + 10} {y + h + 10} {x + w + 8} {y + h + 10} H{x - 8} "
            f"Q{x - 10} {y + h + 10} {x - 10} {y + h + 8} V{y - 8} Q{x - 10} {y - 10} {x - 8} "
            f"{y - 10} Z M{x} {y} V{y + h} H{x + w} V{y} Z")
    body = f'<path d="{ring}" fill="{wood}" fill-rule="evenodd" stroke="{INK}" stroke-width="4"/>'
    body += rect(x, y, w, h, "none", rx=8, stroke=INK, sw=2)
    body += path(f"M{x + w / 2} {y} V{y + h} M{x} {y + h / 2} H{x + w}", stroke=wood,
                 sw=WINDOW_BAR)
    body += rect(x - 18, y + h + 8, w + 36, 12, p["trim"], rx=6, stroke=INK, sw=3)  # sill
    return body


def shelf(x, y, w, p):
    """The shelf between the windows: a stock pot at its left end (its steam rises in the
    kitchen's life) and four jars."""
    jars = pot(x + 16, y, p)
    for i, c in enumerate(p["shelf"] + p["shelf"][:1]):
        jx = x + 94 + i * 38
        jars += rect(jx, y - 44, 30, 44, c, rx=8, stroke=INK, sw=3)
        jars += rect(jx + 4, y - 52, 22, 10, "#F4F0EA", rx=3, stroke=INK, sw=2.5)
        jars += rect(jx + 6, y - 36, 6, 22, "#FFFFFF", rx=3, opacity=0.45)
    return jars + rect(x, y, w, 12, "#9C6B45", rx=5, stroke=INK, sw=3) + \
        path(f"M{x + 20} {y + 12} l10 18 M{x + w - 20} {y + 12} l-10 18", stroke=INK, sw=4)


POT_MOUTH = (644, 168)  # where the pot's steam leaves it, in backdrop pixels


def pot(x, y, p):
    """A steel stock pot with handles and a lid ajar, standing on the shelf at (x, y)."""
    steel = "#B9C0C8"
    return (rect(x - 6, y - 36, 8, 8, steel, rx=3, stroke=INK, sw=2.5) +
            rect(x + 54, y - 36, 8, 8, steel, rx=3, stroke=INK, sw=2.5) +
            rect(x, y - 42, 56, 42, steel, rx=7, stroke=INK, sw=3) +
            rect(x + 6, y - 36, 8, 30, "#FFFFFF", rx=3, opacity=0.5) +
            rect(x, y - 16, 56, 5, p["trim"], opacity=0.8) +
            path(f"M{x - 3} {y - 44} L{x + 54} {y - 50}", stroke=INK, sw=7) +
            path(f"M{x - 3} {y - 44} L{x + 54} {y - 50}", stroke="#D3D9DF", sw=4) +
            rect(x + 22, y - 56, 12, 6, "#8E959E", rx=3, stroke=INK, sw=2))


def clock(cx, cy, p):
    return (circle(cx, cy, 40, p["trim"], INK, 4) + circle(cx, cy, 31, "#FFFDF6", INK, 2) +
            "".join(circle(cx + 24 * dx, cy + 24 * dy, 2.5, INK)
                    for dx, dy in [(0, -1), (1, 0), (0, 1), (-1, 0)]) +
            path(f"M{cx} {cy} L{cx} {cy - 20}", stroke=INK, sw=4) +
            path(f"M{cx} {cy} L{cx + 14} {cy + 6}", stroke=INK, sw=4) +
            circle(cx, cy, 4, "#D9412B"))


def floor(p):
    out = [rect(0, TOP_END, BW, BH - TOP_END, "url(#floor)")]
    size = 64
    for row, y in enumerate(range(TOP_END, BH, size)):
        for x in range((row % 2) * size, BW, size * 2):
            out.append(rect(x, y, size, size, p["floor2"], opacity=0.45))
    out.append(rect(0, TOP_END, BW, 14, "#000000", opacity=0.12))  # the counter's shadow
    return "".join(out)


def backdrop(scene):
    p = BACKDROPS[scene]
    night = scene == "SteakGP"
    defs = (vgrad("wall", 0, WALL_END, p["wall"], p["wall2"]) +
            vgrad("front", WALL_END, COUNTER_FRONT_END, p["front"], p["front2"]) +
            vgrad("top", COUNTER_FRONT_END, TOP_END, p["top"], p["top2"]) +
            vgrad("floor", TOP_END, BH, p["floor"], p["floor2"]))
    body = rect(0, 0, BW, WALL_END, "url(#wall)") + wall_pattern(p)
    # Windows and a shelf between the seats, a clock at the right; all below the top bar.
    body += "".join(window(*glass, p, night) for glass in WINDOWS)
    body += shelf(600, 214, 250, p)
    body += clock(*CLOCK_AT, p)
    # Wainscot under the wall, then the customers' counter front with its panels.
    body += rect(0, WALL_END - 40, BW, 40, p["wall2"]) + rect(0, WALL_END - 44, BW, 6, p["trim"])
    body += rect(0, WALL_END, BW, COUNTER_FRONT_END - WALL_END, "url(#front)")
    body += "".join(rect(x + 10, WALL_END + 10, 140, 46, "#FFFFFF", rx=8, opacity=0.1)
                    for x in range(0, BW, 160))
    body += rect(0, WALL_END, BW, 8, "#FFFFFF", opacity=0.35)
    # The kitchen's counter top, its lip and the floor.
    body += rect(0, COUNTER_FRONT_END, BW, TOP_END - COUNTER_FRONT_END, "url(#top)")
    body += rect(0, COUNTER_FRONT_END, BW, 6, "#FFFFFF", opacity=0.6)
    body += rect(0, TOP_END - 10, BW, 10, p["trim"])
    body += floor(p)
    return svg(BW, BH, body, defs)


# ---------------------------------------------------------------------------------------------
# The customers' counter front (a sprite of its own: it stands before the customers), 1800 x 90
# at 100 pixels a world unit: a light lip on top, a shadow line under it, the front's panels in
# the restaurant's style and a kick plate at the floor.
# ---------------------------------------------------------------------------------------------

COUNTER_W, COUNTER_H = 1800, 90
LIP_H, KICK_H = 13, 13

COUNTERS = {
    # style, front, front shade, lip, lip shade, trim (knobs, rails), kick plate
    "DonutGP": ("doors", "#E8719B", "#C9507C", "#FFF6F9", "#F2C6D6", "#FFFFFF", "#A93E66"),
    "BurgerGP": ("diner", "#D9412B", "#A9301F", "#FFF3D6", "#E8CFA0", "#E3E8EE", "#8E99A4"),
    "BreakfastGP": ("planks", "#7FB069", "#5C8C4A", "#FFFDF3", "#E6DDBE", "#FFE08A", "#4E6E3E"),
    "SteakGP": ("wood", "#5A3A2C", "#3B2A24", "#E9DCC6", "#BFAA88", "#E8C170", "#241813"),
}


def counter_front(scene):
    style, front, shade, lip, lip2, trim, kick = COUNTERS[scene]
    w, h = COUNTER_W, COUNTER_H
    top, bottom = LIP_H, h - KICK_H  # the front panel between the lip and the kick plate
    defs = (vgrad("front", top, bottom, front, shade) + vgrad("lip", 0, LIP_H, lip, lip2) +
            vgrad("kick", bottom, h, kick, "#000000"))
    body = rect(0, top, w, bottom - top, "url(#front)")
    if style == "doors":  # cupboard doors with rounded insets and a knob each
        for x in range(12, w, 150):
            body += rect(x, top + 12, 136, bottom - top - 20, shade, rx=10, stroke=INK, sw=2.5)
            body += rect(x + 8, top + 18, 120, bottom - top - 32, front, rx=7, opacity=0.9)
            body += rect(x + 12, top + 21, 60, 5, "#FFFFFF", rx=2.5, opacity=0.35)
            body += circle(x + 68, top + 48, 4, trim, INK, 2)
    elif style == "diner":  # ribbed diner panels under a chrome band
        for x in range(0, w, 24):
            body += rect(x + 3, top + 20, 14, bottom - top - 26, "#FFFFFF", rx=7, opacity=0.16)
        for x in range(0, w, 300):
            body += path(f"M{x} {top + 14} V{bottom}", stroke=shade, sw=4)
        body += rect(0, top + 7, w, 9, trim, stroke=INK, sw=2)
        body += rect(0, top + 8, w, 3, "#FFFFFF", opacity=0.8)
    elif style == "planks":  # upright planks with nail heads
        for x in range(0, w, 45):
            body += path(f"M{x} {top + 6} V{bottom}", stroke=shade, sw=3)
            body += rect(x + 4, top + 8, 4, bottom - top - 14, "#FFFFFF", rx=2, opacity=0.14)
            body += circle(x + 22, top + 14, 2.2, shade) + circle(x + 22, bottom - 9, 2.2, shade)
    else:  # dark wood panels framed in brass, a brass foot rail
        for x in range(14, w, 200):
            body += rect(x, top + 10, 172, bottom - top - 22, shade, rx=6, stroke=trim, sw=2.5)
            body += path(f"M{x + 10} {top + 20} H{x + 100}", stroke="#FFFFFF", sw=2, opacity=0.12)
        body += rect(0, bottom - 10, w, 6, trim, rx=3, stroke=INK, sw=1.5)
    body += rect(0, top, w, 7, "#000000", opacity=0.3)  # the lip's shadow on the front
    body += rect(0, top + 7, w, 3, "#000000", opacity=0.12)
    body += rect(0, bottom, w, KICK_H, "url(#kick)")
    body += path(f"M0 {bottom} H{w}", stroke=INK, sw=2.5)
    body += rect(0, 0, w, LIP_H, "url(#lip)")
    body += rect(0, 1.5, w, 3, "#FFFFFF", opacity=0.75)
    body += path(f"M0 {LIP_H} H{w}", stroke=INK, sw=2.5)
    return svg(w, h, body, defs)


# ---------------------------------------------------------------------------------------------
# The kitchens' life: pictures that move over the backdrop (make_kitchens.py places them under
# the scene's "Life" object). Sizes in backdrop pixels; the sprites table scales them to the
# kitchens' 100 pixels a world unit.
# ---------------------------------------------------------------------------------------------



def life_cloud(night):
    fill, rim = ("#FFFFFF", "#DDEAF2") if not night else ("#56638A", "#44507A")
    body = (ellipse(30, 24, 28, 10, rim) + ellipse(22, 18, 14, 10, fill) +
            ellipse(36, 14, 16, 12, fill) + ellipse(30, 21, 27, 8, fill))
    return svg(60, 34, body)


def window_bar(length, thick, upright, night):
    """One cross bar of a window, drawn again over the clouds that drift behind its glass."""
    wood = "#FFFFFF" if not night else "#C9A870"
    w, h = (thick, length) if upright else (length, thick)
    return svg(w, h, rect(0, 0, w, h, wood))

def second_hand():
    """The clock's red second hand, about its centre (the sprite's pivot)."""
    body = (path("M5 4 V34", stroke="#D9412B", sw=2.5) + circle(5, 28, 3.5, "#D9412B"))
    return svg(10, 38, body)


def steam_puff():
    body = (circle(12, 16, 9, "#FFFFFF") + circle(20, 10, 8, "#FFFFFF") +
            circle(24, 18, 7, "#FFFFFF"))
    return svg(34, 28, body)


def life_pictures():
    out = {"kitchen/life-cloud.svg": life_cloud(False),
           "kitchen/life-cloud-night.svg": life_cloud(True),
           "kitchen/life-second-hand.svg": second_hand(),
           "kitchen/life-steam.svg": steam_puff()}
    x, y, w, h = WINDOWS[0]
    for night in (False, True):
        time = "night" if night else "day"
        out[f"kitchen/window-bar-upright-{time}.svg"] = window_bar(h, WINDOW_BAR, True, night)
        out[f"kitchen/window-bar-across-{time}.svg"] = window_bar(w, WINDOW_BAR, False, night)
    for scene in BACKDROPS:
        out[f"kitchen/counter-{scene}.svg"] = counter_front(scene)
    return out


def _kitchen_px(size):
    k = 100 / BACKDROP_PER_UNIT
    return [round(size[0] * k), round(size[1] * k)]


def life_sprites():
    out = {"LifeCloud": ("kitchen/life-cloud.svg", [60, 34]),
           "LifeCloudNight": ("kitchen/life-cloud-night.svg", [60, 34]),
           "SteamPuff": ("kitchen/life-steam.svg", [34, 28])}
    out = {name: {"source": src, "size": _kitchen_px(size)} for name, (src, size) in out.items()}
    out["ClockSecondHand"] = {"source": "kitchen/life-second-hand.svg",
                              "size": _kitchen_px([10, 38]), "pivot": [0.5, round(10 / 38, 4)]}
    x, y, w, h = WINDOWS[0]
    for time in ("Day", "Night"):
        out[f"WindowBarUpright{time}"] = {
            "source": f"kitchen/window-bar-upright-{time.lower()}.svg",
            "size": _kitchen_px([WINDOW_BAR, h])}
        out[f"WindowBarAcross{time}"] = {
            "source": f"kitchen/window-bar-across-{time.lower()}.svg",
            "size": _kitchen_px([w, WINDOW_BAR])}
    for scene in BACKDROPS:
        out[f"CounterFront{scene}"] = {"source": f"kitchen/counter-{scene}.svg",
                                       "size": [COUNTER_W, COUNTER_H]}
    return out


# ---------------------------------------------------------------------------------------------
# The sprites these pictures are: name -> (file under art/, size in pixels)
# ---------------------------------------------------------------------------------------------

STOVE_KINDS = {"Fryer": ("fryer", "#E8A53A"), "Grill": ("grill", None),
               "Griddle": ("griddle", "#50505A"), "EggPan": ("pan", "#3A3A42"),
               "BaconSkillet": ("pan", "#3A3A42"), "CharGrill": ("grill", None),
               "PotatoOven": ("oven", "#7A2E12"), "MushroomPan": ("pan", "#3A3A42")}

# The food sprites the kitchens already use, drawn here: sprite -> (item, state, size).
FOOD_SPRITES = {
    "PattyRaw": ("Patty", "raw", [100, 60]), "PattyCooked": ("Patty", "cooked", [100, 60]),
    "PattyBurnt": ("Patty", "burnt", [100, 60]),
    "SteakRaw": ("Steak", "raw", [100, 80]), "SteakGrilled": ("Steak", "cooked", [100, 80]),
    "SteakBurnt": ("Steak", "burnt", [100, 80]),
    "DonutDough": ("Donut", "raw", [92, 92]), "DonutFried": ("Donut", "cooked", [92, 92]),
    "DonutBurnt": ("Donut", "burnt", [92, 92]),
    "BatterRaw": ("Pancake", "raw", [96, 54]), "Pancake": ("Pancake", "cooked", [96, 54]),
    "PancakeBurnt": ("Pancake", "burnt", [96, 54]),
    "EggRaw": ("Egg", "raw", [66, 60]), "EggInPan": ("Egg", "cooked", [84, 76]),
    "EggInPanBurnt": ("Egg", "burnt", [84, 76]),
    "BaconRaw": ("Bacon", "raw", [88, 44]), "Bacon": ("Bacon", "cooked", [88, 44]),
    "BaconBurnt": ("Bacon", "burnt", [88, 44]),
    "PotatoRaw": ("Potato", "raw", [80, 64]), "PotatoBaked": ("Potato", "cooked", [80, 64]),
    "PotatoBurnt": ("Potato", "burnt", [80, 64]),
    "MushroomRaw": ("Mushroom", "raw", [66, 60]), "MushroomCooked": ("Mushroom", "cooked",
                                                                     [66, 60]),
    "MushroomBurnt": ("Mushroom", "burnt", [66, 60]),
}


def _natural(item):
    """The item's own picture size (its view box before any smoke band)."""
    text = FOOD[item]("raw")
    m = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', text)
    return item, float(m.group(1)), float(m.group(2))


def pictures():
    """Every picture: file under art/ -> SVG text."""
    out = {}
    for item, draw in FOOD.items():
        for state in ("raw", "cooked", "burnt"):
            out[f"kitchen/{item.lower()}-{state}.svg"] = draw(state)
    out["kitchen/cheese-slice.svg"] = cheese()
    out["kitchen/lettuce-leaf.svg"] = lettuce()
    out["kitchen/bun-top.svg"] = bun_top()
    out["kitchen/bun-bottom.svg"] = bun_bottom()
    out["kitchen/pepper.svg"] = pepper_grains()
    out["kitchen/honey.svg"] = honey_drizzle()
    out["kitchen/butter.svg"] = butter_pat()
    for kind in ("OilVat", "GrillBars", "Griddle", "Pan", "OvenSlot"):
        out[f"kitchen/slot-{kind.lower()}.svg"] = slot(kind)
    out["kitchen/slot-locked.svg"] = lock_shade()
    for name, (kind, colour) in STOVE_KINDS.items():
        out[f"kitchen/stove-{name.lower()}.svg"] = stove_body(kind, colour or "#3A3430")
    for name, colour in MACHINES.items():
        out[f"kitchen/machine-{name.lower()}.svg"] = machine_body(name, colour)
    for n, g in enumerate(GUESTS, start=1):
        for pose in POSES:
            out[f"guests/guest{n}-{pose.lower()}.svg"] = guest(g, pose)
    out["kitchen/trash-can.svg"] = trash_can()
    out["kitchen/trash-lid-open.svg"] = trash_lid_open()
    out["kitchen/puff.svg"] = puff_cloud()
    for scene in BACKDROPS:
        out[f"backdrops/{scene}.svg"] = backdrop(scene)
    out.update(life_pictures())
    return out


def sprites():
    """The sprites drawn from these pictures: name -> {"source", "size"} (as kitchen_art's)."""
    out = {}
    for name, (item, state, size) in FOOD_SPRITES.items():
        out[name] = {"source": f"kitchen/{item.lower()}-{state}.svg", "size": size}
        if state == "burnt":
            # The picture's extra band of smoke on top, scaled as the sprite is: the item itself
            # keeps its size and its place on the pivot.
            _, nat_w, nat_h = _natural(item)
            extra = SMOKE_H * size[0] / nat_w
            out[name] = {"source": out[name]["source"],
                         "size": [size[0], round(size[1] + extra)],
                         "pivot": [0.5, round(size[1] / 2 / round(size[1] + extra), 4)]}
    out["CheeseSlice"] = {"source": "kitchen/cheese-slice.svg", "size": [120, 36]}
    out["LettuceLeaf"] = {"source": "kitchen/lettuce-leaf.svg", "size": [120, 24]}
    out["BunTop"] = {"source": "kitchen/bun-top.svg", "size": [112, 48]}
    out["BunBottom"] = {"source": "kitchen/bun-bottom.svg", "size": [112, 36]}
    out["PepperGrains"] = {"source": "kitchen/pepper.svg", "size": [92, 58]}
    out["SyrupTop"] = {"source": "kitchen/honey.svg", "size": [100, 44]}
    out["ButterPat"] = {"source": "kitchen/butter.svg", "size": [78, 62]}
    for kind in ("OilVat", "GrillBars", "Griddle", "Pan", "OvenSlot"):
        out[kind] = {"source": f"kitchen/slot-{kind.lower()}.svg", "size": [94, 94]}
    out["SlotLocked"] = {"source": "kitchen/slot-locked.svg", "size": [94, 94]}
    for name in STOVE_KINDS:
        out[f"Stove{name}"] = {"source": f"kitchen/stove-{name.lower()}.svg",
                               "size": [STOVE_W, STOVE_H]}
    for name in MACHINES:
        out[f"{name}MachineBase"] = {"source": f"kitchen/machine-{name.lower()}.svg",
                                     "size": [190, 170]}
    out["TrashCan"] = {"source": "kitchen/trash-can.svg", "size": [110, 130]}
    out["TrashLidOpen"] = {"source": "kitchen/trash-lid-open.svg", "size": [110, 46]}
    out["PuffCloud"] = {"source": "kitchen/puff.svg", "size": [100, 70]}
    out.update(life_sprites())
    return out
