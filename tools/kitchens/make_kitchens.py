#!/usr/bin/env python3
"""Writes the designer data of the four kitchens from the recipe tables below.

Outputs (under the content folder): the kitchen scenes scenes/DonutGP.json, BurgerGP.json,
BreakfastGP.json and SteakGP.json (each refers to the HUD template, templates/KitchenHUD.json,
written by tools/hud/make_hud.py); the item, plate, order-icon and customer templates in
templates/; the upgrade store of all four restaurants (templates/UpgradeStore.json); the
customers' orders of every level (data/customer-orders.json); the kitchens' sprites and their
looks (kitchen-sprites.json, kitchen-art.json); and the figures' and machines' animators.
Every file it writes starts with a line saying so. It reads the hand-written data/game-data.json
of the source tree (the stores' items and unlock levels).

The JSON files are what the game reads; this script is how the designers keep them consistent.
Run it from anywhere: python3 tools/kitchens/make_kitchens.py [--out DIR]
"""
import json
import os
import sys
from dataclasses import dataclass
from typing import List, Optional

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kitchen_art as art  # noqa: E402
import kitchen_svg  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scene_json import CONTENT, comp, obj, output_folder, template_ref  # noqa: E402
from scene_json import write_json, write_rows  # noqa: E402
import tutorial_json as tut  # noqa: E402

TOOL = "tools/kitchens/make_kitchens.py"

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
# straight on plates), one tray of plates, and side machines. Every product carries an
# UpgradeCoins of a Coins item of the kitchen's store: never a station's own (QuantityAndTimer)
# item, which has no coin value. Products of one food (fries in the fryer and on the plate) share
# theirs.
# ---------------------------------------------------------------------------------------------
@dataclass(frozen=True)
class Stove:
    name: str            # the stove's object; its supply bin is NAME + "Bin"
    item: int            # its QuantityAndTimer store item (holders, cooking and burning time)
    ing: str             # the raw item's name (template PREFIX_INGRaw) and its product's ing_name
    pre_req: str         # the plate name its product needs
    core: bool           # the product starts a plate
    product: str         # the cooked product's template (PREFIX_PRODUCT)
    factory: int         # factoryId of the raw item and the product
    code: int            # the dish code the product gives the plate
    coins: int           # the Coins store item the product is worth
    raw_colour: str      # key of C
    cooked_colour: str   # key of C


@dataclass(frozen=True)
class Bin:
    name: str            # the bin is NAME + "Bin"
    pre_req: str         # the plate name its item needs
    core: bool
    ing: str             # the item's ing_name and template (PREFIX_ING)
    factory: int
    code: int
    coins: int           # the Coins store item the item is worth
    colour: str
    first_level: int = 0  # the level whose customers first order a dish with this item (0: the
                          # restaurant's first level): a new topping at a time, not all at once


@dataclass(frozen=True)
class Side:
    name: str            # the machine is NAME + "Machine"
    kind: str            # "auto" (refills by itself) or "tap" (produces when tapped)
    item: int            # its QuantityAndTimer store item
    ing: str             # the side item's ing_name (templates PREFIX_INGSide, ...Cup, ...OnPlate)
    factory: int
    code: int
    container: bool      # the side item comes in a cup (PREFIX_INGCup)
    served: str          # "direct": a MultipleOrderServe over its holders; "plate": tapped onto
                         # plates that need `onto`
    onto: Optional[str]
    colour: str
    coins: int           # the Coins store item the side item is worth


@dataclass(frozen=True)
class Kitchen:
    scene: str
    store: int
    def_cum_id: int      # the dish code of an empty plate
    stoves: List[Stove]
    bins: List[Bin]
    sides: List[Side]
    dishes: List[int]    # the dish codes customers order
    flag: str            # how its machines find their animated body (see SideOrder)

    @property
    def prefix(self):
        return self.scene.replace("GP", "")


KITCHENS = [
    Kitchen(
        scene="DonutGP", store=1, def_cum_id=109,
        stoves=[Stove("Fryer", 1, "Donut", "empty", True, "DonutRing", 1, 101, 9, "dough",
                      "donut")],
        bins=[
            Bin("Glaze", "Donut", False, "Glazed", 2, 102, 2, "glaze"),
            Bin("Sprinkles", "Glazed", False, "Sprinkled", 3, 103, 3, "sprinkle", first_level=2),
            Bin("Cream", "Donut", False, "Cream", 4, 104, 4, "cream", first_level=3),
            Bin("Chocolate", "Cream", False, "Choco", 5, 105, 7, "choco", first_level=5),
        ],
        sides=[Side("Coffee", "auto", 5, "Coffee", 20, 201, True, "direct", None, "coffee",
                    coins=6)],
        dishes=[102, 103, 104, 105, 201],
        flag="DonutResturent",
    ),
    Kitchen(
        scene="BurgerGP", store=2, def_cum_id=309,
        stoves=[Stove("Grill", 1, "Patty", "Bun", False, "CookedPatty", 2, 301, 3, "patty_raw",
                      "patty")],
        bins=[
            Bin("Buns", "empty", True, "Bun", 1, 300, 2, "bun"),
            Bin("CheeseSlices", "Patty", False, "Cheese", 3, 302, 4, "cheese", first_level=13),
            Bin("LettuceLeaves", "Cheese", False, "Lettuce", 4, 303, 5, "lettuce",
                first_level=14),
        ],
        sides=[
            Side("Fries", "tap", 8, "Fries", 6, 304, False, "plate", "Patty", "fries", coins=7),
            Side("Soda", "auto", 9, "Soda", 21, 401, True, "direct", None, "soda", coins=10),
        ],
        dishes=[301, 302, 303, 304, 401],
        flag="StakeResturent",
    ),
    Kitchen(
        scene="BreakfastGP", store=3, def_cum_id=509,
        stoves=[
            Stove("Griddle", 1, "Pancakes", "empty", True, "PancakeStack", 1, 501, 4, "batter",
                  "pancake"),
            Stove("EggPan", 2, "Egg", "empty", True, "FriedEgg", 5, 511, 3, "egg", "egg"),
            Stove("BaconSkillet", 6, "Bacon", "Egg", False, "CrispBacon", 6, 512, 7, "bacon_raw",
                  "bacon"),
        ],
        bins=[
            Bin("Syrup", "Pancakes", False, "Syrup", 2, 502, 12, "syrup"),
            Bin("Butter", "Syrup", False, "Butter", 3, 503, 13, "butter", first_level=43),
            Bin("Toast", "Bacon", False, "Toast", 7, 513, 5, "toast", first_level=48),
        ],
        sides=[Side("Juice", "tap", 9, "Juice", 22, 601, True, "direct", None, "juice",
                    coins=14)],
        dishes=[502, 503, 512, 513, 601],
        flag="DonutResturent",
    ),
    Kitchen(
        scene="SteakGP", store=4, def_cum_id=709,
        stoves=[
            Stove("CharGrill", 1, "Steak", "empty", True, "GrilledSteak", 1, 701, 3, "steak_raw",
                  "steak"),
            Stove("PotatoOven", 5, "Potato", "Pepper", False, "BakedPotato", 3, 703, 6,
                  "potato_raw", "potato"),
            Stove("MushroomPan", 2, "Mushroom", "Steak", False, "SauteedMushroom", 5, 705, 7,
                  "mushroom_raw", "mushroom"),
        ],
        bins=[
            Bin("PepperMill", "Steak", False, "Pepper", 2, 702, 4, "pepper"),
            Bin("Gravy", "Potato", False, "Gravy", 4, 704, 8, "gravy", first_level=85),
        ],
        sides=[Side("Wine", "auto", 11, "Wine", 23, 801, True, "direct", None, "wine",
                    coins=13)],
        dishes=[702, 703, 704, 705, 801],
        flag="StakeResturent",
    ),
]

