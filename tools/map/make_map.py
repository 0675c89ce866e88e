#!/usr/bin/env python3
"""Writes content/scenes/SelectionScreen.json: the map of every level pin, grouped by
restaurant in districts painted like their kitchens, the four-restaurant carousel with its
level panels, the top bar, the level target popup with the boost toggles, the boost shop, the
upgrade stores, the settings popup with its help pages and the screen's other popups. The pin and icon sprites it names are
hand-written rows of content/sprites.json and content/art.json.

The pins come from content/levels/level-pins.json and the stores' items and upgrade tables
from content/templates/UpgradeStore.json (written by tools/kitchens/make_kitchens.py): nothing
of either is copied by hand. Run it again after changing either file (and after
tools/kitchens/make_kitchens.py); --out DIR writes into another content folder.

Layout is in canvas pixels of a 1920 x 1080 reference screen, origin in the middle: the map
scrolls in the left part, the carousel turns in world space in the right column (the camera
shows 5.4 world units above the centre, so a world unit is 100 reference pixels).
"""
import json
import os
import sys
from typing import NamedTuple

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scene_json import CONTENT, comp, obj, output_folder, template_ref, write_json  # noqa: E402
from ui_json import (BROWN, CANVAS, CREAM, DARK, GOLD, WHITE, cpath, image, label,  # noqa: E402
                     layer, panel, path, rect, text)
import tutorial_json as tut  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import map_svg  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kitchens"))
import kitchen_art  # noqa: E402

TOOL = "tools/map/make_map.py"
STAGE = "CarouselStage"


class Restaurant(NamedTuple):
    kitchen: str      # the kitchen scene and Kitchen name
    title: str        # the name players read
    store: int        # store number, the Kitchen value
    wall: str         # the kitchen's wall colour (content/backdrops.json)
    floor: str        # its floor colour
    accent: str       # its trim colour
    icons: tuple      # food and stations of its kitchen (content/sprites.json)
    cards_needed: int  # comment cards that open it


RESTAURANTS = [
    Restaurant("DonutGP", "Donut Shop", 1, "#FCE3EC", "#F6E3D4", "#E8578A",
               ("DonutFried", "GlazeTop", "Coffee", "ChocoTop"), 0),
    Restaurant("BurgerGP", "Burger Bar", 2, "#FFE7B8", "#EBD3B0", "#D9412B",
               ("Burger", "Fries", "Soda", "CheeseWedge"), 3),
    Restaurant("BreakfastGP", "Breakfast Diner", 3, "#E3F1D9", "#F1E6C8", "#3E8E5A",
               ("Pancakes", "Bacon", "Toast", "Juice"), 12),
    Restaurant("SteakGP", "Steak House", 4, "#EADBCB", "#D9C2A7", "#7A2E12",
               ("SteakGrilled", "PotatoBaked", "GravyBoat", "Wine"), 25),
]
BY_KITCHEN = {r.kitchen: r for r in RESTAURANTS}


# The pin's look by tiers won: none, one, two, all three (content/sprites.json).
PIN_SPRITES = ["Pin0", "Pin1", "Pin2", "Pin3"]

TARGET_SPRITES = {"coins": "Coin", "dish": "IconDish", "likes": "IconLike"}
BOOSTS = [("PriceDoubler", "IconPriceDoubler", 1), ("InstaCook", "IconInstaCook", 2),
          ("BurnProofer", "IconBurnProofer", 3), ("Waiter", "IconWaiter", 5),
          ("EasyCombo", "IconEasyCombo", 7)]


class ShopCard(NamedTuple):
    kind: str
    sprite: str
    title: str
    cost: int
    quantity: int
    unlock: int
    effect: str       # what it does in a shift, in a line


SHOP = [
    ShopCard("PriceDoubler", "IconPriceDoubler", "Price doubler", 6, 3, 1,
             "Plates pay double for a shift"),
    ShopCard("InstaCook", "IconInstaCook", "Insta-cook", 6, 3, 2, "Food cooks at once"),
    ShopCard("BurnProofer", "IconBurnProofer", "Burn-proofer", 5, 3, 3, "Nothing burns"),
    ShopCard("Waiter", "IconWaiter", "Waiter", 8, 3, 5, "Ready plates serve themselves"),
    ShopCard("EasyCombo", "IconEasyCombo", "Easy combo", 5, 3, 7,
             "Twice as long to keep a combo"),
    ShopCard("Add3Customers", "IconCustomers", "3 more guests", 4, 2, 1,
             "Three more guests when you fall short"),
    ShopCard("Add30Seconds", "IconAddTime", "30 more seconds", 4, 2, 4,
             "30 more seconds when time runs out"),
    ShopCard("Dazzler", "IconDazzler", "Dazzler", 7, 2, 6, "Patience stops for 10 s"),
    ShopCard("SecondChance", "IconSecondChance", "Second chance", 9, 1, 8,
             "Play on when a rule of the shift breaks"),
]

# The gems a full energy refill costs (MyConstants::RestoreEnergyCostInGems; the map's window
# test holds the two to each other).
REFILL_GEMS = 50

# Map geometry.
VIEW_W, VIEW_H = 1360, 980
VIEW_X, VIEW_Y = -280, -50
ROW_H = 160
COLS = 5
COL_W = 240
HEADER_H = 200
DISTRICT_PAD = 60


def icon(name, sprite, pos, size, color=WHITE, active=True, children=None):
    return obj(name, pos, [rect(size, size), image(sprite, color, raycast=False)], active=active,
               children=children or [])


def call(target, method, argument=None, component="UIHandlerSelection"):
    c = {"target": target, "method": method}
    if component:
        c["component"] = component
    if argument is not None:
        c["argument"] = argument
    return c


def screen(method, argument=None):
    return call(CANVAS, method, argument)


def button(name, caption, pos, calls, w=320, h=96, sprite="ButtonGreen", size=36, children=None,
           extra=None, interactable=True):
    kids = [label("Label", caption, [0, 0], w - 20, h - 10, size)] if caption else []
    picture = next((c for c in children or [] if c.get("name") == "Icon"), None)
    if caption and picture:
        # The picture stands at the left and the caption beside it, never one over the other.
        side = next(c for c in picture["components"] if c["type"] == "RectTransform")
        side = side["fields"]["sizeDelta"][0]
        picture["transform"]["position"] = [-w / 2 + 18 + side / 2, 0, 0]
        kids = [label("Label", caption, [(side + 10) / 2, 0], w - side - 46, h - 10, size)]
    fields = {"onClick": calls}
    if not interactable:
        fields["interactable"] = False
    return obj(name, pos, [rect(w, h), image(sprite), comp("Button", **fields)] + (extra or []),
               children=kids + (children or []))


def close_button(popup_path, pos, extra_calls=()):
    return button("CloseButton", None, pos, list(extra_calls) + [screen("MoveOut", popup_path)],
                  w=76, h=76, sprite="ButtonRed", children=[label("X", "X", [0, 0], 60, 60, 40)])


def message_popup(layer_name, popup, title, message, w=700, h=380, buttons=None):
    p = cpath(layer_name, popup)
    kids = [label("Title", title, [0, h / 2 - 70], w - 80, 70, 48, BROWN),
            label("Message", message, [0, 20], w - 80, 120, 30, BROWN)]
    kids += buttons or [button("OkButton", "OK", [0, -h / 2 + 80], [screen("MoveOut", p)],
                               w=240, h=90)]
    return layer(layer_name, panel(popup, w, h, kids))


# ---------------------------------------------------------------------------------------------
# The data the map is made from


def load_json(rel, folders=(CONTENT,)):
    """A content file, from the first of `folders` that has it; the marker line and other
    comment lines are skipped."""
    path = next((os.path.join(d, rel) for d in folders if os.path.exists(os.path.join(d, rel))),
                os.path.join(folders[-1], rel))
    with open(path) as f:
        t = f.read()
    lines = [ln for ln in t.split("\n") if not ln.lstrip().startswith("//")]
    return json.loads("\n".join(lines))


class District(NamedTuple):
    restaurant: Restaurant
    pins: list  # the level pins of content/levels/level-pins.json, in level order
    bottom: int  # y of its lower edge in the map content (from the content's bottom)
    height: int


def districts(pins):
    """Groups the pins by restaurant in the order of the levels; each run of levels of one
    restaurant becomes one district, stacked upwards from the bottom of the map."""
    groups = []
    for p in pins:
        if groups and groups[-1][0] == p["kitchen"]:
            groups[-1][1].append(p)
        else:
            groups.append((p["kitchen"], [p]))
    out, y = [], 0
    for kitchen, members in groups:
        rows = (len(members) + COLS - 1) // COLS
        h = HEADER_H + rows * ROW_H + DISTRICT_PAD
        out.append(District(BY_KITCHEN[kitchen], members, y, h))
        y += h
    return out, y


def pin_place(district, index):
    """Pins wind up the district row by row, left to right then right to left."""
    row, col = divmod(index, COLS)
    if row % 2:
        col = COLS - 1 - col
    x = (col - (COLS - 1) / 2) * COL_W
    y = district.bottom + DISTRICT_PAD + ROW_H // 2 + row * ROW_H
    return x, y


def tiers_for_scene(tiers):
    """The pin's tiers as LevelInfo takes them, with the target-type picture of each."""
    out = []
    for t in tiers:
        t = dict(t)
        for key, sprite in TARGET_SPRITES.items():
            if t.get(key):
                t["targetTypeSprite"] = sprite
        out.append(t)
    return out


# ---------------------------------------------------------------------------------------------
# The map


