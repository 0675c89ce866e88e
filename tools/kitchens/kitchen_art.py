"""The look of the four kitchens: the sprites the kitchen generator uses, how each item is drawn
(one or more sprite layers), the customers' figures and moods, and each restaurant's palette.

make_kitchens.py writes these sprites to content/kitchen-sprites.json and the tinted ones to
content/kitchen-art.json (the hand-made sprites of the interface are in sprites.json and
art.json), and writes the figures' and machines' animators.

Sizes are pixels at 100 pixels a world unit. Emoji come from the Noto Color Emoji font; shapes are
white and take the tint (kitchen-art.json) or the renderer's colour.
"""
from typing import NamedTuple, Optional

import kitchen_svg


class Layer(NamedTuple):
    """One sprite of an item's look: the sprite, its offset from the item in world units, its
    scale (0: the item's own sprite is not scaled) and its colour (None: white)."""
    sprite: str
    dx: float
    dy: float
    scale: float
    colour: Optional[list]


class Look(NamedTuple):
    """How a product is drawn: its layers (the first is the object's own sprite) and its place
    on a plate."""
    layers: list
    place: list


class RawLook(NamedTuple):
    """A raw item on a stove: its sprite before, once cooked and once burnt."""
    raw: str
    cooked: str
    burnt: str


def emoji(code, size, tint=None):
    return {"source": "emoji:" + code, "size": size, "tint": tint}


def shape(look, size, tint=None):
    return {"source": "shape:" + look, "size": size, "tint": tint}


