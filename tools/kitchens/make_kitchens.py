#!/usr/bin/env python3
"""Writes the designer data of the four kitchens from the recipe tables below.

Outputs (under content/): the kitchen scenes scenes/DonutGP.json, BurgerGP.json, BreakfastGP.json
and SteakGP.json; the item, plate, order-icon and customer templates in templates/; the upgrade
store of all four restaurants (templates/UpgradeStore.json); and the customers' orders of every
level (data/customer-orders.json).

The JSON files are what the game reads; this script is how the designers keep them consistent.
Run it from the repository root: python3 tools/kitchens/make_kitchens.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kitchen_art as art  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scene_json import comp, obj  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")

# Colours of the recipes' items (the pictures are in kitchen_art.py).
C = {
    "dough": [0.93, 0.8, 0.55, 1], "donut": [0.85, 0.6, 0.3, 1], "glaze": [0.98, 0.7, 0.85, 1],
    "sprinkle": [0.6, 0.85, 0.95, 1], "cream": [1, 0.98, 0.9, 1], "choco": [0.45, 0.27, 0.15, 1],
    "coffee": [0.35, 0.2, 0.1, 1], "cup": [0.95, 0.95, 0.95, 1], "bun": [0.9, 0.7, 0.4, 1],
    "patty_raw": [0.85, 0.4, 0.4, 1], "patty": [0.5, 0.3, 0.2, 1], "cheese": [1, 0.85, 0.2, 1],
    "lettuce": [0.4, 0.8, 0.3, 1], "fries": [1, 0.85, 0.35, 1], "soda": [0.6, 0.1, 0.1, 1],
    "batter": [0.98, 0.92, 0.7, 1], "pancake": [0.9, 0.7, 0.4, 1], "syrup": [0.7, 0.4, 0.1, 1],
    "butter": [1, 0.95, 0.6, 1], "egg": [1, 1, 0.9, 1], "bacon_raw": [0.95, 0.6, 0.6, 1],
    "bacon": [0.7, 0.3, 0.2, 1], "toast": [0.85, 0.65, 0.35, 1], "juice": [1, 0.6, 0.1, 1],
    "steak_raw": [0.8, 0.25, 0.25, 1], "steak": [0.45, 0.2, 0.12, 1], "pepper": [0.2, 0.2, 0.2, 1],
    "potato_raw": [0.8, 0.7, 0.5, 1], "potato": [0.9, 0.75, 0.45, 1], "gravy": [0.4, 0.25, 0.1, 1],
    "mushroom_raw": [0.85, 0.8, 0.75, 1], "mushroom": [0.55, 0.45, 0.35, 1],
    "wine": [0.5, 0.05, 0.15, 1], "glass": [0.85, 0.9, 0.95, 1], "plate": [1, 1, 1, 1],
    "stove": [0.3, 0.3, 0.32, 1], "bin": [0.6, 0.45, 0.3, 1], "counter": [0.75, 0.6, 0.45, 1],
}

# ---------------------------------------------------------------------------------------------
# Recipes. A kitchen has stoves (raw item -> cooked product on a plate), bins (uncooked items put
# straight on plates), one tray of plates, and side machines. Every placed product carries an
# UpgradeCoins of a Coins item (or of its station) of the kitchen's store.
#
# stove: (name, store item, raw item, plate name needed, core?, product, factoryId, dish code,
#         coins item, colour raw, colour cooked)
# bin:   (name, plate name needed, core?, product ing_name, factoryId, dish code, coins item,
#         colour)
# side:  (name, kind, store item, product ing_name, factoryId, dish code, container?, served by,
#         colour) -- served by "plate" (TapSideOrderIngredient onto plates needing `onto`) or
#         "direct" (a MultipleOrderServe over its holders)
# ---------------------------------------------------------------------------------------------
KITCHENS = [
    {
        "scene": "DonutGP", "store": 1, "defCumID": 109,
        "stoves": [("Fryer", 1, "Donut", "empty", True, "DonutRing", 1, 101, 9, "dough", "donut")],
        "bins": [
            ("Glaze", "Donut", False, "Glazed", 2, 102, 2, "glaze"),
            ("Sprinkles", "Glazed", False, "Sprinkled", 3, 103, 3, "sprinkle"),
            ("Cream", "Donut", False, "Cream", 4, 104, 4, "cream"),
            ("Chocolate", "Cream", False, "Choco", 5, 105, 4, "choco"),
        ],
        "sides": [("Coffee", "auto", 5, "Coffee", 20, 201, True, "direct", None, "coffee")],
        "dishes": [102, 103, 104, 105, 201],
        "flag": "DonutResturent",
    },
    {
        "scene": "BurgerGP", "store": 2, "defCumID": 309,
        "stoves": [("Grill", 1, "Patty", "Bun", False, "CookedPatty", 2, 301, 3, "patty_raw",
                    "patty")],
        "bins": [
            ("Buns", "empty", True, "Bun", 1, 300, 2, "bun"),
            ("CheeseSlices", "Patty", False, "Cheese", 3, 302, 4, "cheese"),
            ("LettuceLeaves", "Cheese", False, "Lettuce", 4, 303, 5, "lettuce"),
        ],
        "sides": [
            ("Fries", "tap", 8, "Fries", 6, 304, False, "plate", "Patty", "fries"),
            ("Soda", "auto", 9, "Soda", 21, 401, True, "direct", None, "soda"),
        ],
        "dishes": [301, 302, 303, 304, 401],
        "flag": "StakeResturent",
    },
    {
        "scene": "BreakfastGP", "store": 3, "defCumID": 509,
        "stoves": [
            ("Griddle", 1, "Pancakes", "empty", True, "PancakeStack", 1, 501, 4, "batter",
             "pancake"),
            ("EggPan", 2, "Egg", "empty", True, "FriedEgg", 5, 511, 2, "egg", "egg"),
            ("BaconSkillet", 6, "Bacon", "Egg", False, "CrispBacon", 6, 512, 6, "bacon_raw",
             "bacon"),
        ],
        "bins": [
            ("Syrup", "Pancakes", False, "Syrup", 2, 502, 12, "syrup"),
            ("Butter", "Syrup", False, "Butter", 3, 503, 13, "butter"),
            ("Toast", "Bacon", False, "Toast", 7, 513, 5, "toast"),
        ],
        "sides": [("Juice", "tap", 9, "Juice", 22, 601, True, "direct", None, "juice")],
        "dishes": [502, 503, 512, 513, 601],
        "flag": "DonutResturent",
    },
    {
        "scene": "SteakGP", "store": 4, "defCumID": 709,
        "stoves": [
            ("CharGrill", 1, "Steak", "empty", True, "GrilledSteak", 1, 701, 2, "steak_raw",
             "steak"),
            ("PotatoOven", 5, "Potato", "Pepper", False, "BakedPotato", 3, 703, 5, "potato_raw",
             "potato"),
            ("MushroomPan", 2, "Mushroom", "Steak", False, "SauteedMushroom", 5, 705, 7,
             "mushroom_raw", "mushroom"),
        ],
        "bins": [
            ("PepperMill", "Steak", False, "Pepper", 2, 702, 4, "pepper"),
            ("Gravy", "Potato", False, "Gravy", 4, 704, 8, "gravy"),
        ],
        "sides": [("Wine", "auto", 11, "Wine", 23, 801, True, "direct", None, "wine")],
        "dishes": [702, 703, 704, 705, 801],
        "flag": "StakeResturent",
    },
]

DISH_NAMES = {
    101: "Plain donut", 102: "Glazed donut", 103: "Sprinkle donut", 104: "Cream donut",
    105: "Chocolate cream donut", 201: "Coffee", 300: "Bun", 301: "Burger", 302: "Cheeseburger",
    303: "Deluxe burger", 304: "Burger and fries", 401: "Soda", 501: "Pancakes",
    502: "Pancakes with syrup", 503: "Buttered pancakes", 511: "Fried egg",
    512: "Bacon and egg", 513: "Full breakfast", 601: "Orange juice", 701: "Steak",
    702: "Pepper steak", 703: "Steak and potato", 704: "Steak dinner",
    705: "Steak and mushrooms", 801: "Red wine",
}

# Which store items are of which type (the rest of each store are Coins items).
STORE_SIZES = {1: 9, 2: 15, 3: 15, 4: 16}


def sprite(color, layer="Items", order=0, name="White"):
    return {"type": "SpriteRenderer",
            "fields": {"sprite": name, "color": color, "sortingLayerName": layer,
                       "sortingOrder": order}}


WHITE = [1, 1, 1, 1]


def hex_color(h, alpha=None):
    h = h.lstrip("#")
    c = [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)]
    a = round(int(h[6:8], 16) / 255, 3) if len(h) == 8 else 1
    return c + [alpha if alpha is not None else a]


def layer_objects(layers, layer, order, prefix="Layer", setter=False, base_scale=1.0):
    """Child objects for the layers after the first (see kitchen_art.py)."""
    out = []
    for n, (spr, dx, dy, sc, col) in enumerate(layers[1:], start=1):
        comps = [sprite(col or WHITE, layer, order + n, spr)]
        if setter:
            comps.append(comp("SortingOrderSetter", sortingAdder=n))
        out.append(obj(f"{prefix}{n}", [dx, dy, -0.01 * n], comps,
                       scale=[sc * base_scale, sc * base_scale, 1] if sc != 1 or base_scale != 1
                       else None))
    return out


def world_canvas(name, pos, size, children=None, extra=None, order=-10):
    """A canvas drawn at its place in the world: one canvas unit is one world unit of its
    object."""
    comps = (extra or []) + [comp("RectTransform", sizeDelta=size),
                             comp("Canvas", renderMode="WorldSpace", sortingOrder=order)]
    return obj(name, pos, comps, children)


def ui_image(name, sprite_name, size, color=WHITE, pos=None, **fields):
    return obj(name, pos, [comp("RectTransform", sizeDelta=size),
                           comp("Image", sprite=sprite_name, color=color, raycastTarget=False,
                                **fields)])


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------------------------------------
# Templates
# ---------------------------------------------------------------------------------------------
def product_template(name, ing, factory, code, coins_item, color, kind="Ingredient",
                     upper_bun=False, pre_req_factory=-1):
    fields = {"factoryId": factory, "ing_name": ing, "cumulativeID": code,
              "preReqFactoryId": pre_req_factory, "sortingOrderAdder": factory}
    layers, place = art.PRODUCT_LOOKS[name]
    lift = BUN_LIFT.get(name, 0)
    children = layer_objects(layers, "Items", factory, setter=True)
    if upper_bun:
        children.append(obj("TopBun", [0, TOP_BUN_REST, -0.05],
                            [sprite(WHITE, order=40, name="BunTop")]))
        fields["upperBun"] = f"{name}/TopBun"
    spr, _, _, sc, col = layers[0]
    comps = [sprite(col or WHITE, order=factory, name=spr),
             comp(kind, **fields),
             comp("UpgradeCoins", id=coins_item),
             comp("TransformController", defPos=place, rot=[0, 0, 0],
                  scale=[sc, sc, 1] if sc else [1, 1, 1], posAdderV=[0, lift, 0])]
    return obj(name, components=comps, children=children or None)


# How far each burger layer lifts the top bun, and where the top bun rests on an empty bun.
TOP_BUN_REST = 0.34
BUN_LIFT = {"Burger_CookedPatty": 0.33, "Burger_Cheese": 0.07, "Burger_Lettuce": 0.08}


def timer_ring(path, pos, size, fg_path=None):
    """The children of a cooking ring: a pale disc and the ring that fills as the item cooks."""
    return [ui_image("RingBG", "TimerDisc", [size, size]),
            ui_image("RingFG", "TimerRingCook", [size * 0.92, size * 0.92], type="Filled",
                     fillMethod="Radial360", fillOrigin=2, fillClockwise=True, fillAmount=0)]


def raw_template(prefix, stove, color_raw, color_cooked):
    name, item, ing, pre_req, core, product, factory, code, coins, _, _ = stove
    raw_name = f"{prefix}_{ing}Raw"
    raw, cooked, burnt = art.RAW_LOOKS[raw_name]
    ring = 0.56
    return obj(raw_name, components=[
        sprite(WHITE, order=1, name=raw),
        comp("CookingIngredient", factoryId=factory, preReq=pre_req, ing_name=ing,
             isCoreIngredient=core, productToIns=f"{prefix}_{product}", cumulativeID=code,
             preReqFactoryId=-1, sortingOrderAdder=2),
        comp("BoxCollider2D", size=[0.9, 0.9]),
        comp("TransformController", defPos=[0, 0, 0], rot=[0, 0, 0], scale=[1, 1, 1],
             posAdderV=[0, 0, 0]),
    ], children=[
        obj("Timer", [0.36, 0.42, -0.3], [
            comp("TimerForCooking", timerBG=f"{raw_name}/Timer/RingBG",
                 timerFG=f"{raw_name}/Timer/RingFG",
                 burnSpriteBG="TimerDiscBurn", burnSpriteFG="TimerRingBurn",
                 statusArray=["cooked", "burned"],
                 cookedSprites=[cooked] * 5, burnedSprites=[burnt] * 5,
                 _Ingredient=f"{raw_name}#CookingIngredient"),
            comp("RectTransform", sizeDelta=[ring, ring]),
            comp("Canvas", renderMode="WorldSpace", sortingOrder=-10),
        ], children=timer_ring(raw_name, None, ring), scale=[0, 0, 0]),
    ])


DRINK_CODES = {201, 401, 601, 801}


def order_icon(code, products):
    """The dish a customer asks for, drawn small in the bubble: the plate with every product of
    the recipe in its place (a drink stands alone)."""
    if code in DRINK_CODES:
        layers, _ = art.PRODUCT_LOOKS[products[-1]]
        spr, _, _, sc, col = layers[0]
        return obj(f"Order_{code}", components=[
            sprite(col or WHITE, "Popups", 5, spr),
            comp("OrderedProduct", orderCode=code, totalIngredients=1),
        ], scale=[1.05, 1.05, 1])
    children = [obj("Food", [0, 0, -0.01], [sprite([1, 1, 1, 0], "Popups", 6, "Dot")])]
    food = children[0]["children"] = []
    order = 7
    top_bun = 0
    for p in products:
        layers, place = art.PRODUCT_LOOKS[p]
        for n, (spr, dx, dy, sc, col) in enumerate(layers):
            food.append(obj(f"{p.split('_', 1)[1]}{n}", [place[0] + dx, place[1] + dy, 0],
                            [sprite(col or WHITE, "Popups", order, spr)],
                            scale=None if sc == 1 else [sc, sc, 1]))
            order += 1
        top_bun += BUN_LIFT.get(p, 0)
        if p == "Burger_Bun":
            bun = place
    if "Burger_Bun" in products:
        food.append(obj("TopBun", [bun[0], bun[1] + TOP_BUN_REST + top_bun, 0],
                        [sprite(WHITE, "Popups", 40, "BunTop")]))
    children.insert(0, obj("Inner", [0, 0, -0.005], [sprite(WHITE, "Popups", 6, "PlateInner")]))
    return obj(f"Order_{code}", components=[
        sprite(WHITE, "Popups", 5, "PlateRim"),
        comp("OrderedProduct", orderCode=code, totalIngredients=1),
    ], children=children, scale=[0.56, 0.56, 1])


def templates_for(k):
    prefix = k["scene"].replace("GP", "")
    out = {}
    for st in k["stoves"]:
        name, item, ing, pre_req, core, product, factory, code, coins, cr, cc = st
        out[f"{prefix}_{ing}Raw"] = raw_template(prefix, st, cr, cc)
        out[f"{prefix}_{product}"] = product_template(f"{prefix}_{product}", ing, factory, code,
                                                      coins, C[cc])
    for b in k["bins"]:
        name, pre_req, core, ing, factory, code, coins, color = b
        out[f"{prefix}_{ing}"] = product_template(f"{prefix}_{ing}", ing, factory, code, coins,
                                                  C[color], upper_bun=(ing == "Bun"))
    for s in k["sides"]:
        name, kind, item, ing, factory, code, container, served, onto, color = s
        out[f"{prefix}_{ing}Side"] = product_template(f"{prefix}_{ing}Side", ing, factory, code,
                                                      item, C[color], kind="SideIngredient")
        if container:
            out[f"{prefix}_{ing}Cup"] = obj(f"{prefix}_{ing}Cup", components=[
                sprite(WHITE, order=3, name="CupEmpty"),
                comp("Animator", controller="PlateBase")])
        if served == "plate":
            out[f"{prefix}_{ing}OnPlate"] = product_template(f"{prefix}_{ing}OnPlate", ing,
                                                             factory, code, item, C[color])
    chains = dish_products(k)
    for code in k["dishes"]:
        out[f"Order_{code}"] = order_icon(code, chains[code])
    return out


def dish_products(k):
    """The products on a finished dish's plate (or the drink), first to last."""
    prefix = k["scene"].replace("GP", "")
    made = {}  # dish code -> (product template, plate name needed, its name once placed)
    for st in k["stoves"]:
        made[st[7]] = (f"{prefix}_{st[5]}", st[3], st[2])
    for b in k["bins"]:
        made[b[5]] = (f"{prefix}_{b[3]}", b[1], b[3])
    for sd in k["sides"]:
        tpl = f"{prefix}_{sd[3]}OnPlate" if sd[7] == "plate" else f"{prefix}_{sd[3]}Side"
        made[sd[5]] = (tpl, sd[8] if sd[7] == "plate" else None, sd[3])
    by_name = {v[2]: c for c, v in made.items()}
    out = {}
    for code in k["dishes"]:
        chain = []
        c = code
        while c is not None:
            tpl, pre, _ = made[c]
            chain.insert(0, tpl)
            c = by_name.get(pre) if pre not in (None, "empty") else None
        out[code] = chain
    return out