# How many holders a stove and a side machine have: one more shows per upgrade level, as many
# as the top level of their upgrade table sells (see upgrade_table).
STOVE_HOLDERS = 3
SIDE_HOLDERS = 3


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
    for n, lay in enumerate(layers[1:], start=1):
        comps = [sprite(lay.colour or WHITE, layer, order + n, lay.sprite)]
        if setter:
            comps.append(comp("SortingOrderSetter", sortingAdder=n))
        sc = lay.scale
        out.append(obj(f"{prefix}{n}", [lay.dx, lay.dy, -0.01 * n], comps,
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


# ---------------------------------------------------------------------------------------------
# Templates
# ---------------------------------------------------------------------------------------------
def product_template(name, ing, factory, code, coins_item, color, kind="Ingredient",
                     upper_bun=False, pre_req_factory=-1):
    fields = {"factoryId": factory, "ing_name": ing, "cumulativeID": code,
              "preReqFactoryId": pre_req_factory, "sortingOrderAdder": factory}
    look = art.PRODUCT_LOOKS[name]
    lift = BUN_LIFT.get(name, 0)
    children = layer_objects(look.layers, "Items", factory, setter=True)
    if upper_bun:
        children.append(obj("TopBun", [0, TOP_BUN_REST, -0.05],
                            [sprite(WHITE, order=40, name="BunTop")]))
        fields["upperBun"] = f"{name}/TopBun"
    own = look.layers[0]
    sc = own.scale
    comps = [sprite(own.colour or WHITE, order=factory, name=own.sprite),
             comp(kind, **fields),
             comp("UpgradeCoins", id=coins_item),
             comp("TransformController", defPos=look.place, rot=[0, 0, 0],
                  scale=[sc, sc, 1] if sc else [1, 1, 1], posAdderV=[0, lift, 0])]
    return obj(name, components=comps, children=children or None)


# How far each burger layer lifts the top bun, and where the top bun rests on an empty bun.
TOP_BUN_REST = 0.34
BUN_LIFT = {"Burger_CookedPatty": 0.33, "Burger_Cheese": 0.07, "Burger_Lettuce": 0.08}


def timer_ring(size):
    """The children of a cooking ring: a pale disc and the ring that fills as the item cooks."""
    return [ui_image("RingBG", "TimerDisc", [size, size]),
            ui_image("RingFG", "TimerRingCook", [size * 0.92, size * 0.92], type="Filled",
                     fillMethod="Radial360", fillOrigin=2, fillClockwise=True, fillAmount=0)]


# Part of the burn time after which a cooked item on the stove blinks red: it is about to burn.
BURN_WARN_AT = 0.6


def raw_template(prefix, stove):
    raw_name = f"{prefix}_{stove.ing}Raw"
    look = art.RAW_LOOKS[raw_name]
    ring = 0.56
    return obj(raw_name, components=[
        sprite(WHITE, order=1, name=look.raw),
        comp("CookingIngredient", factoryId=stove.factory, preReq=stove.pre_req,
             ing_name=stove.ing, isCoreIngredient=stove.core,
             productToIns=f"{prefix}_{stove.product}", cumulativeID=stove.code,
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
                 cookedSprites=[look.cooked] * 5, burnedSprites=[look.burnt] * 5,
                 _Ingredient=f"{raw_name}#CookingIngredient", burnWarnAt=BURN_WARN_AT),
            comp("RectTransform", sizeDelta=[ring, ring]),
            comp("Canvas", renderMode="WorldSpace", sortingOrder=-10),
        ], children=timer_ring(ring), scale=[0, 0, 0]),
    ])


DRINK_CODES = {201, 401, 601, 801}


def order_icon(code, products):
    """The dish a customer asks for, drawn small in the bubble: the plate with every product of
    the recipe in its place (a drink stands alone)."""
    if code in DRINK_CODES:
        own = art.PRODUCT_LOOKS[products[-1]].layers[0]
        return obj(f"Order_{code}", components=[
            sprite(own.colour or WHITE, "Popups", 5, own.sprite),
            comp("OrderedProduct", orderCode=code, totalIngredients=1),
        ], scale=[1.05, 1.05, 1])
    children = [obj("Food", [0, 0, -0.01], [sprite([1, 1, 1, 0], "Popups", 6, "Dot")])]
    food = children[0]["children"] = []
    order = 7
    top_bun = 0
    for p in products:
        look = art.PRODUCT_LOOKS[p]
        for n, lay in enumerate(look.layers):
            food.append(obj(f"{p.split('_', 1)[1]}{n}",
                            [look.place[0] + lay.dx, look.place[1] + lay.dy, 0],
                            [sprite(lay.colour or WHITE, "Popups", order, lay.sprite)],
                            scale=None if lay.scale == 1 else [lay.scale, lay.scale, 1]))
            order += 1
        top_bun += BUN_LIFT.get(p, 0)
        if p == "Burger_Bun":
            bun = look.place
    if "Burger_Bun" in products:
        food.append(obj("TopBun", [bun[0], bun[1] + TOP_BUN_REST + top_bun, 0],
                        [sprite(WHITE, "Popups", 40, "BunTop")]))
    children.insert(0, obj("Inner", [0, 0, -0.005], [sprite(WHITE, "Popups", 6, "PlateInner")]))
    return obj(f"Order_{code}", components=[
        sprite(WHITE, "Popups", 5, "PlateRim"),
        comp("OrderedProduct", orderCode=code, totalIngredients=1),
    ], children=children, scale=[0.56, 0.56, 1])


def templates_for(k):
    prefix = k.prefix
    out = {}
    for st in k.stoves:
        out[f"{prefix}_{st.ing}Raw"] = raw_template(prefix, st)
        out[f"{prefix}_{st.product}"] = product_template(f"{prefix}_{st.product}", st.ing,
                                                         st.factory, st.code, st.coins,
                                                         C[st.cooked_colour])
    for b in k.bins:
        out[f"{prefix}_{b.ing}"] = product_template(f"{prefix}_{b.ing}", b.ing, b.factory, b.code,
                                                    b.coins, C[b.colour],
                                                    upper_bun=(b.ing == "Bun"))
    for s in k.sides:
        out[f"{prefix}_{s.ing}Side"] = product_template(f"{prefix}_{s.ing}Side", s.ing, s.factory,
                                                        s.code, s.coins, C[s.colour],
                                                        kind="SideIngredient")
        if s.container:
            out[f"{prefix}_{s.ing}Cup"] = obj(f"{prefix}_{s.ing}Cup", components=[
                sprite(WHITE, order=3, name="CupEmpty"),
                comp("Animator", controller="PlateBase")])
        if s.served == "plate":
            out[f"{prefix}_{s.ing}OnPlate"] = product_template(f"{prefix}_{s.ing}OnPlate", s.ing,
                                                               s.factory, s.code, s.coins,
                                                               C[s.colour])
    chains = dish_products(k)
    for code in k.dishes:
        out[f"Order_{code}"] = order_icon(code, chains[code])
    return out


@dataclass(frozen=True)
class Step:
    """What one station puts on a plate: its product's template, the plate name it needs
    (None: it is served on its own) and the plate's name once it is placed."""
    template: str
    needs: Optional[str]
    leaves: str


def plate_steps(k):
    """Every dish code a station gives a plate, with its step."""
    prefix = k.prefix
    made = {}
    for st in k.stoves:
        made[st.code] = Step(f"{prefix}_{st.product}", st.pre_req, st.ing)
    for b in k.bins:
        made[b.code] = Step(f"{prefix}_{b.ing}", b.pre_req, b.ing)
    for sd in k.sides:
        on_plate = sd.served == "plate"
        made[sd.code] = Step(f"{prefix}_{sd.ing}OnPlate" if on_plate else f"{prefix}_{sd.ing}Side",
                             sd.onto if on_plate else None, sd.ing)
    return made