SPRITES = {
    # ---- shared kitchen furniture (coloured per restaurant by the renderer) ----
    "StoveBody": shape("rounded:0.16", [310, 140]),
    "StoveKnob": shape("circle", [22, 22]),
    "MachineBase": shape("rounded:0.18", [190, 170]),
    "MachineWindow": shape("rounded:0.3", [120, 90]),
    "ServeTray": shape("rounded:0.35", [210, 76]),
    "Crate": shape("rounded:0.22", [112, 84]),
    "CrateBand": shape("rounded:0.4", [112, 16]),
    "PlateMat": shape("capsule:flat", [230, 124]),
    "Shadow": shape("capsule:flat", [100, 30], "#00000030"),
    "Door": shape("rounded:0.4", [150, 26]),
    "Burner": shape("ring:0.2", [92, 92]),
    "OilVat": shape("rounded:0.32", [94, 94], "#F2B544"),
    "GrillBars": shape("rounded:0.18", [94, 94], "#2B2725"),
    "Griddle": shape("rounded:0.2", [94, 94], "#50505A"),
    "Pan": shape("circle", [94, 94], "#2F3138"),
    "OvenSlot": shape("rounded:0.25", [94, 94], "#7A2E12"),
    "LockBadge": emoji("1F512", [52, 52]),
    "LockShade": shape("rounded:0.25", [94, 94], "#00000070"),
    # ---- plates, cups ----
    "PlateRim": shape("capsule", [190, 100], "#E3EAF1"),
    "PlateInner": shape("capsule:flat", [150, 72], "#FFFFFF"),
    "CupEmpty": shape("rounded:0.3", [50, 58], "#F4F6F8"),
    # ---- timer rings and patience bars (interface images on world canvases) ----
    "TimerDisc": shape("circle:flat", [96, 96], "#FFFFFFD8"),
    "TimerDiscBurn": shape("circle:flat", [96, 96], "#FFE1D6E8"),
    "TimerRingCook": shape("ring:0.2:flat", [96, 96], "#3FC24E"),
    "TimerRingBurn": shape("ring:0.2:flat", [96, 96], "#F0462D"),
    "PatienceBack": shape("capsule:flat", [160, 24], "#3B2A20A8"),
    "PatienceGlow": shape("capsule:flat", [176, 40]),
    # ---- customers ----
    "Bubble": shape("rounded:0.34", [210, 108], "#FFFFFF"),
    "BubbleTail": shape("circle:flat", [34, 34], "#FFFFFF"),
    "Heart": emoji("2764-FE0F", [56, 56]),
    "CoinSmall": emoji("1FA99", [48, 48]),
    # ---- food: donut kitchen ----
    "DonutDough": shape("ring:0.34", [92, 92], "#F4DFB4"),
    "DonutFried": shape("ring:0.36", [92, 92], "#D98E45"),
    "DonutBurnt": shape("ring:0.36", [92, 92], "#4A2C1C"),
    "GlazeTop": shape("ring:0.27", [86, 86], "#F58DB9"),
    "CreamTop": shape("ring:0.27", [86, 86], "#FFF3D9"),
    "ChocoTop": shape("ring:0.17", [80, 80], "#5A311C"),
    "ChocoBar": emoji("1F36B", [62, 62]),
    "Dot": shape("circle:flat", [14, 14]),
    "Coffee": emoji("2615", [70, 70]),
    # ---- burger kitchen ----
    "PattyRaw": shape("capsule", [100, 38], "#E07C7C"),
    "PattyCooked": shape("capsule", [100, 38], "#7B4A2D"),
    "PattyBurnt": shape("capsule", [100, 38], "#2C1B12"),
    "BunBottom": shape("capsule", [112, 34], "#E2A25A"),
    "BunTop": shape("capsule", [112, 52], "#EDAE60"),
    "CheeseSlice": shape("rounded:0.2", [108, 14], "#FFC933"),
    "LettuceLeaf": shape("capsule", [120, 16], "#5FBF45"),
    "Fries": emoji("1F35F", [70, 70]),
    "Soda": emoji("1F964", [70, 70]),
    "Burger": emoji("1F354", [70, 70]),
    "CheeseWedge": emoji("1F9C0", [62, 62]),
    "Lettuce": emoji("1F96C", [62, 62]),
    "BreadRoll": emoji("1F35E", [62, 62]),
    # ---- breakfast kitchen ----
    "BatterRaw": shape("capsule", [96, 40], "#F8ECC4"),
    "Pancake": shape("capsule", [96, 36], "#E0A352"),
    "PancakeBurnt": shape("capsule", [96, 36], "#4A2C18"),
    "SyrupTop": shape("capsule", [84, 18], "#9B5417"),
    "ButterPat": shape("rounded:0.2", [32, 22], "#FFE67A"),
    "Pancakes": emoji("1F95E", [62, 62]),
    "HoneyPot": emoji("1F36F", [62, 62]),
    "ButterIcon": emoji("1F9C8", [62, 62]),
    "EggRaw": emoji("1F95A", [66, 66]),
    "EggInPan": emoji("1F373", [84, 84]),
    "EggInPanBurnt": emoji("1F373", [84, 84], "#6A5A50"),
    "EggWhite": shape("circle:flat", [74, 60], "#FFFFFF"),
    "Yolk": shape("circle", [30, 30], "#FFB300"),
    "BaconRaw": shape("rounded:0.45", [88, 28], "#F2A2A2"),
    "Bacon": emoji("1F953", [78, 78]),
    "BaconBurnt": emoji("1F953", [78, 78], "#4A4040"),
    "Toast": emoji("1F35E", [64, 64]),
    "Juice": emoji("1F9C3", [70, 70]),
    # ---- steak kitchen ----
    "SteakRaw": emoji("1F969", [88, 88]),
    "SteakGrilled": emoji("1F969", [88, 88], "#A06A50"),
    "SteakBurnt": emoji("1F969", [88, 88], "#3A2A24"),
    "PepperMill": emoji("1F9C2", [62, 62]),
    "PotatoRaw": emoji("1F954", [70, 70]),
    "PotatoBaked": emoji("1F954", [70, 70], "#FFD08A"),
    "PotatoBurnt": emoji("1F954", [70, 70], "#3A2A20"),
    "GravyTop": shape("capsule", [74, 30], "#5A2E12"),
    "GravyBoat": emoji("1F963", [62, 62]),
    "MushroomRaw": emoji("1F344", [64, 64], "#F4DCC4"),
    "MushroomCooked": emoji("1F344", [64, 64], "#B07A55"),
    "MushroomBurnt": emoji("1F344", [64, 64], "#3A2A20"),
    "Wine": emoji("1F377", [70, 70]),
}