def customer_template(i):
    name = f"Customer{i}"
    slots = [obj(f"Slot{j}", [-0.5 + 1.0 * j, 0.1, 0], [comp("CustomerHolderInfo")],
                 active=False) for j in range(2)]
    bar = world_canvas("Bar", [0, -0.36, -0.1], [1.8, 0.34], children=[
        ui_image("Outline", "PatienceGlow", [1.76, 0.32], color=[1, 0.24, 0.18, 0]),
        ui_image("Back", "PatienceBack", [1.6, 0.18]),
        ui_image("PatienceBar", "PatienceBar", [1.6, 0.18], color=[0.3, 0.85, 0.3, 1],
                 type="Filled", fillMethod="Horizontal", fillAmount=1),
    ])
    bubble = obj("Bubble", [0, 1.85, 0], [sprite(WHITE, "Popups", 1, "Bubble")],
                 children=[obj("Tail", [-0.42, -0.55, 0.01],
                               [sprite(WHITE, "Popups", 0, "BubbleTail")])] + slots + [bar],
                 active=False)
    return obj(name, components=[
        comp("Customer", id=i, OrderedProductHolders=[f"{name}/Bubble/Slot0",
                                                     f"{name}/Bubble/Slot1"],
             requestPopup=f"{name}/Bubble", likesGO=f"{name}/Like",
             patienceBarFG=f"{name}/Bubble/Bar/PatienceBar",
             popupOutline=f"{name}/Bubble/Bar/Outline",
             idleAnimTriggers=["idleLook", "idle"], angryAnimTriggers=["angry"],
             happyAnimTriggers=["happy"], defaultIdleTrigger="idle", WalkTrigger="walk"),
    ], children=[
        obj("Body", [0, 0.32, 0], [sprite(WHITE, "CustomerFrontLayer", 0, f"Guest{i}"),
                                   comp("Animator", controller=f"Guest{i}")]),
        bubble,
        obj("Like", [0.95, 1.5, -0.1], [sprite(WHITE, "Popups", 3, "Heart")], active=False),
    ])


