#!/usr/bin/env python3
"""Writes the house ads' templates, content/templates/HouseAds/*.json: the full-screen card, the
banner strip and the medium rectangle (beside the loading screen's picture) that the desktop's
own ad network draws, one child per restaurant (the network shows one at a time). The restaurants' names, colours and dishes come
from the map's table (tools/map/make_map.py), so an ad shows what the map shows.
Run it from anywhere: python3 tools/ads/make_house_ads.py [--out DIR]

Layout is in canvas pixels of a 1920 x 1080 reference screen, origin in the middle. Every text
stands on the cream card in dark brown, or white on the green button, for a contrast of at
least 4.5:1 (the window tests measure it); the restaurants' colours are stripes without text.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "content"))
sys.path.insert(0, os.path.join(HERE, "..", "map"))
from scene_json import comp, obj, output_folder, write_json  # noqa: E402
from make_map import RESTAURANTS  # noqa: E402

TOOL = "tools/ads/make_house_ads.py"
BROWN = "#5A3A22"
CREAM = "#FFF4E4"
WHITE = "#FFFFFF"

# What each restaurant's ad says under its name.
TAGLINES = {
    "DonutGP": "Fresh glazed donuts and hot coffee all day",
    "BurgerGP": "Juicy burgers, crisp fries and a cold soda",
    "BreakfastGP": "Pancakes, bacon and toast from sunrise",
    "SteakGP": "Grilled steaks, baked potatoes and fine wine",
}
# Seconds the full-screen card stays before its close control shows.
CLOSE_AFTER_SECONDS = 3


def rect(w, h, **extra):
    return comp("RectTransform", sizeDelta=[w, h], **extra)


def image(sprite, color=WHITE, raycast=False):
    f = {"sprite": sprite, "color": color}
    if not raycast:
        f["raycastTarget"] = False
    return comp("Image", **f)


def label(name, s, pos, w, h, size, color=BROWN, active=True):
    return obj(name, pos, [rect(w, h), comp("Text", text=s, fontSize=size, color=color,
                                            alignment="MiddleCenter", raycastTarget=False)],
               active=active)


def icons(r, size, gap, y=0, count=4):
    shown = r.icons[:count]
    start = -(len(shown) - 1) * gap / 2
    return [obj(f"Dish{i + 1}", [start + i * gap, y], [rect(size, size), image(sprite)])
            for i, sprite in enumerate(shown)]


def canvas_root(name, order, view_fields, children):
    return obj(name, components=[
        comp("Canvas", sortingOrder=order),
        comp("RectTransform"),
        comp("HouseAdView", **view_fields)], children=children)


def full_screen():
    root = "FullScreenAd"
    card = f"{root}/Dim/Card"

    def restaurant(r):
        return obj(r.kitchen, active=False, components=[rect(1200, 560)], children=[
            obj("Stripe", [0, 170], [rect(1120, 24), image("PatienceBar", r.accent)]),
            label("Name", r.title, [0, 95], 1100, 100, 76),
            label("Tagline", TAGLINES[r.kitchen], [0, 10], 1100, 60, 38),
            obj("Dishes", [0, -130], [rect(1000, 170)], children=icons(r, 150, 210)),
        ])

    children = [
        label("PlainCaption", "From the kitchens of Kitchen Shift", [0, 320], 1100, 56, 34),
        label("RewardCaption", "Close this ad to collect your reward", [0, 320], 1100, 56, 34,
              active=False),
        obj("Restaurants", [0, 20], [rect(1200, 560)],
            children=[restaurant(r) for r in RESTAURANTS]),
        label("Countdown", f"Close in {CLOSE_AFTER_SECONDS}", [0, -310], 600, 70, 40),
        obj("CloseButton", [0, -310], active=False, components=[
            rect(300, 100), image("ButtonGreen", raycast=True),
            comp("Button", onClick=[{"target": root, "component": "HouseAdView",
                                     "method": "Close"}])],
            children=[label("Label", "Close", [0, 0], 280, 90, 44, WHITE)]),
    ]
    fields = {
        "restaurants": [f"{card}/Restaurants/{r.kitchen}" for r in RESTAURANTS],
        "closeButton": f"{card}/CloseButton",
        "countdownText": f"{card}/Countdown#Text",
        "plainCaption": f"{card}/PlainCaption",
        "rewardCaption": f"{card}/RewardCaption",
        "closeAfterSeconds": CLOSE_AFTER_SECONDS,
    }
    # The dim layer takes every tap while the card shows.
    dim = obj("Dim", components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        image("DimBackground", raycast=True)], children=[
        obj("Card", components=[rect(1320, 820), image("PopupBackground", CREAM, raycast=True)],
            children=children)])
    return canvas_root(root, 150, fields, [dim])


def banner():
    root = "Banner"

    def restaurant(r):
        return obj(r.kitchen, active=False, components=[rect(1600, 110)], children=[
            obj("Dishes", [-640, 0], [rect(260, 100)], children=icons(r, 80, 90, count=3)),
            label("Text", f"{r.title}: {TAGLINES[r.kitchen]}", [140, 0], 1260, 80, 36),
        ])

    strip = obj("Strip", components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0],
             sizeDelta=[0, 120], anchoredPosition=[0, 0]),
        image("White", CREAM)], children=[
        obj("Stripe", components=[
            comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                 sizeDelta=[0, 8], anchoredPosition=[0, 0]), image("White", BROWN)]),
        # Children without anchors of their own stand about the strip's pivot, its bottom edge.
        obj("Restaurants", [0, 60], [rect(1600, 110)],
            children=[restaurant(r) for r in RESTAURANTS])])
    fields = {"restaurants": [f"{root}/Strip/Restaurants/{r.kitchen}" for r in RESTAURANTS]}
    return canvas_root(root, 140, fields, [strip])


def rectangle():
    root = "Rectangle"

    def restaurant(r):
        return obj(r.kitchen, active=False, components=[rect(480, 400)], children=[
            obj("Stripe", [0, 150], [rect(420, 18), image("PatienceBar", r.accent)]),
            label("Name", r.title, [0, 90], 440, 70, 48),
            label("Tagline", TAGLINES[r.kitchen], [0, 10], 440, 80, 26),
            obj("Dishes", [0, -110], [rect(440, 120)], children=icons(r, 90, 105)),
        ])

    # Right of the loading screen's picture and above its tip: it covers none of their texts.
    panel = obj("Panel", components=[
        comp("RectTransform", anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5],
             sizeDelta=[480, 400], anchoredPosition=[-40, 150]),
        image("PopupBackground", CREAM)], children=[
        # Children stand about the panel's pivot, its right edge.
        obj("Restaurants", [-240, 0], [rect(480, 400)],
            children=[restaurant(r) for r in RESTAURANTS])])
    fields = {"restaurants": [f"{root}/Panel/Restaurants/{r.kitchen}" for r in RESTAURANTS]}
    return canvas_root(root, 140, fields, [panel])


def main():
    out = output_folder(__doc__.splitlines()[0])
    write_json(out, "templates/HouseAds/FullScreenAd.json", TOOL, full_screen())
    write_json(out, "templates/HouseAds/Banner.json", TOOL, banner())
    write_json(out, "templates/HouseAds/Rectangle.json", TOOL, rectangle())


if __name__ == "__main__":
    main()