# The tables below write a layer as (sprite, dx, dy, scale, colour or None); they are read into
# Layer, Look and RawLook at the end of this file.
# Rainbow sprinkles, large and many, so a sprinkled donut reads apart from a glazed one.
SPRINKLES = [("Dot", x, y, 1.6, c) for x, y, c in [
    (-0.26, 0.1, [0.2, 0.55, 1, 1]), (0.2, 0.2, [1, 0.85, 0.1, 1]), (0.3, -0.08, [0.3, 0.8, 0.3, 1]),
    (-0.1, -0.28, [1, 1, 1, 1]), (0.02, 0.31, [0.7, 0.3, 1, 1]), (-0.3, -0.12, [1, 0.45, 0.1, 1]),
    (0.12, -0.28, [0.2, 0.55, 1, 1]), (-0.2, 0.27, [1, 0.85, 0.1, 1]), (0.33, 0.1, [0.9, 0.2, 0.3, 1])]]
# Cracked pepper: dark grains with light rims (kitchen_svg.py), readable on a grilled steak.
PEPPER = [("PepperGrains", 0, 0.02, 1, None)]

# How each product looks on a plate: its layers and its place on the plate.
_PRODUCT_LOOKS = {
    "Donut_DonutRing": ([("DonutFried", 0, 0, 1, None)], [0, 0.04, 0]),
    "Donut_Glazed": ([("GlazeTop", 0, 0, 1, None)], [0, 0.07, 0]),
    "Donut_Sprinkled": ([("Dot", 0, 0, 0, [1, 1, 1, 0])] + SPRINKLES, [0, 0.07, 0]),
    "Donut_Cream": ([("CreamTop", 0, 0, 1, None)], [0, 0.07, 0]),
    "Donut_Choco": ([("ChocoTop", 0, 0, 1, None)], [0, 0.08, 0]),
    "Donut_CoffeeSide": ([("Coffee", 0, 0, 1, None)], [0, 0.05, 0]),
    "Burger_Bun": ([("BunBottom", 0, 0, 1, None)], [-0.2, -0.14, 0]),
    "Burger_CookedPatty": ([("PattyCooked", 0, 0, 1, None)], [-0.2, 0.02, 0]),
    "Burger_Cheese": ([("CheeseSlice", 0, 0, 1, None)], [-0.2, 0.1, 0]),
    "Burger_Lettuce": ([("LettuceLeaf", 0, 0, 1, None)], [-0.2, 0.16, 0]),
    "Burger_FriesSide": ([("Fries", 0, 0, 1, None)], [0, 0.05, 0]),
    "Burger_FriesOnPlate": ([("Fries", 0, 0, 0.8, None)], [0.62, 0.06, 0]),
    "Burger_SodaSide": ([("Soda", 0, 0, 1, None)], [0, 0.05, 0]),
    "Breakfast_PancakeStack": ([("Pancake", 0, 0, 1, None), ("Pancake", 0.02, 0.11, 1, None),
                                ("Pancake", -0.02, 0.22, 1, None)], [0, -0.14, 0]),
    "Breakfast_Syrup": ([("SyrupTop", 0, 0, 1, None)], [0, 0.12, 0]),
    "Breakfast_Butter": ([("ButterPat", 0, 0, 1, None)], [0.05, 0.3, 0]),
    "Breakfast_FriedEgg": ([("EggWhite", 0, 0, 1, None), ("Yolk", 0.02, 0.03, 1, None)],
                           [-0.32, -0.02, 0]),
    "Breakfast_CrispBacon": ([("Bacon", 0, 0, 0.75, None)], [0.3, -0.02, 0]),
    "Breakfast_Toast": ([("Toast", 0, 0, 0.7, None)], [0.1, 0.22, 0]),
    "Breakfast_JuiceSide": ([("Juice", 0, 0, 1, None)], [0, 0.05, 0]),
    "Steak_GrilledSteak": ([("SteakGrilled", 0, 0, 0.95, None)], [-0.28, 0, 0]),
    "Steak_Pepper": ([("Dot", 0, 0, 0, [1, 1, 1, 0])] + PEPPER, [-0.28, 0.02, 0]),
    "Steak_BakedPotato": ([("PotatoBaked", 0, 0, 0.9, None)], [0.45, 0.04, 0]),
    "Steak_Gravy": ([("GravyTop", 0, 0, 1, None)], [0.45, 0.16, 0]),
    "Steak_SauteedMushroom": ([("MushroomCooked", 0, 0, 0.9, None)], [0.42, -0.06, 0]),
    "Steak_WineSide": ([("Wine", 0, 0, 1, None)], [0, 0.05, 0]),
}