def shared_templates():
    out = {"PlateBase": obj("PlateBase", components=[
        sprite(WHITE, "Items", 0, "PlateRim"), comp("Animator", controller="PlateBase")],
        children=[obj("Inner", [0, 0.02, -0.01],
                      [sprite(WHITE, "Items", 1, "PlateInner")])])}
    for i in range(1, 7):
        out[f"Customer{i}"] = customer_template(i)
    return out


# ---------------------------------------------------------------------------------------------
# Scenes
# ---------------------------------------------------------------------------------------------
def crate(name, pos, pal, icon_layers, comps):
    """A supply bin: a coloured crate with a picture of what it gives."""
    spr, _, _, sc, col = icon_layers[0]
    icon = obj("Icon", [0, 0.05, -0.05], [sprite(col or WHITE, "Kitchen", 4, spr)],
               children=layer_objects(icon_layers, "Kitchen", 4, prefix="Bit") or None,
               scale=[sc, sc, 1] if sc not in (0, 1) else None)
    return obj(name, pos, [sprite(hex_color(pal["crate"]), "Kitchen", 1, "Crate")] + comps,
               children=[obj("Band", [0, -0.3, -0.01],
                             [sprite(hex_color(pal["band"]), "Kitchen", 2, "CrateBand")]),
                         icon])