def dish_chain(made, code):
    """The dish codes of the steps a dish is built from, last first."""
    by_name = {step.leaves: c for c, step in made.items()}
    c = code
    while c is not None:
        yield c
        pre = made[c].needs
        c = by_name.get(pre) if pre not in (None, "empty") else None


def dish_products(k):
    """The products on a finished dish's plate (or the drink), first to last."""
    made = plate_steps(k)
    return {code: [made[c].template for c in reversed(list(dish_chain(made, code)))]
            for code in k.dishes}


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
        like_object(),
    ])


def like_object():
    """The heart over a customer who gives a like: it pops in and bursts into small hearts."""
    return obj("Like", [0.95, 1.5, -0.1], [
        sprite(WHITE, "Popups", 3, "Heart"),
        comp("PlayITween", callType="OnEnable", tweenType="PunchScale", tweenValue=[0.8, 0.8, 0],
             duration=0.6, playFromInitialValues=True),
        comp("ParticleSystem", emitter="HeartBurst", sortingLayerName="Popups",
             sortingOrder=4)], active=False)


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
    own = icon_layers[0]
    icon = obj("Icon", [0, 0.05, -0.05], [sprite(own.colour or WHITE, "Kitchen", 4, own.sprite)],
               children=layer_objects(icon_layers, "Kitchen", 4, prefix="Bit") or None,
               scale=[own.scale, own.scale, 1] if own.scale not in (0, 1) else None)
    return obj(name, pos, [sprite(hex_color(pal["crate"]), "Kitchen", 1, "Crate")] + comps,
               children=[obj("Band", [0, -0.3, -0.01],
                             [sprite(hex_color(pal["band"]), "Kitchen", 2, "CrateBand")]),
                         icon])


def kitchen_scene(k):
    pal = art.PALETTES[k.scene]
    return {"objects": (shift_objects(k, pal) + plate_objects(k, pal) + stove_objects(k, pal) +
                        bin_objects(k, pal) + side_objects(k, pal) + hud_objects() +
                        loading_objects(k) + lesson_objects(k) + trash_can_objects() +
                        kitchen_life(k))}


def shift_objects(k, pal):
    """The camera, the counter, and the objects that run the shift: its managers, the combo bars,
    the customers' controller with its seats and entry points."""
    objects = [obj("Main Camera", [0, 0, -10], [comp("Camera", orthographicSize=5)])]
    # The painted backdrop (content/backdrops.json) is the wall, the counter top and the floor;
    # the counter's front (its lip, panels and kick plate: kitchen_svg.py) stands before the
    # customers so they wait behind it.
    objects.append(obj("Counter", [0, -0.05, 4], [
        sprite(WHITE, "Counter", 0, f"CounterFront{k.scene}")]))
    # The run's shift objects, for a kitchen opened straight from the command line or a test
    # (a second copy of either destroys itself when the run already has one).
    objects.append(obj("LevelManager", components=[comp("LevelManager")]))
    objects.append(obj("CustomerOrderData", components=[comp("CustomerOrderData")]))
    objects.append(template_ref("SoundController", name="SoundController"))
    objects.append(obj("Canvas", components=[comp("Canvas"), comp("RectTransform")],
                       children=[combo_meter()]))
    objects.append(obj("GameManager", components=[comp("GameManager", canvas="Canvas")]))
    objects.append(obj("ComboController", components=[comp(
        "ComboController", circleImage="Canvas/ComboMeter/ComboTimer",
        bars=[f"Canvas/ComboMeter/ComboBars/Bar{i}" for i in range(1, 6)],
        countText="Canvas/ComboMeter/ComboTimer/Count")]))
    figures = [f"Customer{i}" for i in range(1, 7)]
    objects.append(obj("CustomerController", components=[comp(
        "CustomerController",
        CustomerList=figures, CustomersOutsideList=figures,
        availableSeatForCustomers=[True] * 4,
        seatPositions=[[-5.5, 0.78, 0], [-2, 0.78, 0], [1.5, 0.78, 0], [5, 0.78, 0]],
        customersHolder="Customers", coinTemplate="TipText", coinFlyTemplate="CoinFly",
        customerGenLeftPoint="EntryLeft", customerGenRightPoint="EntryRight")]))
    objects.append(obj("Customers", [0, 0.4, 0]))
    objects.append(obj("EntryLeft", [-10, 0.78, 0]))
    objects.append(obj("EntryRight", [10, 0.78, 0]))
    return objects


def combo_meter():
    """The combo meter, on the kitchen's screen canvas (pixels of the 1920 x 1080 reference, origin
    in the middle): a dark plate in the top-left corner, under the HUD's top bar and left of the
    first seat's order bubble. Its ring fills while a combo window is open, the multiplier ("x3")
    stands in the ring, and five slots light one by one, each popping in."""
    slot = dict(sprite="PatienceBar", color=[0.23, 0.14, 0.08, 1])
    bars = [obj(f"Slot{i}", [-80 + 40 * (i - 1), 0, 0],
                [comp("RectTransform", sizeDelta=[30, 24]), comp("Image", **slot)])
            for i in range(1, 6)]
    bars += [obj(f"Bar{i}", [-80 + 40 * (i - 1), 0, 0], [
        comp("RectTransform", sizeDelta=[30, 24]),
        comp("Image", sprite="PatienceBar", color=[0.96, 0.73, 0.23, 1]),
        comp("PlayITween", callType="OnEnable", tweenType="ScaleFrom", tweenValue=[1.4, 1.4, 1],
             duration=0.25, easeType="easeOutBack", playFromInitialValues=True)],
        active=False) for i in range(1, 6)]
    return obj("ComboMeter", [-850, 322, 0], [
        comp("RectTransform", sizeDelta=[210, 215]),
        comp("Image", sprite="PopupBackground", color=[0.35, 0.23, 0.13, 1])], children=[
        obj("Ring", [0, 48, 0], [comp("RectTransform", sizeDelta=[96, 96]),
                                 comp("Image", sprite="TimerRing", color=[0.23, 0.14, 0.08, 1])]),
        obj("ComboTimer", [0, 48, 0], [
            comp("RectTransform", sizeDelta=[96, 96]),
            comp("Image", sprite="TimerRing", color=[0.96, 0.73, 0.23, 1], type="Filled",
                 fillMethod="Radial360", fillOrigin=2, fillAmount=0)],
            children=[obj("Count", [0, 0, 0], [
                comp("RectTransform", sizeDelta=[80, 60]),
                comp("Text", text="", fontSize=34, color=[1, 0.96, 0.89, 1],
                     alignment="MiddleCenter")])]),
        obj("ComboBars", [0, -37, 0], [comp("RectTransform", sizeDelta=[210, 30])],
            children=bars),
        obj("Caption", [0, -78, 0], [
            comp("RectTransform", sizeDelta=[190, 40]),
            comp("Text", text="COMBO", fontSize=28, color=[1, 0.96, 0.89, 1],
                 alignment="MiddleCenter")]),
    ])