# Raw items on a stove: (raw sprite, cooked sprite, burnt sprite).
_RAW_LOOKS = {
    "Donut_DonutRaw": ("DonutDough", "DonutFried", "DonutBurnt"),
    "Burger_PattyRaw": ("PattyRaw", "PattyCooked", "PattyBurnt"),
    "Breakfast_PancakesRaw": ("BatterRaw", "Pancake", "PancakeBurnt"),
    "Breakfast_EggRaw": ("EggRaw", "EggInPan", "EggInPanBurnt"),
    "Breakfast_BaconRaw": ("BaconRaw", "Bacon", "BaconBurnt"),
    "Steak_SteakRaw": ("SteakRaw", "SteakGrilled", "SteakBurnt"),
    "Steak_PotatoRaw": ("PotatoRaw", "PotatoBaked", "PotatoBurnt"),
    "Steak_MushroomRaw": ("MushroomRaw", "MushroomCooked", "MushroomBurnt"),
}

# The picture on each bin's crate (layers, as above).
_BIN_ICONS = {
    "FryerBin": [("DonutDough", 0, 0, 0.75, None)],
    "GlazeBin": [("GlazeTop", 0, 0, 0.75, None)],
    "SprinklesBin": [("Dot", 0, 0, 0, [1, 1, 1, 0])] + SPRINKLES,
    "CreamBin": [("CreamTop", 0, 0, 0.75, None)],
    "ChocolateBin": [("ChocoBar", 0, 0, 1, None)],
    "GrillBin": [("PattyRaw", 0, 0, 0.8, None)],
    "BunsBin": [("BunTop", 0, 0, 0.8, None)],
    "CheeseSlicesBin": [("CheeseWedge", 0, 0, 1, None)],
    "LettuceLeavesBin": [("Lettuce", 0, 0, 1, None)],
    "GriddleBin": [("BatterRaw", 0, 0, 0.8, None)],
    "EggPanBin": [("EggRaw", 0, 0, 0.95, None)],
    "BaconSkilletBin": [("BaconRaw", 0, 0, 0.9, None)],
    "SyrupBin": [("HoneyPot", 0, 0, 1, None)],
    "ButterBin": [("ButterIcon", 0, 0, 1, None)],
    "ToastBin": [("BreadRoll", 0, 0, 1, None)],
    "CharGrillBin": [("SteakRaw", 0, 0, 0.75, None)],
    "PotatoOvenBin": [("PotatoRaw", 0, 0, 0.9, None)],
    "MushroomPanBin": [("MushroomRaw", 0, 0, 0.95, None)],
    "PepperMillBin": [("PepperMill", 0, 0, 1, None)],
    "GravyBin": [("GravyBoat", 0, 0, 1, None)],
}

PRODUCT_LOOKS = {name: Look([Layer(*l) for l in layers], place)
                 for name, (layers, place) in _PRODUCT_LOOKS.items()}
RAW_LOOKS = {name: RawLook(*looks) for name, looks in _RAW_LOOKS.items()}
BIN_ICONS = {name: [Layer(*l) for l in layers] for name, layers in _BIN_ICONS.items()}

# The cooking spots of each stove.
BURNERS = {"Fryer": "OilVat", "Grill": "GrillBars", "Griddle": "Griddle", "EggPan": "Pan",
           "BaconSkillet": "Pan", "CharGrill": "GrillBars", "PotatoOven": "OvenSlot",
           "MushroomPan": "Pan"}

# Each side machine: the emoji on its front.
MACHINE_ICONS = {"Coffee": "Coffee", "Fries": "Fries", "Soda": "Soda", "Juice": "Juice",
                 "Wine": "Wine"}

# Per restaurant: stove, crate, machine, mat and tray colours (the counter front's are in
# kitchen_svg.py).
PALETTES = {
    "DonutGP": {"stove": "#6C5B7B", "crate": "#F7B9CF", "band": "#E8719B",
                "machine": "#8FD3E8", "window": "#E9F8FC", "mat": "#F9C9D9", "tray": "#C9A2D9",
                "knob": "#F7D6E2"},
    "BurgerGP": {"stove": "#3E4650", "crate": "#F6C26B", "band": "#D9412B",
                 "machine": "#F2A93B", "window": "#FFF6E0", "mat": "#F4D9A8", "tray": "#9AA5B1",
                 "knob": "#FFD35A"},
    "BreakfastGP": {"stove": "#4E6E5D", "crate": "#F3D9A4", "band": "#7FB069",
                    "machine": "#FFB547", "window": "#FFF5DC", "mat": "#E8F2D8",
                    "tray": "#C9B48A", "knob": "#FFE08A"},
    "SteakGP": {"stove": "#2A2A30", "crate": "#8C5A3C", "band": "#E8C170",
                "machine": "#6E2C3A", "window": "#F1DDE2", "mat": "#D9C7A8", "tray": "#5A5A63",
                "knob": "#E8C170"},
}