def map_view(pins, stars=()):
    ds, content_h = districts(pins)
    content = "MapView/MapContent"
    kids = []
    pin_paths = []
    for di, d in enumerate(ds):
        r = d.restaurant
        dname = f"District{di + 1}"
        dy = d.bottom + d.height / 2 - content_h / 2
        deco = []
        for k, sprite in enumerate(r.icons * 2):
            side = -1 if k % 2 == 0 else 1
            deco.append(icon(f"Deco{k + 1}", sprite, [side * (VIEW_W / 2 - 70),
                                                       -d.height / 2 + 120 + k * (d.height - 240)
                                                       / 7], 80))
        header = obj("Header", [0, d.height / 2 - HEADER_H / 2 + 10], [
            rect(760, 120), image("PopupBackground", r.accent, raycast=False)], children=[
            icon("Icon", r.icons[0], [-300, 0], 90),
            label("Title", r.title, [20, 12], 560, 60, 46, WHITE),
            label("Levels", f"Levels {d.pins[0]['id']} to {d.pins[-1]['id']}", [20, -34], 560,
                  40, 26, CREAM)])
        header["children"] += star_badges(stars, d, path(content, dname))
        floor = district_street(r, d)
        trim = obj("Trim", [0, d.height / 2 - 6], [rect(VIEW_W, 12), image("White", r.accent,
                                                                             raycast=False)])
        pin_objs = []
        for i, p in enumerate(d.pins):
            x, y = pin_place(d, i)
            n = p["id"]
            pname = f"Pin{n}"
            ppath = path(content, dname, "Pins", pname)
            pin_paths.append(ppath)
            bpath = ppath + "/Button"
            pin_objs.append(obj(pname, [x, y - d.bottom - d.height / 2], [
                rect(120, 120), comp("Animator", enabled=False, controller="OfferIcon")],
                children=[obj("Button", [0, 0], [
                    rect(120, 120), image("Pin0"),
                    comp("Button", interactable=False, disabledColor="#8A8A8AA0",
                         onClick=[call(cpath(bpath), "OnClick", component="LevelInfo")]),
                    comp("LevelInfo", id=n, kitchen=p["kitchen"],
                         store=cpath("StoreLayer", f"Store{r.store}"),
                         commentCardImg=cpath(bpath, "CommentCard"),
                         _Tiers=tiers_for_scene(p["_Tiers"])),
                ], children=[
                    label("Number", str(n), [0, 0], 110, 80, 44, DARK),
                    obj("CommentCard", [44, 44], [rect(52, 52), image("IconCard", raycast=False)],
                        active=False),
                ])]))
        # Where the map centres when it jumps to the district: its first row, in the middle.
        first_row = obj("FirstRow", [0, pin_place(d, 0)[1] - d.bottom - d.height / 2],
                        [rect(10, 10)])
        dist_kids = [floor, trim] + deco + [district_life(r, d), first_row, header,
                                            obj("Pins", [0, 0], [rect(VIEW_W, d.height)],
                                                children=pin_objs)]
        if r.cards_needed > 0:
            up = path(content, dname)
            dist_kids.append(obj("UnderConstruction", [0, -HEADER_H / 2], [
                rect(VIEW_W - 80, d.height - HEADER_H - 40), image("LockShade", WHITE),
                comp("Button", onClick=[call(cpath(up), "UnderConstructionOnClick",
                                             component="NewCategoryUnlock")])], children=[
                icon("Crane", "IconBuilding", [0, 90], 150),
                label("Caption", "Under construction", [0, -20], 800, 70, 48, WHITE),
                label("Cards", f"0/{r.cards_needed}", [0, -90], 400, 60, 40, GOLD)]))
        unlock = []
        if r.cards_needed > 0:
            up = path(content, dname)
            unlock = [comp("NewCategoryUnlock", cardsNeed=r.cards_needed,
                           underConstructionGO=cpath(up, "UnderConstruction"),
                           buildingGO=cpath(up, "Pins"),
                           cardsNeedBubbleText=cpath(up, "UnderConstruction", "Cards"),
                           coinsQtyText=cpath("TopBar", "Coins", "Qty"),
                           FindCardsPopup=cpath("FindCardsLayer", "FindCardsPopup"),
                           cardsNeedText=cpath("FindCardsLayer", "FindCardsPopup", "Message"),
                           CardsNeedText_pro=cpath(up, "UnderConstruction", "Cards"),
                           thumbnailImg=cpath("FindCardsLayer", "FindCardsPopup", "Thumbnail"),
                           thumbnailSpr=r.icons[0])]
        kids.append(obj(dname, [0, dy], [rect(VIEW_W, d.height),
                                         image("White", r.wall, raycast=False)] + unlock,
                        children=dist_kids))
        # A district under construction keeps its pins hidden until it opens.
        if r.cards_needed > 0:
            kids[-1]["children"][-2]["active"] = False
    view = obj("MapView", [VIEW_X, VIEW_Y], [
        rect(VIEW_W, VIEW_H), image("White", "#CFE8C4"), comp("RectMask2D"),
        comp("ScrollRect", content=cpath(content), horizontal=False, vertical=True)],
        children=[obj("MapContent", [0, (content_h - VIEW_H) / 2], [rect(VIEW_W, content_h)],
                      children=kids)])
    return view, pin_paths, ds


# ---------------------------------------------------------------------------------------------
# The top bar


TOP_COUNTS = [("PriceDoubler", "IconPriceDoubler", "PriceDoublerQtyText"),
              ("InstaCook", "IconInstaCook", "InstaCookQtyText"),
              ("BurnProofer", "IconBurnProofer", "BurnProoferQtyText"),
              ("Waiter", "IconWaiter", "InstantServeQtyText"),
              ("Dazzler", "IconDazzler", "DazzlerQtyText"),
              ("Add30Seconds", "IconAddTime", "TimerQtyText"),
              ("Add3Customers", "IconCustomers", "CustomerQtyText"),
              ("SecondChance", "IconSecondChance", "SecondChanceQtyText")]


def counter(name, sprite, pos, w=170):
    return obj(name, pos, [rect(w, 72), image("PatienceBar", "#2A140AB0", raycast=False)],
               children=[icon("Icon", sprite, [-w / 2 + 34, 0], 56),
                         label("Qty", "0", [20, 0], w - 70, 60, 34, WHITE)])


ENERGY_SLOT_SECONDS = 600  # each unit of energy comes back in ten minutes


def energy_bar():
    """Five slots, each a dim bolt with its lit bolt on top while the slot is filled; the count
    and the countdown to the next unit. A tap opens the refill popup."""
    e = cpath("TopBar", "Energy")
    slots = []
    for i in range(5):
        sp = f"{e}/Slot{i + 1}"
        slots.append(obj(f"Slot{i + 1}", [-70 + 40 * i, 10], [
            rect(40, 40), image("IconEnergy", "#FFFFFF40", raycast=False),
            comp("Energy", totalTime=ENERGY_SLOT_SECONDS, bar=sp + "/Bolt")],
            children=[icon("Bolt", "IconEnergy", [0, 0], 40)]))
    return obj("Energy", [-360, 0], [
        rect(280, 80), image("PatienceBar", "#2A140AB0"),
        comp("Button", onClick=[screen("MoveIn", cpath("RefillLayer", "RefillPopup"))]),
        comp("EnergyController", EnergyBars=[f"{e}/Slot{i + 1}#Energy" for i in range(5)],
             EnergyRemainText=e + "/Count", timeText=e + "/Countdown")],
        children=[label("Count", "5 x", [-120, 10], 60, 40, 24, GOLD)] + slots +
        [label("Countdown", "00:00", [10, -26], 200, 28, 22, CREAM)])


def top_bar():
    kids = [
        counter("Coins", "Coin", [-820, 0], 200),
        counter("Gems", "Gem", [-610, 0]),
        energy_bar(),
        counter("Cupcakes", "IconCupcake", [-140, 0], 150),
    ]
    for i, (name, sprite, _) in enumerate(TOP_COUNTS):
        kids.append(counter(name, sprite, [20 + 108 * i, 0], 100))
    kids.append(button("ShopButton", None, [900, 0],
                       [call(CANVAS, "OnBoostPopClicked", component="BoostShop"),
                        screen("MoveIn", cpath("BoostShopLayer", "BoostShopPopup"))], w=86, h=76,
                       children=[icon("Icon", "IconShop", [0, 0], 56)]))
    return obj("TopBar", [0, 490], [rect(1900, 92), image("PopupBackground", "#5A3A22E6")],
               children=kids)


# ---------------------------------------------------------------------------------------------
# The map's art and its decorations (pictures in map_svg.py). The decorations are content alone:
# tweens (PlayITween, looping) and animators move them, and every one of a district sits under
# its "Life" object, which a reduced-motion setting can switch off.


def district_street(r, d):
    """The street along the bottom of a district, in the restaurant's colours."""
    return obj("Floor", [0, -d.height / 2 + 40], [
        rect(VIEW_W, 80), image(f"Street{r.kitchen}", WHITE, raycast=False)])


def _moving(name, sprite_name, start, to, size, seconds, loop="loop", animator=None, delay=0):
    comps = [rect(*size), image(sprite_name, WHITE, raycast=False),
             comp("PlayITween", callType="Awake", tweenType="MoveTo", tweenValue=to + [0],
                  duration=seconds, delay=delay, easeType="linear", loopType=loop,
                  isLocal=True)]
    if animator:
        comps.append(comp("Animator", controller=animator))
    return obj(name, start, comps)


def district_life(r, d):
    """Clouds drifting over the district's sky, its van driving along the street, two
    passers-by strolling on the pavement, a traffic light changing and a glow pulsing behind
    the title's icon."""
    bottom, top = -d.height / 2, d.height / 2
    half = VIEW_W / 2
    sky = top - HEADER_H - 30
    walk_y = bottom + 100
    kids = [
        _moving("Cloud1", "Cloud", [-half - 120, sky], [half + 120, sky], [180, 90], 70),
        _moving("Cloud2", "Cloud", [-half - 300, sky - 80], [half + 120, sky - 80], [130, 65],
                95, delay=12),
        _moving("Van", f"Van{r.kitchen}", [-half - 140, bottom + 36], [half + 140, bottom + 36],
                [120, 66], 16, delay=3),
        _moving("Walker1", "Walker2A", [-half + 90, walk_y], [half - 90, walk_y], [61, 80], 30,
                loop="pingPong", animator="MapWalker2"),
        _moving("Walker2", "Walker4A", [half - 170, walk_y], [-half + 170, walk_y], [61, 80],
                38, loop="pingPong", animator="MapWalker4"),
        obj("TrafficLight", [half - 30, bottom + 104], [
            rect(30, 80), image("LightRed", WHITE, raycast=False),
            comp("Animator", controller="MapTrafficLight")]),
        obj("Shine", [-300, top - HEADER_H / 2 + 10], [
            rect(170, 170), image("PinShine", WHITE, raycast=False),
            comp("Animator", controller="MapShine")]),
    ]
    return obj("Life", [0, 0], [rect(VIEW_W, d.height), comp("LifeSwitch")], children=kids)


def map_animators():
    """The decorations' animators: content/animators/Map*.json."""
    def swap(*frames, fps=2.0):
        return {"kind": "spriteSwap", "frames": list(frames), "fps": fps}
    out = {f"MapWalker{n}": {"name": f"MapWalker{n}", "defaultState": "Walk", "states": [
        {"name": "Walk", "clip": swap(f"Walker{n}A", f"Walker{n}B", fps=2.5)}],
        "transitions": []} for n in (2, 4)}
    out["MapTrafficLight"] = {"name": "MapTrafficLight", "defaultState": "Red", "states": [
        {"name": "Red", "clip": swap("LightRed"), "duration": 4, "loop": False, "next": "Green"},
        {"name": "Green", "clip": swap("LightGreen"), "duration": 4, "loop": False,
         "next": "Amber"},
        {"name": "Amber", "clip": swap("LightAmber"), "duration": 1.2, "loop": False,
         "next": "Red"}], "transitions": []}
    out["MapShine"] = {"name": "MapShine", "defaultState": "Up", "states": [
        {"name": "Up", "clip": {"kind": "fade", "from": 0.2, "to": 1}, "duration": 1.4,
         "loop": False, "next": "Down"},
        {"name": "Down", "clip": {"kind": "fade", "from": 1, "to": 0.2}, "duration": 1.4,
         "loop": False, "next": "Up"}], "transitions": []}
    return out


# ---------------------------------------------------------------------------------------------
# The carousel: world objects in the right column, with its interface beside


RING_CENTRE = [6.8, -0.6, 0]
ROTATING_POINTS = [0, 90, 180, 270]


def restaurant_model(r, k):
    name = f"Restaurant{k + 1}"
    base = name

    def sprite(n, spr, pos, scale, color=WHITE, order=0):
        return obj(n, pos, [comp("SpriteRenderer", sprite=spr, color=color, sortingOrder=order)],
                   scale=scale)
    # The restaurant's street front (map_svg.py), its food on the round sign board.
    model = obj("Model", [0, 0, 0], children=[
        sprite("Front", f"Front{r.kitchen}", [0, 0.1, 0], [0.8, 0.8, 1], WHITE, 1),
        sprite("Sign", r.icons[0], [0, 0.74, 0], [0.45, 0.45, 1], WHITE, 3),
    ])
    lab = obj("Label", [0, -1.1, 0], [comp("Canvas", renderMode="WorldSpace", sortingOrder=-5),
                                      rect(240, 40)], scale=[0.01, 0.01, 1],
              children=[label("Text", r.title, [0, 0], 240, 40, 30, DARK)])
    return obj(name, [RING_CENTRE[0], RING_CENTRE[1], 0], [
        comp("BoxCollider2D", size=[2.4, 2.2], offset=[0, 0.1]),
        comp("CarouselInput", carousel=STAGE)], children=[model, lab]), base