def kitchen_scene(k):
    prefix = k["scene"].replace("GP", "")
    pal = art.PALETTES[k["scene"]]
    objects = []
    objects.append(obj("Main Camera", [0, 0, -10], [comp("Camera", orthographicSize=5)]))
    # The painted backdrop (content/backdrops.json) is the wall, the counter top and the floor;
    # the counter's front stands before the customers so they wait behind it.
    objects.append(obj("Counter", [0, -0.05, 4], [
        sprite(hex_color(pal["counter"]), "Counter", 0, "CounterFront")],
        children=[obj("Edge", [0, 0.5, -0.01], [sprite(hex_color(pal["edge"]), "Counter", 1,
                                                       "CounterTop")], scale=[1, 0.08, 1])],
        scale=[18, 0.9, 1]))
    # The run's shift objects, for a kitchen opened straight from the command line or a test
    # (a second copy of either destroys itself when the run already has one).
    objects.append(obj("LevelManager", components=[comp("LevelManager")]))
    objects.append(obj("CustomerOrderData", components=[comp("CustomerOrderData")]))
    bars = [obj(f"Bar{i}", [-120 + 60 * i, 0, 0],
                [comp("RectTransform", sizeDelta=[50, 20]), comp("Image", sprite="White")],
                active=False) for i in range(1, 6)]
    objects.append(obj("Canvas", components=[comp("Canvas"), comp("RectTransform")], children=[
        obj("ComboTimer", [-820, 420, 0], [comp("RectTransform", sizeDelta=[90, 90]),
                                           comp("Image", sprite="TimerRing", type="Filled",
                                                fillAmount=0)]),
        obj("ComboBars", [-820, 350, 0], [comp("RectTransform", sizeDelta=[320, 30])],
            children=bars)]))
    objects.append(obj("GameManager", components=[comp("GameManager", canvas="Canvas")]))
    objects.append(obj("ComboController", components=[comp(
        "ComboController", circleImage="Canvas/ComboTimer",
        bars=[f"Canvas/ComboBars/Bar{i}" for i in range(1, 6)])]))
    figures = [f"Customer{i}" for i in range(1, 7)]
    objects.append(obj("CustomerController", components=[comp(
        "CustomerController",
        CustomerList=figures, CustomersOutsideList=figures,
        availableSeatForCustomers=[True] * 4,
        seatPositions=[[-5.5, 0.78, 0], [-2, 0.78, 0], [1.5, 0.78, 0], [5, 0.78, 0]],
        customersHolder="Customers", coinTemplate="TipText",
        customerGenLeftPoint="EntryLeft", customerGenRightPoint="EntryRight")]))
    objects.append(obj("Customers", [0, 0.4, 0]))
    objects.append(obj("EntryLeft", [-10, 0.78, 0]))
    objects.append(obj("EntryRight", [10, 0.78, 0]))

    # The plates: three on the counter, each on its mat.
    for i in range(3):
        objects.append(obj(f"PlateMat{i + 1}", [-3 + 3 * i, -1.33, 1], [
            sprite(hex_color(pal["mat"]), "Kitchen", 0, "PlateMat")]))
    plates = []
    for i in range(3):
        plates.append(obj(f"Plate{i + 1}", [-3 + 3 * i, -1.3, 0], [
            comp("HolderInfo", sortingOrder=10 + 10 * i, sortingOrderAdder=5),
            comp("BoxCollider2D", size=[1.6, 1.2]),
            comp("SingleOrderServe", holderInfo=f"Plates/Plate{i + 1}#HolderInfo"),
        ]))
    objects.append(obj("Plates", components=[comp(
        "ServingTray", empty="PlateBase", defCumID=k["defCumID"],
        holders=[f"Plates/Plate{i + 1}#HolderInfo" for i in range(3)])], children=plates))

    # Stoves along the bottom left, each with its supply bin below it; up to three cooking
    # holders each, one more shown per upgrade level.
    x = -5.5
    for st in k["stoves"]:
        name, item, ing, pre_req, core, product, factory, code, coins, cr, cc = st
        holders = []
        locks = []
        burners = []
        for h in range(3):
            holders.append(obj(f"Holder{h + 1}", [-1 + h, 0.05, -0.2], [
                comp("HolderInfo", sortingOrder=5)], active=False))
            burners.append(obj(f"Burner{h + 1}", [-1 + h, 0.05, -0.05], [
                sprite(WHITE, "Kitchen", 1, art.BURNERS[name])]))
            locks.append(obj(f"Lock{h + 1}", [-1 + h, 0.05, -0.1],
                             [sprite(WHITE, "Items", 30, "LockShade")],
                             children=[obj("Badge", [0, 0, -0.01],
                                           [sprite(WHITE, "Items", 31, "LockBadge")])]))
        knobs = [obj(f"Knob{h + 1}", [-1 + h, -0.6, -0.05],
                     [sprite(hex_color(pal["knob"]), "Kitchen", 2, "StoveKnob")])
                 for h in range(3)]
        objects.append(obj(name, [x, -3.0, 0], [
            sprite(hex_color(pal["stove"]), "Kitchen", 0, "StoveBody"),
            comp("CookingTray", _ServingTray="Plates#ServingTray",
                 holders=[f"{name}/Holder{h + 1}#HolderInfo" for h in range(3)]),
            comp("UpgradeTimer", id=item),
            comp("SetSprite", id=item, spriteUpgrades=["StoveBody"] * 5),
            comp("UpgradeQuantity", id=item,
                 holders=[f"{name}/Holder{h + 1}" for h in range(3)],
                 lockGO=[f"{name}/Lock{h + 1}" for h in range(3)]),
        ], children=holders + locks + burners + knobs))
        objects.append(crate(f"{name}Bin", [x, -4.4, 0], pal, art.BIN_ICONS[f"{name}Bin"], [
            comp("BoxCollider2D", size=[1.2, 0.7]),
            comp("BinCookingItems", productToInstantiate=f"{prefix}_{ing}Raw",
                 isCoreIngredient=core, _Tray=f"{name}#CookingTray"),
        ]))
        x += 3.2

    # Bins of uncooked items, in a row along the bottom.
    bx = x - 1.1 if len(k["stoves"]) > 1 else -3.0
    for b in k["bins"]:
        name, pre_req, core, ing, factory, code, coins, color = b
        objects.append(crate(f"{name}Bin", [bx, -4.4, 0], pal, art.BIN_ICONS[f"{name}Bin"], [
            comp("BoxCollider2D", size=[1.2, 0.7]),
            comp("BinUncookedItems", productToInstantiate=f"{prefix}_{ing}",
                 isCoreIngredient=core, _Tray="Plates#ServingTray", preReq=pre_req),
        ]))
        bx += 1.2

    # Side machines on the right, each with its tray below it: the cups (or fries) wait on the
    # tray, and a tap on the tray serves them (or puts them on plates).
    mx = 7.3
    for s in k["sides"]:
        name, kind, item, ing, factory, code, container, served, onto, color = s
        machine = f"{name}Machine"
        holders = [obj(f"Holder{h + 1}", [-0.5 + h, -1.55, -0.2], [
            comp("HolderInfo", sortingOrder=20, sortingOrderAdder=2)], active=False)
            for h in range(2)]
        body = [obj("Window", [0, 0.22, -0.02], [sprite(hex_color(pal["window"]), "Kitchen", 2,
                                                        "MachineWindow")]),
                obj("Body", [0, 0.22, -0.05], [sprite(WHITE, "Kitchen", 3, f"{name}MachineOff"),
                                               comp("Animator", controller=f"{name}Machine")])]
        machine_fields = dict(
            id=item, holders=[f"{machine}/Holder{h + 1}#HolderInfo" for h in range(2)],
            productToIns=f"{prefix}_{ing}Side", upgradeQuantity=f"{machine}#UpgradeQuantity")
        if container:
            machine_fields["emptyGO"] = f"{prefix}_{ing}Cup"
        machine_fields[k["flag"]] = True
        doors = []
        if kind == "tap":
            doors = [obj("DefDoor", [0, -0.55, -0.06], [sprite(hex_color(pal["stove"]), "Kitchen",
                                                                4, "Door")]),
                     obj("NewDoor", [0, -0.55, -0.06], [sprite([1, 0.78, 0.25, 1], "Kitchen", 4,
                                                                "Door")], active=False)]
            machine_fields["binDefDoor"] = f"{machine}/DefDoor"
            machine_fields["binNewDoor"] = f"{machine}/NewDoor"
        comps = [
            sprite(hex_color(pal["machine"]), "Kitchen", 1, "MachineBase"),
            comp("AutoSideOrder" if kind == "auto" else "TapSideOrder", **machine_fields),
            comp("UpgradeQuantity", id=item,
                 holders=[f"{machine}/Holder{h + 1}" for h in range(2)],
                 MachineUpgrades=[f"{machine}/Body", f"{machine}/Body"]),
            comp("SetSprite", id=item, spriteUpgrades=["MachineBase"] * 5,
                 MachineUpgrades=[f"{machine}/Body"] * 3),
            comp("UpgradeTimer", id=item),
        ]
        if kind == "tap":
            comps.append(comp("BoxCollider2D", size=[1.6, 1.0], offset=[0, 0.2]))
        ring = 0.6
        # The timer pops its ring in and out by scaling its own object, so it sits on a child
        # of the machine, never on the machine itself.
        timer = obj("Timer", [0.72, 0.68, -0.3], [
            comp("TimerForProcessing", t_id=item,
                 _SideOrder=f"{machine}#" + ("AutoSideOrder" if kind == "auto" else "TapSideOrder"),
                 _UpgradeTimer=f"{machine}#UpgradeTimer", timerFG=f"{machine}/Timer/Ring")],
            children=[
                world_canvas("RingBack", [0, 0, 0], [ring, ring], extra=[
                    comp("Image", sprite="TimerDisc", raycastTarget=False)]),
                world_canvas("Ring", [0, 0, -0.01], [ring * 0.92, ring * 0.92], extra=[
                    comp("Image", sprite="TimerRingCook", raycastTarget=False, type="Filled",
                         fillMethod="Radial360", fillOrigin=2, fillAmount=0)], order=-9)],
            scale=[0, 0, 0])
        children = body + holders + doors + [timer]
        tray = sprite(hex_color(pal["tray"]), "Kitchen", 0, "ServeTray")
        if served == "direct":
            tap_area = obj(f"{name}Serve", [mx, -4.4, -0.2], [
                tray,
                comp("BoxCollider2D", size=[2.0, 0.8]),
                comp("MultipleOrderServe",
                     Holders=[f"{machine}/Holder{h + 1}#HolderInfo" for h in range(2)])])
        else:
            tap_area = obj(f"{name}ToPlate", [mx, -4.4, -0.2], [
                tray,
                comp("BoxCollider2D", size=[2.0, 0.8]),
                comp("TapSideOrderIngredient",
                     sideHolders=[f"{machine}/Holder{h + 1}#HolderInfo" for h in range(2)],
                     productToInstantiate=f"{prefix}_{ing}OnPlate", preReq=onto,
                     isCoreIngredient=False, _ServingTray="Plates#ServingTray")])
        objects.append(obj(machine, [mx, -2.8, 0], comps, children))
        objects.append(tap_area)
        mx -= 2.4
    # The dazzler boost's sparkles and the shift's HUD (templates/KitchenHUD.json, written by
    # tools/hud/make_hud.py, copied in whole; its dazzler controller plays the sparkles).
    objects.append(obj("DazzlerFX", [0, 1.5, -1], [
        comp("ParticleSystem", emitter="Fireworks", playOnAwake=False)]))
    objects.append(kitchen_hud())
    return {"objects": objects}