def plate_objects(k, pal):
    """The plates: three on the counter, each on its mat."""
    objects = [obj(f"PlateMat{i + 1}", [-3 + 3 * i, -1.33, 1], [
        sprite(hex_color(pal["mat"]), "Kitchen", 0, "PlateMat")]) for i in range(3)]
    plates = []
    for i in range(3):
        plates.append(obj(f"Plate{i + 1}", [-3 + 3 * i, -1.3, 0], [
            comp("HolderInfo", sortingOrder=10 + 10 * i, sortingOrderAdder=5),
            comp("BoxCollider2D", size=[1.6, 1.2]),
            # Half a second for the second tap: a desktop double click may be 400 ms apart.
            comp("SingleOrderServe", holderInfo=f"Plates/Plate{i + 1}#HolderInfo", tapTime=0.5),
        ]))
    objects.append(obj("Plates", components=[comp(
        "ServingTray", empty="PlateBase", defCumID=k.def_cum_id,
        holders=[f"Plates/Plate{i + 1}#HolderInfo" for i in range(3)])], children=plates))
    return objects


# The trash can, left of the first plate on the counter: a tap on it throws away the plate last
# pressed that no customer took; every throw (a double tap on a plate too) puffs.
TRASH_CAN_AT = [-4.85, -1.2, -0.1]


def trash_can_objects():
    return [obj("TrashCan", TRASH_CAN_AT, [
        sprite(WHITE, "Kitchen", 6, "TrashCan"),
        comp("BoxCollider2D", size=[1.0, 1.2]),
        comp("PlayITween", callType="Manual", tweenType="PunchScale", tweenValue=[0.25, 0.2, 0],
             duration=0.5),
        comp("TrashCan", puff="TrashCan/Puff#ParticleSystem", bump="TrashCan#PlayITween",
             open="TrashCan/LidOpen"),
    ], children=[
        obj("LidOpen", [0, 0.5, -0.01], [sprite(WHITE, "Kitchen", 7, "TrashLidOpen")],
            active=False),
        obj("Puff", [0, 0.55, -0.05], [comp("ParticleSystem", emitter="TrashPuff",
                                             playOnAwake=False, sortingLayerName="Popups",
                                             sortingOrder=2)]),
    ], scale=[0.85, 0.85, 1])]


def stove_places(k):
    """The x of each stove, then the x after the last one: the first at -5.5, each next one 3.2
    to the right."""
    x = -5.5
    places = []
    for _ in k.stoves:
        places.append(x)
        x += 3.2
    return places + [x]


def stove_objects(k, pal):
    """Stoves along the bottom left, each with its supply bin below it; up to three cooking
    holders each, one more shown per upgrade level."""
    objects = []
    for st, x in zip(k.stoves, stove_places(k)):
        objects.append(stove(k, st, x, pal))
        objects.append(crate(f"{st.name}Bin", [x, -4.4, 0], pal, art.BIN_ICONS[f"{st.name}Bin"], [
            comp("BoxCollider2D", size=[1.2, 0.7]),
            comp("BinCookingItems", productToInstantiate=f"{k.prefix}_{st.ing}Raw",
                 isCoreIngredient=st.core, _Tray=f"{st.name}#CookingTray"),
        ]))
    return objects


def stove(k, st, x, pal):
    name = st.name
    slots = range(STOVE_HOLDERS)
    holders = [obj(f"Holder{h + 1}", [-1 + h, 0.05, -0.2], [
        comp("HolderInfo", sortingOrder=5)], active=False) for h in slots]
    locks = [obj(f"Lock{h + 1}", [-1 + h, 0.05, -0.1],
                 [sprite(WHITE, "Items", 30, art.SLOT_LOCKED)],
                 children=[obj("Badge", [0, 0, -0.01],
                               [sprite(WHITE, "Items", 31, "LockBadge")])]) for h in slots]
    burners = [obj(f"Burner{h + 1}", [-1 + h, 0.05, -0.05], [
        sprite(WHITE, "Kitchen", 1, art.BURNERS[name])]) for h in slots]
    knobs = [obj(f"Knob{h + 1}", [-1 + h, -0.6, -0.05],
                 [sprite(hex_color(pal["knob"]), "Kitchen", 2, "StoveKnob")]) for h in slots]
    return obj(name, [x, -3.0, 0], [
        sprite(WHITE, "Kitchen", 0, art.stove_sprite(name)),
        comp("CookingTray", _ServingTray="Plates#ServingTray",
             holders=[f"{name}/Holder{h + 1}#HolderInfo" for h in slots]),
        comp("UpgradeTimer", id=st.item),
        comp("SetSprite", id=st.item, spriteUpgrades=[art.stove_sprite(name)] * 5),
        comp("UpgradeQuantity", id=st.item,
             holders=[f"{name}/Holder{h + 1}" for h in slots],
             lockGO=[f"{name}/Lock{h + 1}" for h in slots]),
    ], children=holders + locks + burners + knobs)


def bin_objects(k, pal):
    """Bins of uncooked items, in a row along the bottom, right of the stoves."""
    after_stoves = stove_places(k)[-1]
    bx = after_stoves - 1.1 if len(k.stoves) > 1 else -3.0
    objects = []
    for b in k.bins:
        objects.append(crate(f"{b.name}Bin", [bx, -4.4, 0], pal, art.BIN_ICONS[f"{b.name}Bin"], [
            comp("BoxCollider2D", size=[1.2, 0.7]),
            comp("BinUncookedItems", productToInstantiate=f"{k.prefix}_{b.ing}",
                 isCoreIngredient=b.core, _Tray="Plates#ServingTray", preReq=b.pre_req),
        ]))
        bx += 1.2
    return objects


def side_objects(k, pal):
    """Side machines on the right, each with its tray below it: the cups (or fries) wait on the
    tray, and a tap on the tray serves them (or puts them on plates)."""
    objects = []
    mx = 7.3
    for s in k.sides:
        objects.append(side_machine(k, s, mx, pal))
        objects.append(side_tray(k, s, mx, pal))
        mx -= 2.4
    return objects


def side_holders(s):
    return [f"{s.name}Machine/Holder{h + 1}" for h in range(SIDE_HOLDERS)]


def side_machine(k, s, mx, pal):
    machine = f"{s.name}Machine"
    # The cups stand side by side on the tray below the machine.
    holders = [obj(f"Holder{h + 1}", [-0.7 + 0.7 * h, -1.55, -0.2], [
        comp("HolderInfo", sortingOrder=20, sortingOrderAdder=2)], active=False)
        for h in range(SIDE_HOLDERS)]
    body = [obj("Window", [0, 0.22, -0.02], [sprite(hex_color(pal["window"]), "Kitchen", 2,
                                                    "MachineWindow")]),
            obj("Body", [0, 0.22, -0.05], [sprite(WHITE, "Kitchen", 3, f"{s.name}MachineOff"),
                                           comp("Animator", controller=machine)])]
    order = "AutoSideOrder" if s.kind == "auto" else "TapSideOrder"
    machine_fields = dict(
        id=s.item, holders=[h + "#HolderInfo" for h in side_holders(s)],
        productToIns=f"{k.prefix}_{s.ing}Side", upgradeQuantity=f"{machine}#UpgradeQuantity")
    if s.container:
        machine_fields["emptyGO"] = f"{k.prefix}_{s.ing}Cup"
    machine_fields[k.flag] = True
    doors = []
    if s.kind == "tap":
        doors = [obj("DefDoor", [0, -0.55, -0.06], [sprite(hex_color(pal["stove"]), "Kitchen",
                                                            4, "Door")]),
                 obj("NewDoor", [0, -0.55, -0.06], [sprite([1, 0.78, 0.25, 1], "Kitchen", 4,
                                                            "Door")], active=False)]
        machine_fields["binDefDoor"] = f"{machine}/DefDoor"
        machine_fields["binNewDoor"] = f"{machine}/NewDoor"
    comps = [
        sprite(WHITE, "Kitchen", 1, art.machine_base(s.name)),
        comp(order, **machine_fields),
        comp("UpgradeQuantity", id=s.item, holders=side_holders(s),
             MachineUpgrades=[f"{machine}/Body"] * SIDE_HOLDERS),
        comp("SetSprite", id=s.item, spriteUpgrades=[art.machine_base(s.name)] * 5,
             MachineUpgrades=[f"{machine}/Body"] * 3),
        comp("UpgradeTimer", id=s.item),
    ]
    if s.kind == "tap":
        comps.append(comp("BoxCollider2D", size=[1.6, 1.0], offset=[0, 0.2]))
    return obj(machine, [mx, -2.8, 0], comps, body + holders + doors + [side_timer(s, order)])