def carousel_stage():
    restaurants, paths = [], []
    for k, r in enumerate(RESTAURANTS):
        o, p = restaurant_model(r, k)
        restaurants.append(o)
        paths.append(p)
    fields = dict(
        Resturents=paths,
        Panals=[cpath("RestaurantsLayer", "MainPanal", f"Panel{k + 1}") for k in range(4)],
        trans_layer=cpath("RestaurantsLayer", "TransLayer"),
        MainPanal=cpath("RestaurantsLayer", "MainPanal"),
        camera="Main Camera",
        RotatingObject="Ring",
        RotatingPoints=ROTATING_POINTS,
        Currentpoint=0,
        BGLayer=STAGE,
        TextMeshpro=[p + "/Label#Canvas" for p in paths],
        contentPanel=cpath("MapView", "MapContent"),
        Scroll=cpath("MapView"),
        ringRadius=[1.7, 0.55],
        mainPanalShown=[0, 0, 0],
    )
    return obj(STAGE, [6.8, -0.4, 1], [
        comp("SpriteRenderer", sprite="White", color="#CDE7F5", sortingOrder=-20),
        comp("BoxCollider2D", size=[1, 1]),
        comp("SelectionHandlerForNew", **fields)], scale=[5.6, 9.8, 1], children=[]), [
        obj("Ring", RING_CENTRE)] + restaurants


def carousel_ui(ds):
    st = STAGE
    first_level = {}
    for di, d in enumerate(ds):
        first_level.setdefault(d.restaurant.kitchen, di)
    kids = [
        label("Title", "Restaurants", [680, 380], 520, 60, 44, BROWN),
        label("Hint", "Swipe to turn, tap to open", [680, 330], 520, 40, 26, BROWN),
        button("PrevButton", "<", [540, -430],
               [call(st, "Swipe", -1, component="SelectionHandlerForNew")], w=110, h=90),
        button("NextButton", ">", [820, -430],
               [call(st, "Swipe", 1, component="SelectionHandlerForNew")], w=110, h=90),
    ]
    panels = []
    for k, r in enumerate(RESTAURANTS):
        di = first_level.get(r.kitchen, 0)
        d = ds[di]
        # "Show on the map" brings the district's first row of pins to the middle of the view.
        first_pin = cpath("MapView", "MapContent", f"District{di + 1}", "FirstRow")
        panels.append(obj(f"Panel{k + 1}", [0, 0], [rect(900, 620), image("PopupBackground",
                                                                           CREAM)],
                          active=False, children=[
            icon("Icon", r.icons[0], [0, 200], 130),
            label("Title", r.title, [0, 100], 800, 80, 56, BROWN),
            label("Levels", f"Levels {d.pins[0]['id']} to {d.pins[-1]['id']}", [0, 30], 800,
                  50, 32, BROWN),
            button("GoButton", "Show on the map", [-190, -180],
                   [call(st, "SnapTo", first_pin, component="SelectionHandlerForNew"),
                    call(st, "Close", component="SelectionHandlerForNew")], w=360, h=100),
            button("StoreButton", "Upgrades", [190, -180],
                   [call(cpath("StoreLayer", f"Store{r.store}"), "OnClick", component="Store"),
                    screen("MoveIn", cpath("StoreLayer", f"Store{r.store}")),
                    call(st, "Close", component="SelectionHandlerForNew")], w=300, h=100,
                   children=[icon("Icon", "IconStore", [-110, 0], 50)]),
            button("CloseButton", None, [400, 260],
                   [call(st, "Close", component="SelectionHandlerForNew")], w=76, h=76,
                   sprite="ButtonRed", children=[label("X", "X", [0, 0], 60, 60, 40)]),
        ]))
    restaurants_layer = obj("RestaurantsLayer", components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], children=[
        obj("TransLayer", components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
            image("DimBackground")], active=False),
        obj("MainPanal", [2200, 0], [rect(900, 620)], children=panels),
    ])
    return obj("CarouselUI", [0, 0], [rect(1920, 1080)], children=kids), restaurants_layer


# ---------------------------------------------------------------------------------------------
# Popups


def boost_toggles():
    items = []
    row = ("TargetLayer", "TargetPopup", "TargetPanel", "Boosts")
    for i, (name, sprite, unlock) in enumerate(BOOSTS):
        p = cpath(*row, name)
        items.append(obj(name, [-240 + 120 * i, 0], [
            rect(100, 100), image("ToggleOff", WHITE),
            comp("Toggle", isOn=False, interactable=False, graphic=p + "/On#Image",
                 onValueChanged=[call(p, "OnClick", component="Boost")]),
            comp("Boost", id=i + 1, unlockInLevel=unlock, boostName=name, lockGO=p + "/Lock",
                 boostGO=p + "/Picture", qtyText=p + "/Qty", toggle=p),
        ], children=[
            icon("On", "ToggleOn", [0, 0], 100),
            icon("Picture", sprite, [0, 0], 64, active=False),
            obj("Qty", [34, -34], [rect(50, 36), text("0", 26, WHITE)]),
            obj("Lock", [0, 0], [rect(64, 64), image("IconLock"),
                                 comp("Button", onClick=[call(p, "OnLockClick", i + 1,
                                                              component="Boost")])]),
        ]))
    return obj("Boosts", [0, -140], [rect(640, 110)], children=items)


def target_popup():
    tp = ("TargetLayer", "TargetPopup")
    markers = [("DontBurn", "IconNoBurn"), ("DontLoseCustomer", "IconNoLoseCustomer"),
               ("DontTrash", "IconNoTrash"), ("Timer", "IconClock")]
    target_panel = obj("TargetPanel", [0, 0], [rect(900, 560)], active=False, children=[
        label("Caption", "Your goal", [0, 215], 600, 46, 32, BROWN),
        icon("TargetType", "Coin", [-80, 155], 80),
        label("Target", "0", [80, 155], 200, 80, 60, BROWN, align="MiddleLeft"),
        label("GoalHint", "", [0, 90], 860, 50, 22, BROWN),
        obj("Constraints", [0, 25], [rect(600, 76)], children=[
            icon(n, s, [-180 + 120 * i, 0], 64, active=False,
                 children=[label("Duration", "", [92, 0], 110, 44, 26, BROWN,
                                 align="MiddleLeft")] if n == "Timer" else None)
            for i, (n, s) in enumerate(markers)]),
        obj("Dishes", [0, -40], [rect(500, 44)], children=[
            label(f"Dish{t}", f"Shift {t + 1} of 3", [0, 0], 400, 44, 28, BROWN, active=False)
            for t in range(3)]),
        label("BoostsCaption", "Take boosts along", [0, -76], 600, 28, 22, BROWN),
        boost_toggles(),
        button("UpgradeButton", "Upgrades", [-200, -275], [screen("UpgradeClicked")], w=300,
               h=96, children=[icon("Icon", "IconStore", [-110, 0], 50)]),
        button("PlayButton", "Play", [200, -275], [screen("PlayClicked")], w=300, h=96,
               children=[obj("Highlight", [0, 0], [rect(330, 126), image("TimerRing", GOLD,
                                                                          raycast=False)],
                             active=False)]),
    ])
    finished = obj("FindAJobPanel", [0, 0], [rect(900, 560)], active=False, children=[
        icon("Star", "Star", [0, 120], 140),
        label("Message", "Every shift of this level is done!", [0, 0], 800, 60, 40, BROWN),
        label("Hint", "Try a newer level, or come back for the fun of it", [0, -60], 800, 50,
              28, BROWN),
    ])
    hint = label("FailHint", "Tip: kitchen upgrades cook faster and earn more coins",
                 [0, -370], 860, 50, 28, "#C0392B", active=False)
    return layer("TargetLayer", panel("TargetPopup", 960, 820, [
        label("LevelNo", "Level 1", [0, 330], 700, 80, 56, BROWN),
        target_panel, finished, hint,
        close_button(cpath(*tp), [440, 370], [screen("Reset")]),
    ]))


def out_of_energy_popup():
    p = cpath("OutOfEnergyLayer", "OutOfEnergyPopup")
    return layer("OutOfEnergyLayer", panel("OutOfEnergyPopup", 760, 520, [
        label("Title", "Out of energy", [0, 190], 700, 80, 52, BROWN),
        icon("Icon", "IconEnergy", [0, 90], 110),
        label("Message", "Energy comes back with time. Can't wait?", [0, 0], 700, 60, 30, BROWN),
        button("VideoButton", "Watch a video", [-180, -140], [screen("ShowRewardedVideo_OneEnergy")],
               w=320, h=96, size=32, children=[icon("Icon", "IconVideo", [-125, 0], 44)]),
        button("RefillButton", None, [180, -140],
               [screen("MoveIn", cpath("RefillLayer", "RefillPopup"))], w=300, h=96,
               children=[label("Label", "Refill", [-50, 0], 150, 80, 36),
                         icon("Icon", "Gem", [50, 0], 44),
                         label("Price", str(REFILL_GEMS), [105, 0], 80, 80, 36)]),
        close_button(p, [350, 230]),
    ]))


def refill_popup():
    p = cpath("RefillLayer", "RefillPopup")
    popup = panel("RefillPopup", 700, 420, [
        label("Title", "Refill energy", [0, 140], 640, 70, 48, BROWN),
        label("Message", f"Fill every energy slot for {REFILL_GEMS} gems", [0, 50], 640, 60, 30,
              BROWN),
        button("BuyButton", None, [0, -100],
               [call(p, "RestoreCompleteEnergy", component="RestoreEnergy")], w=300, h=96,
               children=[label("Label", "Refill", [-50, 0], 150, 80, 36),
                         icon("Icon", "Gem", [50, 0], 44),
                         label("Price", str(REFILL_GEMS), [105, 0], 80, 80, 36)]),
        close_button(p, [320, 180]),
    ])
    popup["components"].append(comp("RestoreEnergy",
                                    OutOfGemPanel=cpath("OutOfGemsLayer", "OutOfGemsPopup"),
                                    OutOfEnergyPanel=cpath("OutOfEnergyLayer",
                                                           "OutOfEnergyPopup")))
    return layer("RefillLayer", popup)


def find_cards_popup():
    p = cpath("FindCardsLayer", "FindCardsPopup")
    return layer("FindCardsLayer", panel("FindCardsPopup", 720, 480, [
        label("Title", "Under construction", [0, 170], 660, 70, 48, BROWN),
        icon("Thumbnail", "IconBuilding", [0, 70], 110),
        label("Message", "", [0, -30], 660, 60, 32, BROWN),
        label("Hint", "Win comment cards on the map to open it", [0, -90], 660, 50, 28, BROWN),
        button("OkButton", "OK", [0, -180], [screen("MoveOut", p)], w=240, h=90),
    ]))


def locked_store_popup():
    p = cpath("LockedStoreLayer", "LockedStorePopup")
    return layer("LockedStoreLayer", panel("LockedStorePopup", 720, 420, [
        label("Title", "Upgrades are coming", [0, 140], 660, 70, 48, BROWN),
        icon("Thumbnail", "IconStore", [0, 50], 100),
        label("Message", "The upgrade store opens at level 4", [0, -40], 660, 60, 32, BROWN),
        button("OkButton", "OK", [0, -140], [screen("MoveOut", p)], w=240, h=90),
    ]))


