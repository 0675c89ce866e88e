#!/usr/bin/env python3
"""Writes the taps of a player who plays a kitchen's shift to its end for the screenshots
(take.sh): to win it, one dish made over and over, as fast as the kitchen's first stove cooks
it; to lose a timed shift, one item left on the stove and the offer of more time declined once
the time is up.

    python3 tools/screenshots/result_taps.py win KITCHEN OUT.json
    python3 tools/screenshots/result_taps.py loss KITCHEN SECONDS OUT.json

A winning round taps the bins in the dish's order, waits for the stove, moves the cooked item onto
its plate, adds what goes on top and then taps each plate once (a plate with a finished dish
goes to the customer who ordered it; the others stay). A round is longer than a double tap, so
no plate is ever thrown away. Frames are the window's fixed steps of 1/60 s.
"""
import json
import sys

# The first stove's first holder (make_kitchens.py: the stove at x -5.5, holders 1 unit apart,
# 0.05 above its centre at -3.0) and the three plates.
HOLDER = [-6.5, -2.95]
PLATES = [[-3, -1.3], [0, -1.3], [3, -1.3]]

# Per kitchen: the bins tapped before the stove's item is cooked, the stove's bin, the frames
# it cooks (its first upgrade level, with a little to spare), the bins tapped after it is on
# the plate, and how many rounds.
KITCHENS = {
    "donut": {"before": [], "stove": "FryerBin", "cook": 300, "after": ["GlazeBin"],
              "rounds": 16},
    "burger": {"before": ["BunsBin"], "stove": "GrillBin", "cook": 360, "after": [],
               "rounds": 16},
    "breakfast": {"before": [], "stove": "GriddleBin", "cook": 360, "after": ["SyrupBin"],
                  "rounds": 20},
    "steak": {"before": [], "stove": "CharGrillBin", "cook": 420, "after": ["PepperMillBin"],
              "rounds": 24},
}

START = 30  # the first tap, once the kitchen has faded in
STEP = 12   # frames between two taps of a round


def win_taps(kitchen):
    k = KITCHENS[kitchen]
    out = []
    frame = START
    for _ in range(k["rounds"]):
        for b in k["before"]:
            out.append({"frame": frame, "target": b})
            frame += STEP
        out.append({"frame": frame, "target": k["stove"]})
        frame += k["cook"]
        out.append({"frame": frame, "world": HOLDER})
        frame += STEP
        for b in k["after"]:
            out.append({"frame": frame, "target": b})
            frame += STEP
        for p in PLATES:
            out.append({"frame": frame, "world": p})
            frame += STEP
    return {"taps": out}


# Where the offer of more time is declined (its "No thanks"), in 0..1 of the view from its
# bottom-left corner, and how long after the time is up it is tapped.
DECLINE = [0.588, 0.315]
DECLINE_AFTER = 100


def loss_taps(kitchen, seconds):
    return {"taps": [{"frame": START, "target": KITCHENS[kitchen]["stove"]},
                     {"frame": seconds * 60 + DECLINE_AFTER, "viewport": DECLINE}]}


def main():
    a = sys.argv[1:]
    if len(a) == 3 and a[0] == "win" and a[1] in KITCHENS:
        result = win_taps(a[1])
    elif len(a) == 4 and a[0] == "loss" and a[1] in KITCHENS and a[2].isdigit():
        result = loss_taps(a[1], int(a[2]))
    else:
        sys.exit(f"usage: result_taps.py win KITCHEN OUT.json | loss KITCHEN SECONDS OUT.json "
                 f"(KITCHEN: {', '.join(KITCHENS)})")
    with open(a[-1], "w") as f:
        json.dump(result, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