def side_timer(s, order):
    # The timer pops its ring in and out by scaling its own object, so it sits on a child of the
    # machine, never on the machine itself.
    machine = f"{s.name}Machine"
    ring = 0.6
    return obj("Timer", [0.72, 0.68, -0.3], [
        comp("TimerForProcessing", t_id=s.item, _SideOrder=f"{machine}#{order}",
             _UpgradeTimer=f"{machine}#UpgradeTimer", timerFG=f"{machine}/Timer/Ring")],
        children=[
            world_canvas("RingBack", [0, 0, 0], [ring, ring], extra=[
                comp("Image", sprite="TimerDisc", raycastTarget=False)]),
            world_canvas("Ring", [0, 0, -0.01], [ring * 0.92, ring * 0.92], extra=[
                comp("Image", sprite="TimerRingCook", raycastTarget=False, type="Filled",
                     fillMethod="Radial360", fillOrigin=2, fillAmount=0)], order=-9)],
        scale=[0, 0, 0])


def side_tray(k, s, mx, pal):
    """The tray below a machine: a tap serves its side items, or sends them to the plates."""
    tray = sprite(hex_color(pal["tray"]), "Kitchen", 0, "ServeTray")
    holders = [h + "#HolderInfo" for h in side_holders(s)]
    if s.served == "direct":
        return obj(f"{s.name}Serve", [mx, -4.4, -0.2], [
            tray,
            comp("BoxCollider2D", size=[2.0, 0.8]),
            comp("MultipleOrderServe", Holders=holders)])
    return obj(f"{s.name}ToPlate", [mx, -4.4, -0.2], [
        tray,
        comp("BoxCollider2D", size=[2.0, 0.8]),
        comp("TapSideOrderIngredient", sideHolders=holders,
             productToInstantiate=f"{k.prefix}_{s.ing}OnPlate", preReq=s.onto,
             isCoreIngredient=False, _ServingTray="Plates#ServingTray")])


def hud_objects():
    """The dazzler boost's sparkles and the shift's HUD: the scene refers to the HUD template
    (templates/KitchenHUD.json, written by tools/hud/make_hud.py), whose dazzler controller
    plays the sparkles of this scene."""
    return boost_effects() + [
        template_ref("KitchenHUD",
                     overrides={"KitchenHUD#DazzlerBoostController": {"dazzlerPS": "DazzlerFX"},
                                "KitchenHUD#CupCakeBoostController": {"effect": "CupcakeFX"}}),
    ]


def boost_effects():
    """The particles the in-shift boosts play in the kitchen: the dazzler's sparkles over the
    seats, and the cupcake's over the customer who gets it (the cupcake controller moves them)."""
    return [
        obj("DazzlerFX", [0, 1.5, -1], [
            comp("ParticleSystem", emitter="Fireworks", playOnAwake=False)]),
        obj("CupcakeFX", [0, 2.5, -1], [
            comp("ParticleSystem", emitter="CupcakeSparkle", playOnAwake=False,
                 sortingLayerName="Popups", sortingOrder=5)]),
    ]


def loading_objects(k):
    """The loading screen (templates/LoadingScreen.json, hand-written). It provides the scene
    changes, so the HUD's home and result buttons leave through it and show this restaurant's
    picture on the way back to the map."""
    return [template_ref("LoadingScreen", overrides={"LoadingScreen#ChangeScene": {
        "GpId": k.store, "sceneName": "SelectionScreen"}})]


# ---------------------------------------------------------------------------------------------
# The kitchen's life: decorations that loop behind the shift, all under one object named "Life"
# whose LifeSwitch turns it off while the player asks for reduced motion. Content alone:
# looping tweens (PlayITween) and animators move them. They sit on the Background layer, so
# everything of the shift is drawn over them, and carry no collider or tap target.
# ---------------------------------------------------------------------------------------------
def backdrop_point(bx, by, z=0.0):
    """A point of the backdrop picture (1280 x 720) in the kitchen's world units."""
    u = kitchen_svg.BACKDROP_PER_UNIT
    return [round((bx - kitchen_svg.BW / 2) / u, 3), round((kitchen_svg.BH / 2 - by) / u, 3), z]


def life_sprite(name, sprite_name, at, order, colour=WHITE, comps=(), children=None,
                scale=None):
    return obj(name, at, [sprite(colour, "Background", order, sprite_name)] + list(comps),
               children=children, scale=scale)


def tween(kind, value, seconds, loop="loop", ease="linear", delay=0):
    return comp("PlayITween", callType="Awake", tweenType=kind, tweenValue=value,
                duration=seconds, delay=delay, easeType=ease, loopType=loop, isLocal=True)


# The clouds: their height in each window's glass from its top, and the seconds they take to
# drift across it.
WINDOW_CLOUDS = [30, 46]
CLOUD_SECONDS = 21
# The steam's puffs: seconds to rise, sideways drift and rise in backdrop pixels.
STEAM = [(2.9, -8, 70), (4.1, 6, 88)]


def kitchen_life(k):
    """Clouds drifting behind the windows' glass, the clock's second hand turning, steam rising
    from the pot on the shelf. Each moving thing is as few tweens as it can be: a kitchen frame
    pays for every one (animators cost more still, so there are none)."""
    night = k.scene == "SteakGP"
    kids = []
    # One breeze moves both clouds: each stays inside its glass, and the window's cross bars,
    # drawn again over it, hide it where it passes them.
    clouds = []
    for n, ((x, y, w, h), high) in enumerate(zip(kitchen_svg.WINDOWS, WINDOW_CLOUDS), start=1):
        clouds.append(life_sprite(f"Cloud{n}", "LifeCloudNight" if night else "LifeCloud",
                                  backdrop_point(x + 32, y + high), 1))
    x, y, w, h = kitchen_svg.WINDOWS[0]
    across = backdrop_point(kitchen_svg.BW / 2 + w - 64, kitchen_svg.BH / 2)
    kids.append(obj("Clouds", [0, 0, 0], [tween("MoveTo", across, CLOUD_SECONDS,
                                                loop="pingPong", ease="easeInOutSine")],
                    children=clouds))
    time = "Night" if night else "Day"
    for n, (x, y, w, h) in enumerate(kitchen_svg.WINDOWS, start=1):
        middle = backdrop_point(x + w / 2, y + h / 2)
        kids.append(life_sprite(f"BarUpright{n}", f"WindowBarUpright{time}", middle, 3))
        kids.append(life_sprite(f"BarAcross{n}", f"WindowBarAcross{time}", middle, 3))
    # The second hand: two half turns a minute, one on the other, make the whole turn (a
    # single rotation tween takes the shorter way round).
    half = [0, 0, -179.99]
    kids.append(obj("SecondHand", backdrop_point(*kitchen_svg.CLOCK_AT),
                    [tween("RotateTo", half, 60)],
                    children=[life_sprite("Hand", "ClockSecondHand", [0, 0, 0], 1,
                                          comps=[tween("RotateTo", half, 60)])]))
    # Steam: a puff hangs below the point it rises to, on an object there that shrinks to
    # nothing; so one tween carries the puff up from the pot's mouth as it thins away.
    mx, my = kitchen_svg.POT_MOUTH
    for n, (seconds, drift, rise) in enumerate(STEAM, start=1):
        top = backdrop_point(mx + drift, my - rise)
        mouth = backdrop_point(mx, my)
        below = [round(mouth[0] - top[0], 3), round(mouth[1] - top[1], 3), 0]
        kids.append(obj(f"Steam{n}", top, [tween("ScaleTo", [0.05, 0.05, 1], seconds)],
                        children=[life_sprite("Puff", "SteamPuff", below, 1,
                                              colour=[1, 1, 1, 0.7])]))
    return [obj("Life", [0, 0, 6], [comp("LifeSwitch")], children=kids)]