def shop_popup():
    sp = ("BoostShopLayer", "BoostShopPopup")
    cards = []
    for i, c in enumerate(SHOP):
        cp = cpath(*sp, "BoostPanel", f"Card{i + 1}")
        col, row = i % 5, i // 5
        cards.append(obj(f"Card{i + 1}", [-480 + 240 * col, 110 - 300 * row], [
            rect(220, 280), image("PopupBackground", "#FFE2B8", raycast=False),
            comp("ShopBoostInfo", BoostUnlockInLevel=c.unlock, cost=c.cost, quantity=c.quantity,
                 LockGO=cp + "/Lock", BoostPanelGO=cp + "/Offer", qtyText=cp + "/Offer/Qty",
                 costText=cp + "/Offer/BuyButton/Cost", currentQtyText=cp + "/Owned/Count",
                 boostName=c.kind, title=c.title)], children=[
            icon("Icon", c.sprite, [-40, 95], 80),
            obj("Owned", [62, 95], [rect(90, 60)], children=[
                label("Caption", "You have", [0, 16], 90, 26, 18, BROWN),
                label("Count", "0", [0, -12], 90, 34, 28, BROWN)]),
            label("Title", c.title, [0, 38], 210, 36, 24, BROWN),
            label("Effect", c.effect, [0, -4], 206, 48, 18, BROWN),
            obj("Offer", [0, -82], [rect(210, 100)], children=[
                label("Qty", "Buy 0", [0, 26], 200, 36, 26, BROWN),
                button("BuyButton", None, [0, -22],
                       [call(CANVAS, "ShopBoostClicked", cp, component="BoostShop")], w=160, h=56,
                       children=[icon("Gem", "Gem", [-45, 0], 40),
                                 label("Cost", "0", [20, 0], 80, 50, 30)])]),
            obj("Lock", [0, -82], [rect(200, 100), image("LockShade", WHITE),
                                   comp("Button", onClick=[call(CANVAS, "BoostLockedClicked", cp,
                                                                component="BoostShop")])],
                children=[icon("Icon", "IconLock", [-65, 0], 50),
                          label("Unlock", f"Unlocks at level {c.unlock}", [25, 0], 140, 80, 22)]),
        ]))
    return layer("BoostShopLayer", panel("BoostShopPopup", 1300, 820, [
        label("Title", "Boost shop", [0, 350], 900, 80, 56, BROWN),
        obj("Tabs", [0, 280], [rect(400, 60)], children=[
            button("BoostTab", "Boosts", [0, 0], [call(CANVAS, "OnBoostPopClicked",
                                                       component="BoostShop")],
                   w=240, h=60, size=28, children=[
                       obj("Selected", [0, -34], [rect(220, 8), image("White", GOLD,
                                                                      raycast=False)])])]),
        obj("BoostPanel", [0, -60], [rect(1240, 620)], children=cards),
        close_button(cpath(*sp), [610, 370]),
    ]))


def shop_small_popups():
    conf = cpath("ShopConfirmLayer", "ShopConfirmPopup")
    return [
        layer("ShopConfirmLayer", panel("ShopConfirmPopup", 700, 380, [
            label("Title", "Buy this boost?", [0, 110], 640, 70, 44, BROWN),
            label("Price", "", [0, 35], 640, 50, 30, BROWN),
            button("ConfirmButton", "Buy", [-160, -90],
                   [call(CANVAS, "BoostPurchaseConfirmationCLick", component="BoostShop")],
                   w=260, h=96),
            button("CancelButton", "Cancel", [160, -90], [screen("MoveOut", conf)], w=260, h=96,
                   sprite="ButtonRed"),
        ])),
        message_popup("OutOfGemsLayer", "OutOfGemsPopup", "Not enough gems",
                      "Win shifts and watch videos to collect gems"),
        message_popup("ShopUnlockLayer", "ShopUnlockPopup", "Locked", "Unlocks at level 0"),
        message_popup("BoostLockLayer", "BoostLockPopup", "Locked", "Unlocks at level 0"),
        message_popup("NoVideoLayer", "NoVideoPanel", "No video",
                      "No video available right now"),
    ]


def hex_colour(c):
    return "#" + "".join(f"{round(max(0, min(1, v)) * 255):02X}" for v in c)


def thing_layers(thing, sprite):
    """The layers the kitchen draws the thing a store item improves with: a food's look on the
    plate, a side machine's housing with its body, or a stove's own picture. Each layer is
    (sprite, dx, dy in pixels, width, height, colour or None)."""
    sizes = kitchen_art.all_sprites()

    def sized(name, scale):
        w, h = sizes[name]["size"] if name in sizes else (100, 100)
        k = scale if scale else 1
        return w * k, h * k

    look = kitchen_art.PRODUCT_LOOKS.get(thing)
    if look:
        return [(l.sprite, l.dx * 100, l.dy * 100, *sized(l.sprite, l.scale), l.colour)
                for l in look.layers]
    layers = [(sprite, 0, 0, *sized(sprite, 1), None)]
    if thing.endswith("Machine"):
        body = thing[:-len("Machine")] + "MachineOn1"
        layers.append((body, 0, 22, *sized(body, 1), None))
    return layers


def item_picture(name, thing, sprite, pos, size):
    """A store item's picture: its thing's own art scaled into a `size` square at `pos`. The
    first layer is the object the store sets each level's sprite on; the others are its
    children."""
    layers = thing_layers(thing, sprite)
    x0 = min(dx - w / 2 for _, dx, _, w, _, _ in layers)
    x1 = max(dx + w / 2 for _, dx, _, w, _, _ in layers)
    y0 = min(dy - h / 2 for _, _, dy, _, h, _ in layers)
    y1 = max(dy + h / 2 for _, _, dy, _, h, _ in layers)
    k = size / max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    first = layers[0]

    def colour(c):
        return hex_colour(c) if c else WHITE

    kids = [obj(f"Layer{i}", [(dx - first[1]) * k, (dy - first[2]) * k],
                [rect(w * k, h * k), image(sp, colour(c), raycast=False)])
            for i, (sp, dx, dy, w, h, c) in enumerate(layers[1:], start=1)]
    return obj(name, [pos[0] + (first[1] - cx) * k, pos[1] + (first[2] - cy) * k],
               [rect(first[3] * k, first[4] * k), image(first[0], colour(first[5]), raycast=False)],
               children=kids)


# Upgrade store cards: four to a row.
CARD_W, CARD_H, CARD_COLS = 290, 200, 4


def card_place(i):
    col, row = i % CARD_COLS, i // CARD_COLS
    return [-(CARD_COLS - 1) * (CARD_W + 20) / 2 + (CARD_W + 20) * col, 215 - (CARD_H + 16) * row]


def store_popups(out):
    """One store panel per restaurant, with the items of the upgrade store template (as the
    kitchens' generator has just written it into `out`, else the source tree's). Each card
    shows the thing the item improves in its kitchen's own art, its name, level, what an
    upgrade does and the price of the next one on a button."""
    tpl = load_json("templates/UpgradeStore.json", (out, CONTENT))
    stores = []
    item_refs = []
    for k, group in enumerate(tpl["children"]):
        r = RESTAURANTS[k]
        sp = cpath("StoreLayer", f"Store{r.store}")
        refs = []
        cards = []
        for i, it in enumerate(group["children"]):
            f = it["components"][0]["fields"]
            ip = f"{sp}/Items/{it['name']}"
            refs.append(ip + "#StoreItemInfo")
            picture = f["upgrade"][0]["sprite"]
            cards.append(obj(it["name"], card_place(i), [
                rect(CARD_W, CARD_H), image("PopupBackground", "#FFE2B8"),
                comp("Button", onClick=[screen("MoveIn", cpath("StoreItemLayer",
                                                                "StoreItemInfoPopup"))]),
                comp("StoreItemInfo", _StoreItemInfoDisplay=cpath("StoreItemLayer",
                                                                  "StoreItemInfoPopup"),
                     id=f["id"], name=f["name"], type=f["type"], improves=f["improves"],
                     effect=f["effect"], upgrade=f["upgrade"],
                     itemButton=ip, sourceImage=ip + "/Picture", priceGO=ip + "/Price",
                     priceText=ip + "/Price/Text", starsGO=ip + "/Stars", lockGO=ip + "/Lock",
                     levelText=ip + "/Level")],
                children=[
                    item_picture("Picture", f["improves"], picture, [-88, 36], 96),
                    label("Name", f["name"], [55, 66], 170, 48, 28, BROWN),
                    label("Level", "", [55, 22], 170, 36, 22, BROWN),
                    label("Effect", f["effect"], [0, -34], CARD_W - 16, 50, 21, BROWN),
                    obj("Price", [0, -76], [rect(200, 42), image("ButtonGreen", raycast=False)],
                        active=False, children=[
                            icon("Coin", "Coin", [-58, 0], 30),
                            label("Text", "0", [15, 0], 110, 38, 26)]),
                    obj("Stars", [0, -76], [rect(200, 42)], active=False, children=[
                        icon("Star", "Star", [-75, 0], 32),
                        label("Text", "Top level", [15, 0], 150, 38, 24, BROWN)]),
                    obj("Lock", [-88, 36], [rect(112, 112), image("LockShade", WHITE,
                                                                  raycast=False)],
                        children=[icon("Icon", "IconLock", [0, 0], 56)]),
                ]))
        item_refs.append({"StoreItems": refs})
        stores.append(obj(f"Store{r.store}", [0, -20], [
            rect(1300, 820), image("PopupBackground", CREAM), comp("Store", id=r.store)],
            active=False, children=[
                label("Title", f"{r.title} upgrades", [0, 350], 1000, 80, 52, BROWN),
                obj("Items", [0, -20], [rect(1240, 680)], children=cards),
                close_button(sp, [610, 370]),
            ]))
    store_layer = obj("StoreLayer", components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("Image", enabled=False, sprite="DimBackground", color=WHITE)], children=stores)
    return store_layer, item_refs