def kitchen_hud():
    with open(os.path.join(ROOT, "templates", "KitchenHUD.json")) as f:
        hud = json.load(f)
    for c in hud.get("components", []):
        if c.get("type") == "DazzlerBoostController":
            c.setdefault("fields", {})["dazzlerPS"] = "DazzlerFX"
    return hud


# ---------------------------------------------------------------------------------------------
# Upgrade store
# ---------------------------------------------------------------------------------------------
def item_kinds(k):
    kinds = {}
    for st in k["stoves"]:
        kinds[st[1]] = "QuantityAndTimer"
    for s in k["sides"]:
        kinds[s[2]] = "QuantityAndTimer"
    return kinds


def upgrade_table(kind, store, item, names):
    levels = 3 if kind == "QuantityAndTimer" else 4
    rows = []
    for lv in range(levels):
        top = lv == levels - 1
        cost = 40 * store * (lv + 1) + 10 * item
        if kind == "QuantityAndTimer":
            # Cooking (or processing) time drops a second a level; burning time grows.
            cook = max(1, 4 + store // 2 - lv)
            subs = [{"type": "Quantity", "initAmount": lv + 1,
                     "finalAmount": -1 if top else lv + 2},
                    {"type": "Timer", "initAmount": cook, "finalAmount": -1 if top else cook - 1
                     if cook > 1 else 1, "burnTime": 6 + 2 * lv}]
        elif kind == "Quantity":
            subs = [{"type": "Quantity", "initAmount": lv + 1,
                     "finalAmount": -1 if top else lv + 2}]
        else:
            coins = 3 + store + 2 * lv
            subs = [{"type": "Coins", "initAmount": coins,
                     "finalAmount": -1 if top else coins + 2}]
        rows.append({"cost": cost, "sprite": "White", "subItem": subs})
    return rows


def store_template(game_data):
    stores = game_data["_Worlds"]["_Countries"][0]["_Stores"]
    groups = []
    children = []
    for k in KITCHENS:
        sid = k["store"]
        kinds = item_kinds(k)
        group = obj(f"Store{sid}")
        group["children"] = []
        refs = []
        for it in stores[sid - 1]["_StoreItem"]:
            iid = it["id"]
            kind = kinds.get(iid, "Coins")
            path = f"UpgradeStore/Store{sid}/Item{iid}"
            refs.append(path + "#StoreItemInfo")
            group["children"].append(obj(f"Item{iid}", components=[comp(
                "StoreItemInfo", id=iid, name=it["name"], type=kind,
                upgrade=upgrade_table(kind, sid, iid, it["name"]))]))
        groups.append({"StoreItems": refs})
        children.append(group)
    return obj("UpgradeStore", components=[comp("StoreManager", StoreItemm=groups)],
               children=children)


# ---------------------------------------------------------------------------------------------
# Customers' orders of every level
# ---------------------------------------------------------------------------------------------
def dish_stations(k):
    """The store items whose stations a dish needs (stoves and side machines; bins are always
    there)."""
    by_name = {}
    for st in k["stoves"]:
        by_name[st[2]] = (st[1], st[3])  # ing_name -> (item, plate name needed)
    needs = {}
    for st in k["stoves"]:
        needs[st[7]] = (st[3], {st[1]})
    for b in k["bins"]:
        needs[b[5]] = (b[1], set())
    for sd in k["sides"]:
        needs[sd[5]] = (sd[8] if sd[7] == "plate" else None, {sd[2]})
    # Walk back through the plate names each step needs.
    name_to_code = {}
    for st in k["stoves"]:
        name_to_code[st[2]] = st[7]
    for b in k["bins"]:
        name_to_code[b[3]] = b[5]
    for sd in k["sides"]:
        name_to_code[sd[3]] = sd[5]
    out = {}
    for code in k["dishes"]:
        items = set()
        c = code
        while c is not None:
            pre, its = needs[c]
            items |= its
            c = name_to_code.get(pre) if pre not in (None, "empty") else None
        out[code] = items
    return out


def customer_orders(game_data):
    levels = []
    starts = {1: 1, 2: 11, 3: 41, 4: 76}
    stores = game_data["_Worlds"]["_Countries"][0]["_Stores"]
    for n in range(1, 111):
        store = max(s for s, first in starts.items() if n >= first)
        k = KITCHENS[store - 1]
        unlock = {it["id"]: it["unlockInLevel"] for it in stores[store - 1]["_StoreItem"]}
        # Only dishes whose stations the level has reached.
        dishes = [d for d, items in dish_stations(k).items()
                  if all(unlock[i] <= n for i in items)]
        step = n - starts[store]
        tiers = []
        for t in range(3):
            patience = max(18, 40 - 2 * step - 4 * t)
            difficulty = ["Easy", "Normal", "Hard"][min(2, (step + t) // 4)]
            custs = []
            for c in range(6):
                first = dishes[(c + t + step) % len(dishes)]
                order = [{"item": f"Order_{first}"}]
                if (c + t) % 3 == 2:
                    order.append({"item": f"Order_{dishes[(c + 2 * t + 1) % len(dishes)]}"})
                custs.append({"order": order})
            tiers.append({"name": f"Level {n} Tier {t + 1}", "customerPatience": patience,
                          "difficulty": difficulty, "customerCount": custs})
        levels.append({"name": f"Level {n}", "subLevel": tiers})
    return {"levels": levels}


def main():
    with open(os.path.join(ROOT, "data", "game-data.json")) as f:
        game_data = json.load(f)
    for k in KITCHENS:
        for name, t in templates_for(k).items():
            write(f"templates/{name}.json", t)
        write(f"scenes/{k['scene']}.json", kitchen_scene(k))
    for name, t in shared_templates().items():
        write(f"templates/{name}.json", t)
    write("templates/UpgradeStore.json", store_template(game_data))
    write("data/customer-orders.json", customer_orders(game_data))
    write_art()


def write_art():
    """Merges the kitchens' sprites into sprites.json and their tints into art.json (entries of
    other names stay as they are), and writes the figures' and machines' animators."""
    sprites = art.all_sprites()
    path = os.path.join(ROOT, "sprites.json")
    with open(path) as f:
        table = json.load(f)
    rows = [r for r in table["sprites"] if r["name"] not in sprites]
    for name, d in sprites.items():
        rows.append({"name": name, "source": d["source"], "size": d["size"]})
    table["sprites"] = rows
    with open(path, "w") as f:
        f.write('{\n  "sprites": [\n')
        f.write(",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows))
        f.write("\n  ]\n}\n")
    path = os.path.join(ROOT, "art.json")
    with open(path) as f:
        table = json.load(f)
    rows = [r for r in table["art"] if r["sprite"] not in sprites]
    for name, d in sprites.items():
        if not d.get("tint"):
            continue
        kind, look = d["source"].split(":", 1)
        rows.append({"sprite": name, kind: look, "tint": d["tint"]})
    table["art"] = rows
    with open(path, "w") as f:
        f.write('{\n  "art": [\n')
        f.write(",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows))
        f.write("\n  ]\n}\n")
    for n in range(1, 7):
        write(f"animators/Guest{n}.json", art.guest_animator(n))
    for name in art.MACHINE_ICONS:
        write(f"animators/{name}Machine.json", art.machine_animator(name))


if __name__ == "__main__":
    main()