# ---------------------------------------------------------------------------------------------
# Lessons: the kitchens' tutorials (content/../tools/content/tutorial_json.py builds them)
# ---------------------------------------------------------------------------------------------
# A world unit of the kitchen camera (orthographic size 5) in reference canvas pixels.
CANVAS_PER_UNIT = 108


def spot(path, world):
    """A world spot of the kitchen and where it lands on the reference canvas."""
    return dict(spot=path, at=(world[0] * CANVAS_PER_UNIT, world[1] * CANVAS_PER_UNIT))


def place(k, name):
    """The world position of a station, bin, holder or plate of kitchen `k`, by object path."""
    stoves = dict(zip([st.name for st in k.stoves], stove_places(k)))
    if "/" in name:
        parent, child = name.split("/")
        if parent == "Plates":
            return (-3 + 3 * (int(child[-1]) - 1), -1.3)
        x = stoves[parent]
        return (x - 1 + (int(child[-1]) - 1), -2.95)
    if name.endswith("Machine"):
        i = [f"{sd.name}Machine" for sd in k.sides].index(name)
        return (7.3 - 2.4 * i, -2.8)
    station = name[:-3]
    if station in stoves:
        return (stoves[station], -4.4)
    after_stoves = stove_places(k)[-1]
    bx = after_stoves - 1.1 if len(k.stoves) > 1 else -3.0
    return (bx + 1.2 * [b.name for b in k.bins].index(station), -4.4)


def at(k, name, text, **extra):
    return tut.Part(text, **spot(name, place(k, name)), **extra)


def bin_call(name):
    return {"target": name, "method": "TutorialHelper_PlaceItem"}


def donut_parts(k):
    """The first shift of the donut shop, step by step: every glazed donut its five customers
    order (one of them wants two), the first one with each step explained."""
    fry = "FryerBin"
    donut = "Fryer/Holder1"
    plate = "Plates/Plate1"

    def another(first, serve="Serve it!"):
        return [at(k, fry, first), at(k, donut, "Golden? Tap the donut\nto put it on a plate."),
                at(k, "GlazeBin", "Dip it in the glaze."), at(k, plate, serve)]

    return [
        at(k, fry, "Customers want donuts!\nTap the dough to fry one."),
        at(k, donut, "It's frying: the ring fills\nas it cooks.", wait=2),
        at(k, donut, "When it's golden, tap the\ndonut to put it on a plate."),
        at(k, "GlazeBin", "Now dip it: tap the glaze."),
        at(k, plate, "A glazed donut! Tap the\nplate to serve it."),
        tut.Part("Every customer has a patience bar.\nServe them before it runs out:\n"
                 "happy customers leave a like!", wait=5),
        *another("Next customer! Fry\nanother donut.", "Serve it!"),
        *another("This customer wants two:\nfry the first one.", "One down, one to go!"),
        *another("And fry the second one.", "Serve it!"),
        *another("You've got it! Another\ndonut for the next customer.", "Serve it!"),
        *another("Last one!", "Serve it and finish\nyour first shift!"),
    ]


def burger_parts(k):
    """The first shift of the burger bar: a burger is built from the bun up; the machines."""
    plate = "Plates/Plate1"
    patty = "Grill/Holder1"
    return [
        at(k, "BunsBin", "Burgers are built from the\nbottom up: tap a bun first."),
        at(k, "GrillBin", "Now put a patty on the grill."),
        at(k, patty, "It's sizzling: the ring fills\nas it cooks.", wait=2),
        at(k, patty, "When it's cooked, tap the\npatty to put it on the bun."),
        at(k, plate, "A burger! Tap the plate\nto serve it."),
        # While the served plate flies to its customer, the plate is not free yet.
        tut.Part("Well done! Now one more,\nin the same order.", wait=1.5),
        at(k, "BunsBin", "The bun first...", mark=True),
        at(k, "GrillBin", "...then a patty..."),
        at(k, patty, "...onto the bun when\nit's cooked..."),
        at(k, plate, "...and serve it!"),
        # Words only: a tap on a bin would count as this lesson's action.
        tut.Part("Later customers want cheese\nand lettuce: they go on top\n"
                 "of the patty, cheese first.", wait=4),
        at(k, "FriesMachine", "Later you'll open the machines:\nthey make fries and drinks\n"
           "by themselves.", wait=4, side="left"),
        tut.Part("Always in order: bun, patty,\ncheese, then lettuce.\nGood luck, chef!",
                 wait=4),
    ]


def burnt_parts(k):
    """Level 13: food left on the grill burns, and a burnt patty goes to the bin."""
    patty = "Grill/Holder1"
    return [
        at(k, patty, "Watch what happens to a patty\nleft on the grill too long...",
           wait=3, burn=True, calls=[bin_call("GrillBin")]),
        at(k, patty, "Burnt! Tap the burnt patty\nto throw it away.", burn=True, mark=True),
        tut.Part("Keep an eye on the rings:\nwhen one turns red, the food\nis about to burn!",
                 wait=4),
        # The lesson goes on with the trash (its own sequence: another action ends its step).
        tut.Part(None, calls=[{"target": tut.CANVAS, "component": "TutorialManager",
                               "method": "StartTutorial", "argument": 2}]),
    ]


def trash_parts(k):
    """Level 13, continued: a plate nobody wants goes to the trash with a double tap."""
    return [
        at(k, "Plates/Plate1", "A plate nobody ordered?\nDouble-tap it to throw\nit away.",
           calls=[bin_call("BunsBin")]),
        tut.Part("Careful: some shifts forbid\nthrowing food away!", wait=4),
    ]


def breakfast_parts(k):
    """The first shift of the breakfast diner: pancakes from the griddle with honey on top."""
    cakes = "Griddle/Holder1"
    return [
        at(k, "GriddleBin", "Good morning! Tap the batter\nto pour a pancake."),
        at(k, cakes, "It's cooking: the ring fills\nas it cooks.", wait=2),
        at(k, cakes, "Golden? Tap the pancakes\nto put them on a plate."),
        at(k, "SyrupBin", "Now the honey: tap it to\ndrizzle it over the stack."),
        at(k, "Plates/Plate1", "Honey pancakes! Tap the\nplate to serve them.", mark=True),
        tut.Part("Watch the bubbles: a stack\nwith a golden drizzle wants\nhoney, a plain one"
                 " doesn't.", wait=4),
        tut.Part("Later you'll fry eggs and bacon\non their own pans.\nGood morning, chef!",
                 wait=4),
    ]


def steak_parts(k):
    """The first shift of the steak house: a steak off the grill, pepper or mushrooms on top."""
    steak = "CharGrill/Holder1"
    return [
        at(k, "CharGrillBin", "Welcome to the steak house!\nTap a steak to grill it."),
        at(k, steak, "It's sizzling: the ring fills\nas it cooks.", wait=2),
        at(k, steak, "Done? Tap the steak to\nput it on a plate."),
        at(k, "PepperMillBin", "This guest wants pepper:\ntap the mill."),
        at(k, "Plates/Plate1", "A peppered steak! Tap\nthe plate to serve it.", mark=True),
        # Words only: a tap on a bin would count as this lesson's action.
        tut.Part("Others want mushrooms: fry\nthem in the pan, then tap\nthem onto a steak.",
                 wait=4),
        tut.Part("A steak first, always:\npepper and mushrooms go on\ntop. Enjoy the evening!",
                 wait=4),
    ]