def store_item_popup():
    p = ("StoreItemLayer", "StoreItemInfoPopup")
    pp = cpath(*p)

    def group(name, caption, y, before, after, arrow, after_go):
        return obj(name, [0, y], [rect(720, 74), comp("GridLayoutGroup", cellSize=[180, 70])],
                   active=False, children=[
            label("Caption", caption, [0, 0], 180, 70, 26, BROWN),
            label(before, "0", [0, 0], 180, 70, 40, BROWN),
            obj(arrow, [0, 0], [rect(180, 70), text("->", 40, BROWN)]),
            obj(after_go, [0, 0], [rect(180, 70)], children=[
                label(after, "0", [0, 0], 180, 70, 40, "#3E8E5A")]),
        ])
    kids = [
        label("Name", "", [0, 270], 560, 64, 48, BROWN, active=False),
        label("Level", "", [0, 222], 560, 36, 26, BROWN, active=False),
        label("Effect", "", [0, 180], 680, 40, 26, BROWN, active=False),
        group("Quantity", "Places", 100, "QtyBefore", "QtyAfter", "ArrowQty", "AfterQty"),
        group("Timer", "Seconds to cook", 20, "TimeBefore", "TimeAfter", "ArrowTimer",
              "AfterTimer"),
        group("Coins", "Coins each", -60, "CoinBefore", "CoinAfter", "ArrowCoin", "AfterCoin"),
        obj("Required", [0, -140], [rect(500, 56)], active=False, children=[
            label("Text", "", [0, 0], 500, 56, 34, "#C0392B")]),
        obj("Unlock", [0, 60], [rect(600, 80)], active=False, children=[
            label("Text", "", [0, 0], 600, 80, 36, BROWN)]),
        button("UpgradeButton", None, [0, -240],
               [call(pp, "UpgradeOnClick", component="StoreItemInfoDisplay")], w=380, h=96,
               children=[label("Label", "Upgrade", [-70, 0], 200, 80, 36),
                         icon("Coin", "Coin", [60, 0], 44),
                         label("Price", "0", [130, 0], 100, 80, 36)]),
        obj("Upgraded", [0, -140], [rect(320, 64), image("ButtonGreen", raycast=False)],
            active=False, children=[icon("Star", "Star", [-120, 0], 44),
                                    label("Text", "Upgraded!", [20, 0], 240, 60, 36)]),
        close_button(pp, [330, 300]),
    ]
    fields = dict(
        name=pp + "/Name", quantityGO=pp + "/Quantity", coinsGO=pp + "/Coins",
        timerGO=pp + "/Timer", qtyBefore=pp + "/Quantity/QtyBefore",
        qtyAfter=pp + "/Quantity/AfterQty/QtyAfter", coinBefore=pp + "/Coins/CoinBefore",
        coinAfter=pp + "/Coins/AfterCoin/CoinAfter", timeBefore=pp + "/Timer/TimeBefore",
        timeAfter=pp + "/Timer/AfterTimer/TimeAfter", requiredText=pp + "/Required/Text",
        upgradeGO=pp + "/UpgradeButton", requiredPanelGO=pp + "/Required",
        arrowQty=pp + "/Quantity/ArrowQty", arrowTimer=pp + "/Timer/ArrowTimer",
        arrowCoin=pp + "/Coins/ArrowCoin", afterQtyGO=pp + "/Quantity/AfterQty",
        afterTimerGO=pp + "/Timer/AfterTimer", afterCoinGO=pp + "/Coins/AfterCoin",
        QtyGLG=pp + "/Quantity", TimerGLG=pp + "/Timer", CoinGLG=pp + "/Coins",
        unlockInfoText=pp + "/Unlock/Text", unlockPanelGO=pp + "/Unlock",
        effectText=pp + "/Effect", levelText=pp + "/Level",
        upgradePriceText=pp + "/UpgradeButton/Price", upgradedGO=pp + "/Upgraded")
    popup = panel("StoreItemInfoPopup", 760, 680, kids)
    popup["components"].append(comp("StoreItemInfoDisplay", **fields))
    return layer("StoreItemLayer", popup)


# ---------------------------------------------------------------------------------------------
# Long-term rewards: the cupcake bakery, the star badges and the achievements panel, from the
# hand-written content/data/map-rewards.json.

REWARDS_FILE = "data/map-rewards.json"
BAKERY = "Bakery"
ACH_POPUP = ("AchievementsLayer", "AchievementsPopup")
ACH_ROW_H = 160
# The badge pictures by star (bronze, silver, golden) and the popup's pins of the same colours.
STAR_SPRITES = ["StarBronze", "StarSilver", "StarGold"]
STAR_PINS = ["Pin1", "Pin2", "Pin3"]
TROPHIES = ["TrophyBronze", "TrophySilver", "TrophyGold"]


def rewards_error(where, message):
    raise SystemExit(f"content/{REWARDS_FILE}: {where}: {message}")


def load_rewards(levels, achievements):
    """The rewards table, checked against the map's `levels` and the shipped achievements
    (content/data/game-data.json) so that the scene is never written from a bad table."""
    r = load_json(REWARDS_FILE)
    details = r.get("bakery", {}).get("details", [])
    if len(details) < 5:
        rewards_error("bakery: field 'details'", f"{len(details)} levels, 5 needed")
    for k, s in enumerate(r.get("stars", [])):
        a, b = s.get("levelNoStart", 0), s.get("levelNoEnd", 0)
        if not 1 <= a <= b <= levels:
            rewards_error(f"star {k + 1}: field 'levelNoEnd'",
                          f"run {a} to {b} is outside the levels 1 to {levels}")
    ids = [a.get("id") for a in r.get("achievements", [])]
    if sorted(ids) != [a["id"] for a in achievements]:
        rewards_error("field 'achievements'", f"ids {ids} are not those of game-data.json")
    for a in r["achievements"]:
        if len(a.get("upgrade", [])) < 3:
            rewards_error(f"achievement {a['id']}: field 'upgrade'", "3 levels needed")
    return r


def star_badges(stars, district, district_path):
    """The badges whose runs start in the district, on the left of its header."""
    header = path(district_path, "Header")
    first, last = district.pins[0]["id"], district.pins[-1]["id"]
    out = []
    for k, s in enumerate(stars):
        if not first <= s["levelNoStart"] <= last:
            continue
        name = f"StarBadge{k + 1}"
        bp = cpath(header, name)
        x = -620 + 90 * len(out)

        def control(part, sprite, method, active=False):
            return obj(part, [0, 0], [rect(80, 80), image(sprite), comp(
                "Button", onClick=[call(bp, method, component="StarInfo")])], active=active)
        out.append(obj(name, [x, 22], [rect(80, 80), comp(
            "StarInfo", levelNeeded=s["levelNeeded"], cardsNeeded=s["cardsNeeded"],
            lockGO=bp + "/Lock", giftGO=bp + "/Gift", starGO=bp + "/Star",
            levelNoStart=s["levelNoStart"], levelNoEnd=s["levelNoEnd"],
            starImg=bp + "/Star#Image", starButton=bp + "/Star#Button")], children=[
            control("Lock", "IconLock", "LockClick"),
            control("Gift", "GiftBoxClosed", "GiftClick"),
            control("Star", "StarNone", "StarBadgeClick"),
            label("Run", f"{s['levelNoStart']}-{s['levelNoEnd']}", [0, -50], 90, 22, 18, WHITE),
        ]))
    return out


def bakery_building(rewards):
    """The bakery in the right column: a site under construction, then the shop with its
    countdown, the collect button of a finished batch and its upgrade sign."""
    b = cpath(BAKERY)
    bk = rewards["bakery"]
    details = [{k: d[k] for k in ("costInGems", "productionTime", "qtyBefore", "qtyAfter")}
               for d in bk["details"]]
    popups = call(CANVAS, "CupCakeCollectClick", b, component="BakeryPopups")
    return obj(BAKERY, [520, 195], [
        rect(230, 200),
        comp("CupCakeInfo", cardsNeeded=bk["cardsNeeded"],
             underConstructionBuilding=b + "/UnderConstruction", building=b + "/Building",
             upgradeSignGO=b + "/Building/UpgradeSign", glowGO=b + "/Glow",
             _CupCakeDetails=details, _CupCakeTimer=b + "#CupCakeTimer"),
        comp("CupCakeTimer", timeText=b + "/Building/Timer/Text", _CupCakeInfo=b + "#CupCakeInfo"),
    ], children=[
        obj("Glow", [0, 0], [rect(280, 250), image("Glow", WHITE, raycast=False)], active=False),
        obj("UnderConstruction", [0, 0], [
            rect(230, 200), image("PopupBackground", "#B8A99A"),
            comp("Button", onClick=[call(b, "OnLockClick", component="CupCakeInfo")])], children=[
            icon("Crane", "IconBuilding", [0, 20], 110),
            label("Title", "Bakery", [0, -70], 220, 44, 30, WHITE),
        ]),
        obj("Building", [0, 0], [
            rect(230, 200), image("PopupBackground", "#F7C6D9"),
            comp("Button", onClick=[call(b, "OnUpgradeClick", component="CupCakeInfo")])],
            active=False, children=[
            icon("Cupcake", "IconCupcake", [0, 30], 100),
            label("Title", "Bakery", [-25, 86], 160, 36, 28, BROWN),
            obj("Timer", [0, -70], [rect(210, 44), image("PatienceBar", "#2A140AB0",
                                                          raycast=False)], children=[
                label("Text", "00h 00m 00s", [0, 0], 200, 40, 26, WHITE)]),
            dict(button("CollectButton", "Collect", [0, -70], [popups], w=200, h=60, size=30),
                 active=False),
            button("UpgradeSign", None, [100, 85],
                   [call(b, "OnUpgradeClick", component="CupCakeInfo")], w=64, h=64,
                   sprite="ButtonGreen", children=[icon("Icon", "IconUpgrade", [0, 0], 44)]),
        ]),
        # What a collected batch gave, for a moment (BakeryPopups).
        obj("Collected", [0, 130], [rect(260, 56), image("ButtonGreen", raycast=False)],
            active=False, children=[label("Text", "", [0, 0], 250, 50, 30)]),
    ])


def bakery_popups():
    lp = cpath("CupCakeLockLayer", "CupCakeLockPopup")
    up = cpath("CupCakeUpgradeLayer", "CupCakeUpgradePopup")
    fields = dict(
        CupCakeLockPop=lp, cupcakeUnlockInfoText=lp + "/Message",
        CupCakeUpgradePop=up, cupcakeCardsInfoText=up + "/Owned",
        cupcakeBeforeQtyText=up + "/Batch/Before", cupcakeAfterQtyText=up + "/Batch/After",
        cupcakeCapacityUpgradeCostText=up + "/BuyButton/Cost", CupcakeCostGO=up + "/BuyButton",
        CupcakeCollectGO=cpath(BAKERY, "Building", "CollectButton"),
        CupCakeUpgradedPanel=up + "/Batch", CupCakeFullUpgradedPanel=up + "/FullyUpgraded",
        cupacakeFullUpgradedText=up + "/FullyUpgraded/Qty",
        CupCakeTimerGO=cpath(BAKERY, "Building", "Timer"),
        CupCakeMaxLimitPop=cpath("CupCakeLimitLayer", "CupCakeLimitPopup"),
        CupCakeConfirmPop=cpath("CupCakeConfirmLayer", "CupCakeConfirmPopup"),
        cupcakeConfirmText=cpath("CupCakeConfirmLayer", "CupCakeConfirmPopup", "Message"),
        OutOfGemsPopup=cpath("OutOfGemsLayer", "OutOfGemsPopup"),
        CupCakeCollectedGO=cpath(BAKERY, "Collected"),
        cupcakeCollectedText=cpath(BAKERY, "Collected", "Text"),
        updateCounters=[screen("UpdateUI")])
    cp = cpath("CupCakeConfirmLayer", "CupCakeConfirmPopup")
    upgrade = layer("CupCakeUpgradeLayer", panel("CupCakeUpgradePopup", 760, 600, [
        label("Title", "Cupcake bakery", [0, 230], 700, 70, 50, BROWN),
        label("Owned", "You own 0/25 cupcakes", [0, 160], 700, 50, 34, BROWN),
        label("Note", "A batch bakes in 4 hours, even while you are away", [0, 105], 700, 40,
              26, BROWN),
        obj("Batch", [0, 10], [rect(700, 110)], children=[
            label("Caption", "Cupcakes a batch", [0, 35], 600, 40, 28, BROWN),
            label("Before", "0", [-120, -25], 160, 70, 56, BROWN),
            label("Arrow", "->", [0, -25], 100, 70, 48, BROWN),
            label("After", "0", [120, -25], 160, 70, 56, "#3E8E5A")]),
        obj("FullyUpgraded", [0, 10], [rect(700, 110)], active=False, children=[
            label("Caption", "Fully upgraded! Cupcakes a batch:", [0, 35], 680, 40, 30, BROWN),
            label("Qty", "0", [0, -25], 200, 70, 56, "#3E8E5A")]),
        button("BuyButton", None, [0, -140],
               [call(CANVAS, "CupCakeUpgradeAsk", cpath(BAKERY), component="BakeryPopups")],
               w=320, h=96, children=[label("Caption", "Upgrade", [-60, 0], 180, 70, 34),
                                      icon("Gem", "Gem", [50, 0], 44),
                                      label("Cost", "0", [110, 0], 90, 70, 34)]),
        close_button(up, [340, 260]),
    ]))
    return fields, [
        message_popup("CupCakeLockLayer", "CupCakeLockPopup", "Bakery under construction",
                      "You have 0/0 cards"),
        upgrade,
        message_popup("CupCakeConfirmLayer", "CupCakeConfirmPopup", "Upgrade the bakery?", "",
                      w=760, h=400, buttons=[
                          button("YesButton", "Upgrade", [-170, -110],
                                 [call(CANVAS, "CupCakeUpgradeConfirmed",
                                       component="BakeryPopups")], w=280, h=90),
                          button("NoButton", "Cancel", [170, -110], [screen("MoveOut", cp)],
                                 w=280, h=90, sprite="ButtonRed")]),
        message_popup("CupCakeLimitLayer", "CupCakeLimitPopup", "Shelves full",
                      "25 cupcakes is all a bakery holds: treat your guests first!"),
    ]