# Customers: six people drawn whole in kitchen_svg.py, each the same person in every pose, so a
# guest keeps their look from arrival to exit and a mood change reads at a glance. Each
# animator state shows one pose: sprite suffix -> the pose drawn.
POSE_OF = {"": "Wait", "Look": "Order", "Wave": "Wave", "Walk": "Walk",
           "Frown": "Impatient", "Pout": "Angry", "Happy": "Happy"}
FIGURE_SIZE = [kitchen_svg.GUEST_W, kitchen_svg.GUEST_H]


def customer_sprites():
    out = {}
    for n in range(1, len(kitchen_svg.GUESTS) + 1):
        for suffix, pose in POSE_OF.items():
            out[f"Guest{n}{suffix}"] = {"source": f"guests/guest{n}-{pose.lower()}.svg",
                                        "size": FIGURE_SIZE, "tint": None}
    return out


def guest_animator(n):
    g = f"Guest{n}"

    def swap(*frames, fps=1.2):
        return {"kind": "spriteSwap", "frames": list(frames), "fps": fps}

    return {
        "name": g,
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": swap(g, g, g, f"{g}Look", fps=0.8)},
            {"name": "Walk", "clip": swap(f"{g}Walk")},
            {"name": "IdleLook", "clip": swap(f"{g}Wave"), "duration": 1.5, "loop": False,
             "next": "Idle"},
            {"name": "AngryIdle", "clip": swap(f"{g}Frown")},
            {"name": "Angry", "clip": swap(f"{g}Pout"), "duration": 1.2, "loop": False,
             "next": "AngryIdle"},
            {"name": "Happy", "clip": swap(f"{g}Happy"), "duration": 1.2, "loop": False,
             "next": "Idle"},
        ],
        "transitions": [
            {"trigger": "idle", "to": "Idle"},
            {"trigger": "walk", "to": "Walk"},
            {"trigger": "idleLook", "to": "IdleLook"},
            {"trigger": "angryIdle", "to": "AngryIdle"},
            {"trigger": "angry", "to": "Angry"},
            {"trigger": "happy", "to": "Happy"},
        ],
    }


def machine_sprites():
    out = {}
    for name, icon in MACHINE_ICONS.items():
        src = SPRITES[icon]
        out[f"{name}MachineOff"] = dict(src, size=[96, 96], tint="#B9B2AA")
        out[f"{name}MachineOn1"] = dict(src, size=[96, 96], tint=None)
        out[f"{name}MachineOn2"] = dict(src, size=[104, 104], tint="#FFF2C8")
    return out


def machine_animator(name):
    return {
        "name": f"{name}Machine",
        "defaultState": "Off",
        "states": [
            {"name": "Off", "clip": {"kind": "spriteSwap", "frames": [f"{name}MachineOff"]}},
            {"name": "On", "clip": {"kind": "spriteSwap",
                                    "frames": [f"{name}MachineOn1", f"{name}MachineOn2"],
                                    "fps": 4}},
        ],
        "transitions": [
            {"trigger": "ON", "from": "Off", "to": "On"},
            {"trigger": "OFF", "from": "On", "to": "Off"},
        ],
    }


# The slot of a stove not yet bought: greyed and striped under its lock (a sprite of its own:
# the map's lock panels keep LockShade).
SLOT_LOCKED = "SlotLocked"


def stove_sprite(name):
    """The body of a stove, drawn as the equipment it is (kitchen_svg.py)."""
    return f"Stove{name}"


def machine_base(name):
    """The housing of a side machine (kitchen_svg.py)."""
    return f"{name}MachineBase"


def all_sprites():
    """Every kitchen sprite: the vector art of kitchen_svg.py over the shapes and emoji here."""
    out = dict(SPRITES)
    out.update(customer_sprites())
    out.update(machine_sprites())
    for name, d in kitchen_svg.sprites().items():
        out[name] = dict(d, tint=None)
    return out