# The level where each dish code first appears in an order, and where each kind of tier first
# comes ("timer", "dontLooseCustomer"); filled by main() from the levels it writes.
FIRSTS = {}


def first_appearances(orders, pins):
    firsts = {}
    for n, level in enumerate(orders["levels"], start=1):
        for tier in level["subLevel"]:
            for c in tier["customerCount"]:
                for o in c["order"]:
                    firsts.setdefault(int(o["item"].split("_")[1]), n)
    for n, pin in enumerate(pins, start=1):
        for t in pin["_Tiers"]:
            if t.get("type") == "Timer":
                firsts.setdefault("timer", n)
            if t.get("dontLooseCustomer"):
                firsts.setdefault("dontLooseCustomer", n)
    return firsts


# The one-time hints: (what it is about, the dish code or tier kind that brings it, the spot
# beside which it stands (None: under the top bar), its words). Each shows once, in the
# kitchen where it first comes, the first shift with it that has no lesson.
HINTS = {
    "BurgerGP": [
        ("A patty goes on a bun", 301, "BunsBin", "Burgers start with a bun:\nput the bun on"
         " the plate,\nthen the patty on top."),
        ("The first cheese", 302, "CheeseSlicesBin", "New: cheese! Tap it after\nthe patty"
         " to lay a slice\non the burger."),
        ("The first lettuce", 303, "LettuceLeavesBin", "New: lettuce! It goes on\nlast, over"
         " the cheese."),
        ("The first fries", 304, "FriesMachine", "New: fries! Tap the fryer\nand put the fries"
         " on a\nplate beside the burger."),
        ("The first soda", 401, "SodaMachine", "New: soda! The machine\npours it; tap a cup"
         " to\nserve it."),
    ],
    "BreakfastGP": [
        ("The first honey", 502, "SyrupBin", "Honey goes on the pancakes:\nlook for the golden"
         "\ndrizzle in the order."),
        ("The first butter", 503, "ButterBin", "New: butter! A pat goes on\ntop of the honey"
         " pancakes."),
    ],
    "SteakGP": [
        ("The first pepper", 702, "PepperMillBin", "Pepper goes on the steak:\nlook for the"
         " black grains\nin the order."),
        ("The first gravy", 704, "GravyBin", "New: gravy! Pour it over\na baked potato."),
        ("The first wine", 801, "WineMachine", "New: wine! The machine\npours it; tap a glass"
         " to\nserve it."),
    ],
}
# Hints about a kind of tier, in every kitchen (one preference: each shows once in the game).
RULE_HINTS = [
    ("The first timed tier", "timer", "A timed shift: reach the\ntarget before the clock"
     "\nruns out!"),
    ("The first no-lost-customer tier", "dontLooseCustomer", "Careful: in this shift, one"
     "\ncustomer leaving unserved\nends it!"),
]


def hint_parts(k, where, text):
    if where is None:
        return [tut.Part(text, wait=5, hint=True, mark=True)]
    return [at(k, where, text, wait=5, hint=True, mark=True)]


def hint_key(description):
    return "Hint" + "".join(w.capitalize() for w in description.replace("-", " ").split())


# The lessons of each kitchen, by sequence number: the kitchen starts sequence 0 at a
# restaurant's first level and sequence 1 at level 13; the hints come after them.
LESSONS = {
    "DonutGP": [("The donut shop's first shift", "MakeFood", "DonutTutorialDone", donut_parts)],
    "BurgerGP": [("The burger bar's first shift", "MakeFood", "BurgerTutorialDone", burger_parts),
                 ("Burnt food", "BurntFoodTutorial", "BurntFoodTutorialDone", burnt_parts),
                 ("The trash", "TrashFoodTutorial", "TrashFoodTutorialDone", trash_parts)],
    "BreakfastGP": [("The breakfast diner's first shift", "MakeFood", "BreakfastTutorialDone",
                     breakfast_parts)],
    "SteakGP": [("The steak house's first shift", "MakeFood", "SteakTutorialDone", steak_parts)],
}


def lesson_objects(k):
    """The kitchen's tutorial canvas with its lessons and one-time hints."""
    lessons = LESSONS.get(k.scene, [])
    sequences = [tut.sequence(i, d, tag, key, parts(k))
                 for i, (d, tag, key, parts) in enumerate(lessons)]
    hints = []
    first_of_kitchen = FIRST_LEVELS[k.store]
    items = [(d, FIRSTS.get(code, 0), where, text, "")
             for d, code, where, text in HINTS.get(k.scene, [])]
    items += [(d, FIRSTS.get(rule, 0), None, text, rule) for d, rule, text in RULE_HINTS]
    for d, level, where, text, rule in items:
        if not level:
            continue
        seq = len(sequences)
        # The bun's hint backs up the burger bar's lesson: it is due only while that is undone.
        key = "BurgerTutorialDone" if code_of(d) == 301 else hint_key(d)
        sequences.append(tut.sequence(seq, d, "", key, hint_parts(k, where, text)))
        hints.append(dict(description=d, sequence=seq, fromLevel=max(level, first_of_kitchen),
                          rule=rule))
    if not sequences:
        return []
    return [tut.tutorial_canvas(sequences, hints=hints)]


def code_of(description):
    for hints in HINTS.values():
        for d, code, *_ in hints:
            if d == description:
                return code
    return None


# ---------------------------------------------------------------------------------------------
# Upgrade store
# ---------------------------------------------------------------------------------------------
def upgrade_table(kind, store, item):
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


STORE_ITEMS = "data/store-items.json"


def store_error(where, message):
    raise SystemExit(f"content/{STORE_ITEMS}: {where}: {message}")


def store_things(k):
    """What a kitchen's store items can improve, by name: each stove and side machine (its
    holders and timer: a QuantityAndTimer item) and each product placed on a plate or served
    (its coins: a Coins item), with the store item whose id its reader carries and its
    picture (the first sprite of its own art)."""
    things = {}
    for st in k.stoves:
        things[st.name] = ("QuantityAndTimer", st.item, art.stove_sprite(st.name))
        product = f"{k.prefix}_{st.product}"
        things[product] = ("Coins", st.coins, art.PRODUCT_LOOKS[product].layers[0].sprite)
    for b in k.bins:
        product = f"{k.prefix}_{b.ing}"
        things[product] = ("Coins", b.coins, art.PRODUCT_LOOKS[product].layers[0].sprite)
    for sd in k.sides:
        things[f"{sd.name}Machine"] = ("QuantityAndTimer", sd.item, art.machine_base(sd.name))
        product = f"{k.prefix}_{sd.ing}Side"
        if sd.served == "plate":
            product = f"{k.prefix}_{sd.ing}OnPlate"
        things[product] = ("Coins", sd.coins, art.PRODUCT_LOOKS[product].layers[0].sprite)
    return things