def star_popups():
    lp = cpath("StarLockLayer", "StarLockPopup")
    cp = cpath("StarCardsLayer", "StarCardsPopup")
    sp = cpath("StarLayer", "StarPopup")
    fields = dict(
        StarLockPop=lp, unlockInfoText=lp + "/Message", StarCardsPop=cp,
        cardsInfoText=cp + "/Message", StarPop=sp, starTitleText=sp + "/Title",
        starImg=sp + "/Star#Image", starSpr=STAR_SPRITES, pinImg=sp + "/Pin#Image",
        pinSpr=STAR_PINS, starInfoText=sp + "/Info", levelInfoText=sp + "/Levels",
        goldStarSpr=STAR_SPRITES[2], silverStarSpr=STAR_SPRITES[1],
        bronzeStarSpr=STAR_SPRITES[0])
    star = layer("StarLayer", panel("StarPopup", 700, 520, [
        label("Title", "Next: bronze star", [0, 190], 640, 70, 50, BROWN),
        obj("Star", [-90, 70], [rect(130, 130), image(STAR_SPRITES[0], raycast=False)]),
        obj("Pin", [90, 70], [rect(110, 110), image(STAR_PINS[0], raycast=False)]),
        label("Info", "", [0, -40], 640, 70, 30, BROWN),
        label("Levels", "Completed 0/0", [0, -95], 640, 50, 32, BROWN),
        button("OkButton", "OK", [0, -190], [screen("MoveOut", sp)], w=240, h=90),
    ]))
    return fields, [
        message_popup("StarLockLayer", "StarLockPopup", "Star locked",
                      "Complete level 0 to unlock"),
        message_popup("StarCardsLayer", "StarCardsPopup", "A gift awaits",
                      "You have 0/0 cards"),
        star,
    ]


def achievement_row(a, tagline, k, content_h):
    rp = cpath(*ACH_POPUP, "List", "Content", f"Row{a['id']}")
    stars = []
    for i in range(3):
        stars.append(icon(f"Back{i + 1}", "StarNone", [250 + 60 * i, 20], 50))
        stars.append(icon(f"Star{i + 1}", "Star", [250 + 60 * i, 20], 50, active=False))
    upgrade = [{"target": u["target"], "reward": u["reward"], "rewardType": u["rewardType"]}
               for u in a["upgrade"]]
    return obj(f"Row{a['id']}", [0, content_h / 2 - ACH_ROW_H * k - ACH_ROW_H / 2], [
        rect(1160, 150), image("PopupBackground", "#FFE2B8"),
        comp("AchievementInfo", id=a["id"], trophyGO=rp + "/Trophy",
             stars=[f"{rp}/Star{i + 1}" for i in range(3)], takeRewardGO=rp + "/TakeReward",
             rewardNoteGO=rp + "/RewardNote", rewardNoteText=rp + "/RewardNote/Text",
             trophies=TROPHIES, barFillamountImg=rp + "/Bar/Fill#Image",
             descriptionText=rp + "/Description", descriptionHelper=a["descriptionHelper"],
             targetTxt=rp + "/Bar/Target", upgrade=upgrade)], children=[
        icon("TrophyBack", "IconTrophy", [-510, 0], 110, "#FFFFFF40"),
        icon("Trophy", TROPHIES[0], [-510, 0], 110, active=False),
        label("Title", tagline, [-130, 40], 600, 50, 34, BROWN, "MiddleLeft"),
        label("Description", a["description"], [-130, -2], 600, 40, 26, BROWN, "MiddleLeft"),
        obj("Bar", [-130, -45], [rect(600, 30), image("PatienceBar", "#2A140A60", raycast=False)],
            children=[
            obj("Fill", [0, 0], [rect(600, 30), image("White", "#5DBB4A", raycast=False,
                                                      type="Filled", fillMethod="Horizontal",
                                                      fillAmount=0)]),
            label("Target", "0/0", [0, 0], 600, 30, 24, DARK)]),
        *stars,
        button("TakeReward", "Take reward", [460, -40],
               [call(rp, "ClaimReward", component="AchievementInfo")], w=200, h=64, size=26),
        obj("RewardNote", [460, -40], [rect(200, 64), image("ButtonGreen", raycast=False)],
            active=False, children=[label("Text", "", [0, 0], 190, 56, 28)]),
    ])


def achievements_panel(rewards, taglines):
    achievements = sorted(rewards["achievements"], key=lambda a: a["id"])
    content_h = ACH_ROW_H * len(achievements)
    rows = [achievement_row(a, taglines[a["id"]], k, content_h)
            for k, a in enumerate(achievements)]
    for r in rows:
        for child in r["children"]:
            if child["name"] == "TakeReward":
                child["active"] = False  # the take-reward control waits for a level
    lst = cpath(*ACH_POPUP, "List")
    return layer(ACH_POPUP[0], panel(ACH_POPUP[1], 1300, 880, [
        label("Title", "Trophies", [0, 380], 900, 80, 56, BROWN),
        obj("List", [0, -40], [
            rect(1200, 740), image("White", "#FFF4E4"), comp("RectMask2D"),
            comp("ScrollRect", content=lst + "/Content", horizontal=False, vertical=True,
                 scrollSensitivity=80)],
            # The list opens at its top row.
            children=[obj("Content", [0, (740 - content_h) / 2], [rect(1200, content_h)],
                          children=rows)]),
        close_button(cpath(*ACH_POPUP), [610, 400]),
    ]))


def achievements_button():
    return button("AchievementsButton", None, [820, 195],
                  [screen("MoveIn", cpath(*ACH_POPUP))], w=200, h=200, sprite="PopupBackground",
                  children=[icon("Icon", "IconTrophy", [0, 20], 120),
                            label("Caption", "Trophies", [0, -70], 190, 40, 30, BROWN)])


def reward_parts(levels):
    """The map's reward objects: what the canvas holds (building, button, popups) and the two
    popup components of the canvas."""
    data = load_json("data/game-data.json")
    achievements = data["_Achievement"]
    rewards = load_rewards(levels, achievements)
    taglines = {a["id"]: a["tagline"] for a in achievements}
    bakery_fields, bakery_layers = bakery_popups()
    star_fields, star_layers = star_popups()
    components = [comp("BakeryPopups", **bakery_fields), comp("StarPopups", **star_fields)]
    buildings = [bakery_building(rewards), achievements_button()]
    popups = bakery_layers + star_layers + [achievements_panel(rewards, taglines)]
    return rewards, components, buildings, popups


def first_time_overlay():
    return [
        obj("FirstTime", components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
            image("DimBackground")], active=False, children=[
            obj("Welcome", [0, 0], [rect(820, 460), image("PopupBackground", CREAM)], children=[
                obj("ChefIcon", [0, 120], [rect(140, 140), image("ChefHappy1", raycast=False)]),
                label("Title", "Welcome to your first kitchen!", [0, 20], 760, 70, 44, BROWN),
                label("Message", "Customers are hungry: let's cook some donuts", [0, -40], 760,
                      50, 30, BROWN),
                button("StartButton", "Start cooking", [0, -150],
                       [screen("LoadLevel1ForFirstTime")], w=380, h=100),
            ])]),
    ]


def tutorial_shade():
    """The first lesson's shade over the map while level 2's popup shows its Play ring: under
    the popup's layer, so the popup it points at is drawn bright above it."""
    return obj("TutorialShade", components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        image("PopupTransparent", raycast=False)], active=False)


def menu_button():
    """Back to the main menu (tools/menu/make_menu.py), through the loading screen, between the
    carousel's arrows."""
    return button("MenuButton", None, [680, -430],
                  [call("LoadingScreen", "ChangeSceneToScene", "MainMenu",
                        component="ChangeScene")], w=150, h=90,
                  children=[icon("Icon", "IconHome", [0, 0], 64)])


# ---------------------------------------------------------------------------------------------
# Settings, support and help: the settings popup with its two tabs (the volumes and the
# fullscreen switch; feedback and links) and the help pages on stations, boosts and rewards.

CLAY = "#8A3B12"       # the text of the tab being shown
TAB_DARK = "#5A3A22"   # the face of the tab not shown
SETTINGS = ("SettingsLayer", "SettingsPopup")


def icon_button(name, caption, pos, calls, sprite, w, h, size=34):
    """A button with its picture on the left and its caption beside it, neither over the
    other."""
    side = h - 34
    kids = [icon("Icon", sprite, [-w / 2 + 20 + side / 2, 0], side),
            label("Label", caption, [side / 2 + 10, 0], w - side - 60, h - 10, size)]
    return obj(name, pos, [rect(w, h), image("ButtonGreen"), comp("Button", onClick=calls)],
               children=kids)


def settings_button():
    return button("SettingsButton", None, [900, 390],
                  [call(CANVAS, "ShowSettingTab"), screen("MoveIn", cpath(*SETTINGS))],
                  w=86, h=76, children=[icon("Icon", "IconSettings", [0, 0], 56)])


def tab(name, caption, x, shown):
    """A tab of the popup: the chosen one is filled dark with white letters, the other light
    with clay ones, as a row of tabs reads everywhere."""
    p = cpath(*SETTINGS, "Tabs", name)
    return obj(name, [x, 0], [rect(320, 80), image("PopupBackground", CREAM),
                              comp("Button", interactable=not shown,
                                   onClick=[screen("OnSettingPopTabClicked")])],
               children=[
                   obj("Dark", [0, 0], [rect(320, 80), image("PopupBackground", TAB_DARK,
                                                              raycast=False)], active=shown),
                   label("Label", caption, [0, 0], 300, 70, 34, WHITE if shown else CLAY),
               ]), p


def volume_row(name, caption, sprite, y, kind, method):
    p = cpath(*SETTINGS, "SettingPanel", name)
    s = p + "/Slider"
    return obj(name, [0, y], [rect(900, 90)], children=[
        icon("Icon", sprite, [-390, 0], 64),
        label("Label", caption, [-215, 0], 260, 60, 32, BROWN, align="MiddleLeft"),
        obj("Slider", [170, 0], [
            rect(420, 36), image("SliderTrack", "#D9C2A7"),
            comp("Slider", value=1, fillRect=s + "/Fill#RectTransform",
                 handleRect=s + "/Knob#RectTransform",
                 onValueChanged=[call(s, method, component="VolumeController")]),
            comp("VolumeController", bgmVal=0.22, soundType=kind, slider=s)], children=[
            obj("Fill", components=[
                comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                image("SliderTrack", "#3E8E5A", raycast=False)]),
            obj("Knob", components=[
                comp("RectTransform", anchorMin=[1, 0], anchorMax=[1, 1], sizeDelta=[56, 20]),
                image("SliderKnob", "#FFFFFF", raycast=False)]),
        ]),
    ])


TOGGLE = 76  # a settings switch's side


def toggle_row(name, caption, sprite, y, toggle_components):
    """A row of the settings tab: a picture, a caption and a switch."""
    p = cpath(*SETTINGS, "SettingPanel", name)
    return obj(name, [0, y], [rect(900, 90)], children=[
        icon("Icon", sprite, [-390, 0], 64),
        label("Label", caption, [-215, 0], 260, 60, 32, BROWN, align="MiddleLeft"),
        # Smaller than the 90 between rows, so a switch stays in its own row.
        obj("Toggle", [170, 0], [
            rect(TOGGLE, TOGGLE), image("SwitchOff", WHITE),
            comp("Toggle", isOn=False, graphic=p + "/Toggle/On#Image",
                 **toggle_components.get("Toggle", {})),
            *toggle_components.get("more", [])], children=[
            icon("On", "SwitchOn", [0, 0], TOGGLE)]),
    ])


def setting_panel():
    return obj("SettingPanel", [0, -40], [rect(1000, 560)], children=[
        volume_row("Music", "Music", "IconMusic", 200, "BGMusic", "OnMusicVolumeChange"),
        volume_row("Effects", "Sound effects", "IconSound", 110, "SoundEffects",
                   "OnEffectsVolumeChange"),
        toggle_row("Fullscreen", "Full screen", "IconScreen", 20,
                   {"Toggle": dict(onValueChanged=[screen("FullscreenToggled")])}),
        # Only the videos the player asks for stay; and whether play statistics may leave the
        # machine (off until the player turns it on).
        toggle_row("FewerAds", "Fewer ads", "IconVideo", -70, {"more": [comp("AdsOffToggle")]}),
        toggle_row("ShareData", "Share play data", "IconPrivacy", -160,
                   {"more": [comp("AnalyticsOptInToggle")]}),
        icon_button("HelpButton", "How to play", [-230, -245], [screen("HelpClicked")],
                    "IconHelp", 420, 90),
        icon_button("AccessibilityButton", "Accessibility", [230, -245],
                    [call(cpath(*SETTINGS, "AccessibilityPanel"), "Open",
                          component="AccessibilityPanel")], "IconSettings", 420, 90),
    ])


def support_panel():
    p = cpath(*SETTINGS, "SupportPanel")
    panel_ = obj("SupportPanel", [0, -40], [rect(1000, 560)], active=False, children=[
        label("Caption", "Tell us what you think", [0, 225], 900, 56, 36, BROWN),
        label("SubjectLabel", "About", [-330, 160], 160, 56, 30, BROWN, align="MiddleLeft"),
        obj("Subject", [40, 160], [
            rect(520, 64), image("PopupBackground", WHITE),
            # Not tapped itself (its list is not drawn): the ">" button steps the subject.
            comp("Dropdown", interactable=False, disabledColor=WHITE,
                 captionText=p + "/Subject/Caption",
                 options=[{"text": t} for t in FEEDBACK_SUBJECTS],
                 onValueChanged=[call(p, "DropDownValueChanged", component="FeedbackForm")])],
            children=[label("Caption", FEEDBACK_SUBJECTS[0], [0, 0], 500, 56, 30, BROWN)]),
        button("NextSubject", ">", [370, 160], [screen("NextFeedbackSubject")], w=90, h=64),
        obj("Feedback", [0, 60], [
            rect(860, 110), image("PopupBackground", WHITE),
            comp("InputField", characterLimit=400, textComponent=p + "/Feedback/Text",
                 onValueChanged=[screen("FeedbackTextChanged")])],
            children=[label("Text", "", [0, 0], 820, 90, 28, BROWN, align="UpperLeft"),
                      label("Hint", "Tap here and type", [0, 0], 820, 90, 28, "#6B5444",
                            align="MiddleCenter")]),
        icon_button("SendButton", "Send by mail", [0, -55],
                    [call(p, "SendEmail", component="FeedbackForm")], "IconMail", 420, 90),
        icon_button("RateButton", "Rate us", [-300, -175], [screen("RateClicked")],
                    "IconThumbsUp", 290, 90, 32),
        icon_button("MoreButton", "More games", [0, -175], [screen("MoreGamesClicked")],
                    "IconGames", 290, 90, 30),
        icon_button("PrivacyButton", "Privacy", [300, -175], [screen("PrivacyClicked")],
                    "IconPrivacy", 290, 90, 32),
    ])
    panel_["components"].append(comp("FeedbackForm", feedbackDropdown=p + "/Subject",
                                     feedbackInput=p + "/Feedback"))
    return panel_


# What a player may write about (the mail's subject).
FEEDBACK_SUBJECTS = ["An idea for the game", "Something went wrong", "Just saying thanks"]


class HelpRow(NamedTuple):
    sprite: str
    title: str
    text: str


# What each help page explains, with the game's own pictures (content/sprites.json and the
# kitchens' sprites).
HELP_PAGES = [
    ("Stoves", "DonutFried", "Stoves and ovens", [
        HelpRow("DonutFried", "Fryer, grills, griddle, pans",
                "Tap a crate of raw food to cook it. Take it when the ring is full."),
        HelpRow("PattyBurnt", "Burning", "Left too long it burns: tap it to throw it away."),
        HelpRow("PotatoBaked", "Ovens", "Baked potatoes take longer: start them early."),
    ]),
    ("Plates", "Burger", "Crates, plates and the bin", [
        HelpRow("GlazeTop", "Topping crates", "Tap a topping to put it on the dish on a plate."),
        HelpRow("Plate", "Plates", "Tap a finished plate to serve the first guest who wants it."),
        HelpRow("TrashCan", "Throwing food away", "Double-tap a plate to throw its food away,"),
        HelpRow("TrashLidOpen", "Or the bin", "or tap the plate, then the bin by the plates."),
    ]),
    ("Drinks", "Coffee", "Drinks and sides", [
        HelpRow("Coffee", "Drink machines", "Coffee, soda, juice and wine pour by themselves."),
        HelpRow("Fries", "The fryer", "Tap the fries fryer, then send the fries to a plate."),
        HelpRow("IconClock", "Upgrades", "Upgrade machines to fill more cups, faster."),
    ]),
    ("Guests", "Heart", "Guests", [
        HelpRow("Bubble", "Orders", "A seated guest shows what to serve in a bubble."),
        HelpRow("PatienceBack", "Patience", "Serve before the bar runs out or the guest leaves."),
        HelpRow("Heart", "Likes and tips", "Quick service earns tips, likes and combos."),
    ]),
    ("Boosts", "IconInstaCook", "Boosts before a shift", [
        HelpRow("IconPriceDoubler", "Price doubler", "Every dish pays twice its price."),
        HelpRow("IconInstaCook", "Insta-cook", "Food cooks the moment it goes on."),
        HelpRow("IconBurnProofer", "Burn-proofer", "Nothing burns during the shift."),
        HelpRow("IconWaiter", "Waiter", "A finished plate goes out by itself."),
        HelpRow("IconEasyCombo", "Easy combo", "Twice as long to keep a combo going."),
    ]),
    ("ShiftBoosts", "IconDazzler", "Boosts during a shift", [
        HelpRow("IconCustomers", "3 more guests", "Three more guests when you fall short."),
        HelpRow("IconAddTime", "30 more seconds", "Thirty seconds more on the clock."),
        HelpRow("IconDazzler", "Dazzler", "Guests wait without losing patience for a while."),
        HelpRow("IconSecondChance", "Second chance", "Play a lost shift once more."),
        HelpRow("IconCupcake", "Cupcakes", "A cupcake makes a waiting guest patient again."),
    ]),
    ("Rewards", "Star", "Rewards", [
        HelpRow("Coin", "Coins", "Earned in every shift; spend them on upgrades."),
        HelpRow("Gem", "Gems", "Won with shifts; buy boosts and energy."),
        HelpRow("IconEnergy", "Energy", "Each shift costs energy; it comes back with time."),
        HelpRow("IconCard", "Comment cards", "Win them on levels to open new restaurants."),
        HelpRow("StarGold", "Star badges", "Finish every level of a restaurant for a star."),
        HelpRow("IconTrophy", "Trophies", "Reach a trophy's goal, then take its reward."),
    ]),
]


def help_panel():
    """The list of help topics; each opens its page over the popup."""
    items = []
    for i, (name, sprite, title, _) in enumerate(HELP_PAGES):
        col, row = i % 4, i // 4
        items.append(button(f"{name}Item", None, [-345 + 230 * col, 110 - 220 * row],
                            [screen("OnHelpItemClicked",
                                    cpath(*SETTINGS, "HelpDescriptionPanel", name))],
                            w=210, h=200, sprite="PopupBackground", children=[
            icon("Icon", sprite, [0, 35], 90),
            label("Label", title, [0, -55], 200, 80, 24, BROWN)]))
        items[-1]["components"][1]["fields"]["color"] = "#FFE2B8"
    return obj("HelpPanel", [0, -40], [rect(1000, 560)], active=False, children=[
        label("Caption", "How to play", [0, 250], 900, 56, 40, BROWN),
        *items,
        button("BackButton", "Back", [345, -225], [screen("ShowSettingTab")], w=210, h=84),
    ])


def help_pages():
    pages = []
    for name, _, title, rows in HELP_PAGES:
        kids = [label("Title", title, [0, 280], 900, 70, 44, BROWN)]
        step = 560 / max(len(rows), 3)
        for i, r in enumerate(rows):
            y = 180 - step * i
            kids.append(obj(f"Row{i + 1}", [0, y], [rect(940, step - 10)], children=[
                icon("Picture", r.sprite, [-400, 0], min(84, step - 20)),
                label("Name", r.title, [60, 22], 760, 40, 30, BROWN, align="MiddleLeft"),
                label("Text", r.text, [60, -20], 760, 40, 24, "#4A3020", align="MiddleLeft"),
            ]))
        pages.append(obj(name, [0, 0], [rect(1000, 700)], active=False, children=kids))
    d = cpath(*SETTINGS, "HelpDescriptionPanel")
    return obj("HelpDescriptionPanel", [0, 0], [rect(1100, 780), image("PopupBackground", CREAM)],
               active=False, children=pages + [
                   button("CloseButton", None, [520, 360], [screen("OnCloseHelpClicked")], w=76,
                          h=76, sprite="ButtonRed",
                          children=[label("X", "X", [0, 0], 60, 60, 40)])]), d