def store_items(game_data):
    """The hand-written store lists (data/store-items.json), checked against the kitchens and the
    save's item records: by kitchen scene, each item's id, name, type, what it improves, its
    effect line and picture."""
    with open(os.path.join(CONTENT, STORE_ITEMS)) as f:
        stores = json.load(f)["stores"]
    records = game_data["_Worlds"]["_Countries"][0]["_Stores"]
    out = {}
    for n, k in enumerate(KITCHENS):
        if n >= len(stores) or stores[n].get("kitchen") != k.scene:
            store_error(f"stores[{n}]", f"expected the store of {k.scene}")
        things = store_things(k)
        names = {it["id"]: it["name"] for it in records[k.store - 1]["_StoreItem"]}
        seen_ids, seen_things, items = set(), set(), []
        for i, it in enumerate(stores[n]["items"]):
            at = f"stores[{n}].items[{i}]"
            thing = it.get("improves", "")
            if thing not in things:
                store_error(at + ".improves", f"'{thing}' is no station, machine or food of "
                            f"{k.scene} (one of {', '.join(sorted(things))})")
            kind, reader_id, picture = things[thing]
            if it["id"] != reader_id:
                store_error(at + ".id", f"{it['id']}, but {thing} reads item {reader_id}")
            if it["id"] in seen_ids or thing in seen_things:
                store_error(at, f"item {it['id']} ({thing}) is listed twice")
            if names.get(it["id"]) != it["name"]:
                store_error(at + ".name", f"'{it['name']}', but data/game-data.json names item "
                            f"{it['id']} of store {k.store} '{names.get(it['id'])}'")
            if not it.get("effect"):
                store_error(at + ".effect", "an item says in one line what it does")
            seen_ids.add(it["id"])
            seen_things.add(thing)
            items.append(dict(it, type=kind, picture=picture))
        missing = sorted(set(v[1] for v in things.values()) - seen_ids)
        if missing:
            store_error(f"stores[{n}]", f"{k.scene} reads items {missing} that its store "
                        "does not sell")
        out[k.scene] = items
    return out


def store_template(game_data):
    listed = store_items(game_data)
    groups = []
    children = []
    for k in KITCHENS:
        sid = k.store
        group = obj(f"Store{sid}")
        group["children"] = []
        refs = []
        for it in listed[k.scene]:
            iid = it["id"]
            path = f"UpgradeStore/Store{sid}/Item{iid}"
            refs.append(path + "#StoreItemInfo")
            table = [dict(row, sprite=it["picture"]) for row in upgrade_table(it["type"], sid, iid)]
            group["children"].append(obj(f"Item{iid}", components=[comp(
                "StoreItemInfo", id=iid, name=it["name"], type=it["type"],
                improves=it["improves"], effect=it["effect"], upgrade=table)]))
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
    stations = {st.code: {st.item} for st in k.stoves}
    stations.update({b.code: set() for b in k.bins})
    stations.update({sd.code: {sd.item} for sd in k.sides})
    made = plate_steps(k)
    return {code: set().union(*(stations[c] for c in dish_chain(made, code)))
            for code in k.dishes}


def dish_first_levels(k):
    """The first level whose customers may order each dish by its bins' items (0: any)."""
    first = {b.code: b.first_level for b in k.bins}
    made = plate_steps(k)
    return {code: max((first.get(c, 0) for c in dish_chain(made, code)), default=0)
            for code in k.dishes}


# The first level of each restaurant (by store).
FIRST_LEVELS = {1: 1, 2: 11, 3: 41, 4: 76}
LEVEL_COUNT = 110
# The least patience (seconds) of a restaurant's customers: the longer its recipes and the more
# stoves a dish needs, the longer they wait. Tuned with the balance simulator (docs/balance.md).
PATIENCE_FLOOR = {1: 22, 2: 24, 3: 24, 4: 34}
# Levels of a restaurant between one arrival pace (Easy, Normal, Hard) and the next.
PACE_STEP = 6
# A tier that ends at the first customer who leaves unserved (dontLooseCustomer in the level
# pins) gives its customers this much more patience, and comes one arrival pace slower.
NO_LOSS_PATIENCE = 12
# The game's first levels, played before the store opens (level 4) with one fryer place: their
# customers wait this much longer, so a new player who is still finding the bins is not punished.
FIRST_SHIFTS_PATIENCE = {1: 20, 2: 20, 3: 16}


def customer_orders(game_data, pins):
    levels = []
    stores = game_data["_Worlds"]["_Countries"][0]["_Stores"]
    for n in range(1, LEVEL_COUNT + 1):
        store = max(s for s, first in FIRST_LEVELS.items() if n >= first)
        k = KITCHENS[store - 1]
        unlock = {it["id"]: it["unlockInLevel"] for it in stores[store - 1]["_StoreItem"]}
        # Only dishes whose stations the level has reached and whose toppings it has
        # introduced.
        first = dish_first_levels(k)
        dishes = [d for d, items in dish_stations(k).items()
                  if all(unlock[i] <= n for i in items) and first[d] <= n]
        step = n - FIRST_LEVELS[store]
        tiers = []
        for t in range(3):
            patience = max(PATIENCE_FLOOR[store], 40 - step - 3 * t)
            patience += FIRST_SHIFTS_PATIENCE.get(n, 0)
            pace = min(2, (step + t) // PACE_STEP)
            if pins[n - 1]["_Tiers"][t].get("dontLooseCustomer"):
                patience += NO_LOSS_PATIENCE
                pace = max(0, pace - 1)
            difficulty = ["Easy", "Normal", "Hard"][pace]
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


# ---------------------------------------------------------------------------------------------
# Sprites, their looks and the animators
# ---------------------------------------------------------------------------------------------
def write_svg(out, rel, text):
    """Writes vector art under the content folder, marked as generated in an XML comment."""
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(f"<!-- Generated by {TOOL}: do not edit; run it again. -->\n")
        f.write(text)


def write_art(out):
    """The kitchens' sprites (kitchen-sprites.json) and the looks of the tinted ones
    (kitchen-art.json), beside the hand-made sprites.json and art.json of the interface; and
    the figures' and machines' animators."""
    sprites = art.all_sprites()
    write_rows(out, "kitchen-sprites.json", TOOL, "sprites",
               [dict({"name": name, "source": d["source"], "size": d["size"]},
                     **({"pivot": d["pivot"]} if d.get("pivot") else {}))
                for name, d in sprites.items()])
    looks = []
    for name, d in sprites.items():
        if d["source"].endswith(".svg"):
            # Vector art is named in the art table, where the content check reads each file.
            looks.append({"sprite": name, "svg": d["source"]})
            continue
        if not d.get("tint"):
            continue
        kind, look = d["source"].split(":", 1)
        looks.append({"sprite": name, kind: look, "tint": d["tint"]})
    write_rows(out, "kitchen-art.json", TOOL, "art", looks)
    for rel, text in kitchen_svg.pictures().items():
        write_svg(out, f"art/{rel}", text)
    for n in range(1, 7):
        write_json(out, f"animators/Guest{n}.json", TOOL, art.guest_animator(n))
    for name in art.MACHINE_ICONS:
        write_json(out, f"animators/{name}Machine.json", TOOL, art.machine_animator(name))


def main():
    out = output_folder(__doc__.splitlines()[0])
    with open(os.path.join(CONTENT, "data", "game-data.json")) as f:
        game_data = json.load(f)
    # The level pins are the designers' hand-written tiers (the constraints of each tier).
    with open(os.path.join(CONTENT, "levels", "level-pins.json")) as f:
        pins = json.load(f)["levels"]
    orders = customer_orders(game_data, pins)
    # The hints are due where their dish or tier kind first appears.
    FIRSTS.update(first_appearances(orders, pins))
    for k in KITCHENS:
        for name, t in templates_for(k).items():
            write_json(out, f"templates/{name}.json", TOOL, t)
        write_json(out, f"scenes/{k.scene}.json", TOOL, kitchen_scene(k))
    for name, t in shared_templates().items():
        write_json(out, f"templates/{name}.json", TOOL, t)
    write_json(out, "templates/UpgradeStore.json", TOOL, store_template(game_data))
    write_json(out, "data/customer-orders.json", TOOL, orders)
    write_art(out)


if __name__ == "__main__":
    main()