def settings_popup():
    """The settings popup and the controller fields that drive its tabs and help pages."""
    sp = cpath(*SETTINGS)
    setting_tab, setting_tab_path = tab("SettingTab", "Settings", -170, True)
    support_tab, support_tab_path = tab("SupportTab", "Support", 170, False)
    description, description_path = help_pages()
    popup = panel("SettingsPopup", 1100, 780, [
        obj("Tabs", [0, 330], [rect(700, 80)], children=[support_tab, setting_tab]),
        obj("SettingPanelImage", [0, -40], [rect(1040, 600), image("PopupBackground",
                                                                    "#FBE9D2")]),
        obj("SupportPanelImage", [0, -40], [rect(1040, 600), image("PopupBackground",
                                                                    "#F6E3CF")], active=False),
        setting_panel(), support_panel(), help_panel(), close_button(sp, [520, 360]),
        # Palette, text size and motion: a page of its own in the place of the settings page,
        # opened by its button, covering the whole page so nothing of the settings shows half.
        template_ref("AccessibilityPanel", name="AccessibilityPanel",
                     overrides={"AccessibilityPanel#AccessibilityPanel": {"startHidden": True},
                                "AccessibilityPanel#RectTransform": {
                                    "sizeDelta": [1040, 600], "anchoredPosition": [0, -40]}}),
        # An open help page covers the rest of the popup, its close button included.
        description,
    ])
    fields = dict(
        SettingPanel=sp + "/SettingPanel", SupportPanel=sp + "/SupportPanel",
        SettingPanelImage=sp + "/SettingPanelImage", SupportPanelImage=sp + "/SupportPanelImage",
        settingButton=setting_tab_path, supportButton=support_tab_path,
        settingBtnImage=setting_tab_path + "/Dark", supportBtnImage=support_tab_path + "/Dark",
        settingBtnText=setting_tab_path + "/Label", supportBtnText=support_tab_path + "/Label",
        settingTagTransform=setting_tab_path, supportTagTransform=support_tab_path,
        HelpPanel=sp + "/HelpPanel", White_Color=WHITE, Clay_Color=CLAY,
        HelpDescriptionPanel=description_path,
        HelpItemPanels=[description_path + "/" + name for name, *_ in HELP_PAGES],
        fullscreenToggle=sp + "/SettingPanel/Fullscreen/Toggle",
        feedbackInput=sp + "/SupportPanel/Feedback",
        feedbackSubjects=sp + "/SupportPanel/Subject",
        feedbackHint=sp + "/SupportPanel/Feedback/Hint",
    )
    return layer("SettingsLayer", popup), fields


def canvas(pins, out):
    rewards, reward_components, reward_buildings, reward_popups = reward_parts(len(pins))
    view, pin_paths, ds = map_view(pins, rewards["stars"])
    cui, restaurants_layer = carousel_ui(ds)
    store_layer, item_refs = store_popups(out)
    tp = ("TargetLayer", "TargetPopup")
    tpp = ("TargetLayer", "TargetPopup", "TargetPanel")
    ui = dict(
        TotalCoins=cpath("TopBar", "Coins", "Qty"),
        TotalGems=cpath("TopBar", "Gems", "Qty"),
        cupcakeQtyText=cpath("TopBar", "Cupcakes", "Qty"),
        noRewardedVideoAvailablePanel=cpath("NoVideoLayer", "NoVideoPanel"),
        energyController=cpath("TopBar", "Energy"),
        OutOfEnergyPopup=cpath("OutOfEnergyLayer", "OutOfEnergyPopup"),
        TargetPopupGO=cpath(*tp),
        TargetPanelGO=cpath(*tpp),
        FindAJobPanelGO=cpath(*tp, "FindAJobPanel"),
        levelNoText=cpath(*tp, "LevelNo"),
        targetText=cpath(*tpp, "Target"),
        dontBurnConstraint=cpath(*tpp, "Constraints", "DontBurn"),
        dontLoosecustConstraint=cpath(*tpp, "Constraints", "DontLoseCustomer"),
        dontTrashConstraint=cpath(*tpp, "Constraints", "DontTrash"),
        timerConstraint=cpath(*tpp, "Constraints", "Timer"),
        timerConstraintText=cpath(*tpp, "Constraints", "Timer", "Duration"),
        goalHintText=cpath(*tpp, "GoalHint"),
        Dishes=[cpath(*tpp, "Dishes", f"Dish{t}") for t in range(3)],
        targetTypeImage=cpath(*tpp, "TargetType"),
        lastLevelFailedHelp=cpath(*tp, "FailHint"),
        pinSprites=PIN_SPRITES,
        levelsPins=[cpath(p) for p in pin_paths],
        donutRestaurant=cpath("MapView", "MapContent", "District1"),
    )
    for _, _, f in TOP_COUNTS:
        name = [n for n, _, ff in TOP_COUNTS if ff == f][0]
        ui[f] = cpath("TopBar", name, "Qty")
    shop = dict(
        BoostPanelGO=cpath("BoostShopLayer", "BoostShopPopup", "BoostPanel"),
        boostPanelImg=cpath("BoostShopLayer", "BoostShopPopup", "Tabs", "BoostTab", "Selected"),
        boostBtnImg=cpath("BoostShopLayer", "BoostShopPopup", "Tabs", "BoostTab"),
        boostSectionButton=cpath("BoostShopLayer", "BoostShopPopup", "Tabs", "BoostTab"),
        shopBoostUnlockInfoText=cpath("ShopUnlockLayer", "ShopUnlockPopup", "Message"),
        ShopUnlockBoostPop=cpath("ShopUnlockLayer", "ShopUnlockPopup"),
        ShopBoostPurchaseConfirmationPop=cpath("ShopConfirmLayer", "ShopConfirmPopup"),
        OutOfGemsPopup=cpath("OutOfGemsLayer", "OutOfGemsPopup"),
        BoostLockPopup=cpath("BoostLockLayer", "BoostLockPopup"),
        boostLockInfoText=cpath("BoostLockLayer", "BoostLockPopup", "Message"),
        confirmTitleText=cpath("ShopConfirmLayer", "ShopConfirmPopup", "Title"),
        confirmPriceText=cpath("ShopConfirmLayer", "ShopConfirmPopup", "Price"),
        updateCounters=[screen("UpdateUI")],
    )
    settings_layer, settings_fields = settings_popup()
    ui.update(settings_fields)
    return obj(CANVAS, components=[
        comp("Canvas"),
        comp("RectTransform"),
        comp("UIHandlerSelection", **ui),
        comp("BoostShop", **shop),
        *reward_components,
        comp("PopupAnimation"),
        comp("StoreManager", StoreItemm=item_refs),
    ], children=[
        view, top_bar(), cui, menu_button(), settings_button(), *reward_buildings, restaurants_layer,
        tutorial_shade(), target_popup(),
        out_of_energy_popup(),
        refill_popup(), find_cards_popup(), locked_store_popup(), shop_popup(),
        *shop_small_popups(), store_layer, store_item_popup(), *reward_popups,
        settings_layer, *first_time_overlay(),
    ])


# ---------------------------------------------------------------------------------------------
# Lessons: the map's tutorials (tools/content/tutorial_json.py builds them)
# ---------------------------------------------------------------------------------------------
def ui_spot(path, at, text, **extra):
    """A part highlighting a control of the screen at reference canvas point `at`."""
    return tut.Part(text, spot=path, at=at, ui=True, freeze=False, **extra)


def store_parts(out):
    """Level 4: the upgrade store opens, and the first upgrade is bought."""
    tpl = load_json("templates/UpgradeStore.json", (out, CONTENT))
    first = tpl["children"][0]["children"][0]["name"]
    tpp = ("TargetLayer", "TargetPopup", "TargetPanel")
    return [
        ui_spot(cpath(*tpp, "UpgradeButton"), (-200, -275),
                "Your coins buy upgrades!\nTap Upgrades to open the store."),
        ui_spot(cpath("StoreLayer", "Store1", "Items", first),
                (card_place(0)[0], card_place(0)[1] - 40),
                "Tap the fryer to see\nwhat its upgrade gives.", side="right"),
        # The popup grows in: its Upgrade button is highlighted once it stands still.
        tut.Part("Faster frying, more fryers,\nhigher prices: each upgrade\nhelps your shifts.",
                 wait=1.5, freeze=False, mark=True),
        # Should the coins not reach, the step moves on by itself after a while.
        ui_spot(cpath("StoreItemLayer", "StoreItemInfoPopup", "UpgradeButton"), (0, -240),
                "Tap Upgrade to buy it!", wait=12),
    ]


def boost_parts():
    """Level 7: boosts, bought in the shop and switched on before a shift."""
    return [
        ui_spot(cpath("TopBar", "ShopButton"), (900, 490),
                "Boosts give your shifts a head\nstart: buy them here with gems.", wait=4,
                side="left"),
        tut.Part("Switch a boost on in a level's\npopup before you tap Play.", wait=4,
                 freeze=False),
    ]


def energy_parts():
    """Level 10: energy, spent by lost shifts and refilled over time."""
    return [
        ui_spot(cpath("TopBar", "Energy"), (-360, 490),
                "A lost shift costs energy.\nIt refills by itself over time.", wait=5),
        ui_spot(cpath("TopBar", "Gems"), (-610, 490),
                "When energy runs out, refill\nit with gems or watch a video.", wait=4),
    ]


def map_tutorials(out):
    """The map's tutorial canvas: the store lesson at level 4, boosts at 7 and energy at 10;
    it also holds the first-time welcome and the highlight of level 2's Play."""
    tpp = ("TargetLayer", "TargetPopup", "TargetPanel")
    lessons = [
        ("The upgrade store", "StoreUpgradeTutorial", "StoreUpgradeTutorialDone",
         store_parts(out)),
        ("Boosts", "PlayLevelTutorial", "BoostTutorialDone", boost_parts()),
        ("Energy", "PlayLevelTutorial", "ShopTutorialDone", energy_parts()),
    ]
    sequences = [tut.sequence(i, d, tag, key, parts)
                 for i, (d, tag, key, parts) in enumerate(lessons)]
    first_time = dict(tutorial1Object=cpath("FirstTime"),
                      transparencyWithSuraakhTut1=cpath("TutorialShade"),
                      playButtonCircle=cpath(*tpp, "PlayButton", "Highlight"))
    return tut.tutorial_canvas(sequences, first_time=first_time)


def donut_store_lock(scene):
    """The first restaurant has no construction to finish: its NewCategoryUnlock only opens
    the locked-store popup before level 4."""
    c = scene["objects"]
    cv = [o for o in c if o.get("name") == CANVAS][0]
    view = cv["children"][0]
    district1 = view["children"][0]["children"][0]
    district1.setdefault("components", []).append(comp(
        "NewCategoryUnlock", cardsNeed=0, FindCardsPopup=cpath("LockedStoreLayer",
                                                              "LockedStorePopup")))


def scene(out):
    pins = load_json("levels/level-pins.json")["levels"]
    stage, world_objs = carousel_stage()
    s = {"objects": [
        obj("Main Camera", [0, 0, -10], [comp("Camera", orthographicSize=5.4,
                                              backgroundColor="#CFE8C4")]),
        obj("LevelManager", components=[comp("LevelManager")]),
        obj("CustomerOrderData", components=[comp("CustomerOrderData")]),
        # The player is in the game: no launch app-open ad from here on (kept for the run).
        obj("GameBeginController", components=[comp("GameBeginController")]),
        template_ref("SoundController", name="SoundController"),
        obj("SelectionManager", components=[comp("SelectionManager", mainCamera="Main Camera",
                                                 pin=None)]),
        stage, *world_objs,
        canvas(pins, out),
        # The loading screen (templates/LoadingScreen.json): Play leaves through it, with the
        # picture of the restaurant being opened.
        template_ref("LoadingScreen"),
        map_tutorials(out),
    ]}
    donut_store_lock(s)
    return s


def main():
    out = output_folder(__doc__.splitlines()[0])
    write_json(out, "scenes/SelectionScreen.json", TOOL, scene(out))
    map_svg.write(out)
    for name, a in map_animators().items():
        write_json(out, f"animators/{name}.json", TOOL, a)


if __name__ == "__main__":
    main()
