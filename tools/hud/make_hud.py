#!/usr/bin/env python3
"""Writes content/templates/KitchenHUD.json: the kitchen's HUD canvas (top bar, boost buttons,
the pre-shift boosts that came along, and the pause, offer and result popups) with its
controllers. The four kitchen scenes refer to it as one root object "KitchenHUD" (a template
reference: the scene builds a copy of it). The file starts with a line saying it is generated.
Run it from anywhere: python3 tools/hud/make_hud.py [--out DIR]

Layout is in canvas pixels of a 1920 x 1080 reference screen, origin in the middle. Everything
of the HUD that stays on screen during a shift sits in the top bar, so nothing covers a seat or
an order bubble; the top-left corner below the bar stays free for the combo meter of the
kitchen's own canvas. Text colours are chosen against the fill under them for a contrast of at
least 4.5:1 (the window tests measure it).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scene_json import comp, obj, output_folder, write_json  # noqa: E402
from ui_json import (BROWN, CREAM, DARK, GOLD, WHITE, image, label, layer, panel,  # noqa: E402
                     rect, text)

TOOL = "tools/hud/make_hud.py"
HUD = "KitchenHUD"

DEEP_RED = "#9B2C1F"


def path(*names):
    return "/".join((HUD,) + names)


def icon(name, sprite, pos, size, color=WHITE, extra=None, active=True):
    comps = [rect(size, size), image(sprite, color, raycast=False)]
    if extra:
        comps += extra
    return obj(name, pos, comps, active=active)


def call(target, method, argument=None, component="UIHandlerGP"):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, caption, pos, calls, w=320, h=96, sprite="ButtonGreen", size=36, children=None,
           interactable=True, caption_at=0, caption_w=None):
    """A button with its caption centred, or moved right by `caption_at` (room for an icon)."""
    kids = ([label("Label", caption, [caption_at, 0], caption_w or w - 20, h - 10, size)]
            if caption else [])
    fields = {"onClick": calls}
    if not interactable:
        fields["interactable"] = False
    return obj(name, pos, [rect(w, h), image(sprite), comp("Button", **fields)],
               children=kids + (children or []))


def bar(name, w, h, fill_name, pos, with_text=None):
    """A progress bar; its figures (`with_text`) stand right of it on the top bar, since no one
    text colour reads on both the dark track and the gold fill."""
    kids = [obj(fill_name, [-w / 2, 0], [
        rect(w, h, pivot=[0, 0.5]), image("PatienceBar", GOLD, raycast=False)], scale=[0, 1, 1])]
    if with_text:
        kids.append(label(with_text, "0/0", [w / 2 + 84, 0], 150, 60, 32, align="MiddleLeft"))
    return obj(name, pos, [rect(w + 8, h + 8), image("PatienceBar", DARK, raycast=False)],
               children=kids)


# ---------------------------------------------------------------------------------------------
# The top bar


def top_bar():
    tb = "TopBar"
    return obj(tb, [0, 490], [rect(1880, 92), image("PopupBackground", BROWN)], children=[
        icon("TargetIcon", "Coin", [-880, 0], 64),
        bar("TargetBar", 300, 34, "Fill", [-680, 0], with_text="TargetText"),
        icon("CountDownIcon", "IconCustomers", [-330, 0], 60),
        obj("Clock", [-330, 0], [rect(84, 84), image("TimerRing", "#7BD66B", raycast=False,
                                                   type="Filled", fillMethod="Radial360",
                                                   fillOrigin=2)], active=False),
        label("CountDownText", "0", [-225, 0], 110, 80, 44, align="MiddleLeft"),
        obj("Condition", [-120, 0], [rect(76, 76), image("ToggleOff", "#FFFFFF", raycast=False)],
            children=[icon("ConditionIcon", "IconNoBurn", [0, 0], 56)], active=False),
        button("CupcakeButton", None, [480, 0],
               [call(HUD, "CupCakeBoostClick", component="CupCakeBoostController")], w=130, h=76,
               children=[icon("Icon", "IconCupcake", [-28, 0], 54),
                         label("Qty", "0", [32, 0], 60, 60, 32)]),
        button("DazzlerButton", None, [630, 0],
               [call(HUD, "DazzlerBoostClick", path("TopBar", "DazzlerButton"),
                     component="DazzlerBoostController")], w=130, h=76,
               children=[icon("Icon", "IconDazzler", [-28, 0], 54),
                         label("Qty", "0", [32, 0], 60, 60, 32)]),
        button("PauseButton", None, [860, 0], [call(HUD, "PauseClick")], w=86, h=76,
               sprite="ButtonRed", children=[icon("Icon", "IconPause", [0, 0], 50)]),
    ])


BOOSTS = [("PriceDoubler", "IconPriceDoubler", "Double prices"),
          ("InstaCook", "IconInstaCook", "Instant cooking"),
          ("BurnProofer", "IconBurnProofer", "Nothing burns"),
          ("Waiter", "IconWaiter", "Self-serving plates"),
          ("EasyCombo", "IconEasyCombo", "Longer combos")]


def boost_hint(caption):
    """The boost's name under its button, shown while the button is held (HoldHint)."""
    return obj("Hint", [0, -92], [rect(300, 54), image("PopupBackground", DARK, raycast=False)],
               children=[label("Label", caption, [0, 0], 280, 50, 28, CREAM)], active=False)


def boosts_row():
    """The pre-shift boosts that came along, in the top bar between the constraint icon and the
    cupcake: each shows its count on a red badge and its name while held."""
    items = []
    for i, (name, sprite, caption) in enumerate(BOOSTS):
        p = ("BoostsOn", name)
        items.append(obj(name, [-76 * 2 + 76 * i, 0], [
            rect(64, 64), image("ToggleOff", WHITE),
            comp("Toggle", isOn=False, interactable=False, graphic=path(*p, "On") + "#Image",
                 onValueChanged=[call(path(*p), "OnClick", component="Boost")]),
            comp("Boost", id=i + 1, unlockInLevel=1, boostName=name, lockGO=path(*p, "Lock"),
                 boostGO=path(*p, "Picture"), qtyText=path(*p, "Qty"),
                 qtyBadge=path(*p, "QtyBadge"), toggle=path(*p)),
            comp("HoldHint", hint=path(*p, "Hint")),
        ], children=[
            icon("On", "ToggleOn", [0, 0], 64),
            icon("Picture", sprite, [0, 0], 44, active=False),
            icon("Lock", "IconLock", [0, 0], 36),
            icon("QtyBadge", "Badge", [24, -22], 34),
            obj("Qty", [24, -22], [rect(34, 34), text("0", 24, WHITE)]),
            boost_hint(caption),
        ]))
    return obj("BoostsOn", [208, 490], [rect(380, 80)], children=items)


# ---------------------------------------------------------------------------------------------
# Popups


def pause_popup():
    p = ("PauseLayer", "PausePopup")
    return layer("PauseLayer", panel("PausePopup", 640, 560, [
        label("Title", "Paused", [0, 190], 560, 90, 64, BROWN),
        # What leaving by Home costs, written when the popup opens.
        label("Hint", "The kitchen waits for you", [0, 105], 600, 84, 28, BROWN),
        button("ResumeButton", "Resume", [0, -10], [call(HUD, "ClosePop")], w=380, h=104),
        button("HomeButton", "Home", [0, -150], [call(HUD, "HomeClicked")], w=380, h=104,
               sprite="ButtonRed", caption_at=30, caption_w=260, children=[icon("Icon", "IconHome", [-130, 0], 56)]),
    ]))


def offer_popup(layer_name, popup, title, hint, sprite, anim, use_method, use_caption):
    p = (layer_name, popup)
    return layer(layer_name, panel(popup, 760, 620, [
        label("Title", title, [0, 225], 700, 90, 52, BROWN),
        label("Hint", hint, [0, 138], 700, 84, 30, BROWN),
        obj("Icon", [0, 20], [rect(140, 140), image(sprite, WHITE, raycast=False),
                             comp("Animator", enabled=False, controller="OfferIcon")]),
        obj("Owned", [0, -92], [rect(260, 50), image("PatienceBar", DARK, raycast=False)],
            children=[label("Caption", "Owned", [-50, 0], 140, 50, 28, CREAM),
                      label("Count", "0", [70, 0], 80, 50, 32, GOLD)]),
        button("UseButton", use_caption, [-170, -200],
               [call(HUD, use_method), call(HUD, "MoveOut", path(*p))], w=300, h=100),
        button("DeclineButton", "No thanks", [170, -200],
               [call(HUD, "MoveOut", path(*p)),
                call(HUD, "MoveInSPRwithCallback", path("LevelFailLayer", "LevelFailPopup"))],
               w=300, h=100, sprite="ButtonRed"),
    ]))


def card(name, title, comment):
    kids = [
        label("Title", title, [0, 70], 520, 50, 34, BROWN),
        icon("CoinIcon", "Coin", [-200, 5], 54),
        label("Coins", "0", [-110, 5], 130, 56, 40, BROWN, align="MiddleLeft"),
        label("Combo", "+0  COMBO", [100, 5], 240, 56, 30, DEEP_RED),
        icon("GemIcon", "Gem", [-200, -60], 50),
        label("Gems", "0", [-110, -60], 130, 56, 40, BROWN, align="MiddleLeft"),
    ]
    if comment:
        kids.append(obj("CommentCard", [170, -60], [rect(90, 60), image("PopupBackground",
                                                                           GOLD, raycast=False)],
                        children=[icon("Star", "Star", [0, 0], 44)]))
    return obj(name, [0, 130], [rect(560, 200), image("PopupBackground", "#FFE2B8",
                                                       raycast=False)],
               children=kids, active=False)


# Sectors of the wheel, by the arrow's angle (0 = straight up, counter-clockwise positive):
# 4 far left, 0 left, 1 middle (across 0), 2 right, 3 far right.
BOUNDARIES = [36, 12, 348, 324, 300]
MULTIPLIERS = [3, 5, 3, 2, 2]
SECTOR_ANGLES = [24, 0, -24, -48, 48]


def reward_spin():
    rs = ("LevelSuccessLayer", "LevelSuccessPopup", "RewardSpin")
    labels = []
    for k, angle in enumerate(SECTOR_ANGLES):
        a = math.radians(angle)
        labels.append(label(f"Sector{k}", f"x{MULTIPLIERS[k]}",
                            [round(-190 * math.sin(a)), round(-100 + 190 * math.cos(a))],
                            90, 56, 38, BROWN))
    return obj("RewardSpin", [0, -110], [rect(620, 300)], active=False, children=[
        obj("Dial", [0, -10], [rect(560, 240), image("PopupBackground", "#FFE2B8",
                                                     raycast=False)]),
        obj("Glow", [0, 0], [rect(96, 96), image("TimerRing", GOLD, raycast=False)],
            active=False),
        *labels,
        obj("Arrow", [0, -100], [
            rect(18, 160, pivot=[0.5, 0]), image("PatienceBar", "#C0392B", raycast=False),
            comp("RewardArrowRotation", boundaryAngles=BOUNDARIES, multiplierValues=MULTIPLIERS,
                 multiplierTexts=[path(*rs, f"Sector{k}") + "#Text" for k in range(5)],
                 glow=path(*rs, "Glow")),
            comp("PlayITween", callType="OnEnable", tweenType="RotateTo", tweenValue=[0, 0, -60],
                 duration=0.9, easeType="easeInOutSine", loopType="pingPong",
                 ignoreTimeScale=True)], rotation=[0, 0, 60]),
        obj("Hub", [0, -100], [rect(40, 40), image("ToggleOn", "#C0392B", raycast=False)]),
        button("StopButton", "Stop!", [-150, -170],
               [call(path(*rs, "Arrow"), "StopRotation", component="RewardArrowRotation"),
                call(HUD, "WheelStopped")],
               w=240, h=80),
        button("Coins2xButton", "Watch video", [160, -170],
               [call(HUD, "ShowRewardedVideoWithDelay", 0.3)], w=280, h=80, size=30,
               caption_at=24, caption_w=212,
               children=[icon("Icon", "IconVideo", [-108, 0], 40)]),
        # What the wheel is for, and then what it chose and what came of it.
        label("Hint", "Stop the arrow, then watch a video to multiply your coins",
              [0, -235], 900, 44, 28, BROWN),
    ])


def tier_stars(name, pos):
    """The level's three shifts as stars: gold for a shift won, grey for one still to win."""
    return obj(name, pos, [rect(220, 60)], children=[
        icon(f"Star{i + 1}", "StarNone", [-70 + 70 * i, 0], 56) for i in range(3)])


def success_popup():
    # The chef stands left of the card, clear of it and of the title, so it shows whole.
    win = ("LevelSuccessLayer", "LevelSuccessPopup")
    return layer("LevelSuccessLayer", panel("LevelSuccessPopup", 1000, 960, [
        label("Title", "Shift complete!", [60, 400], 640, 80, 60, BROWN),
        label("Tier", "", [60, 332], 640, 44, 30, BROWN),
        tier_stars("Stars", [60, 272]),
        obj("HappyChef", [-385, 250], [rect(165, 220), image("ChefCheer1", raycast=False),
                                       comp("Animator", controller="ResultChef")]),
        obj("Card0", [0, 130], [rect(560, 200)], active=False),
        card("Card1", "You earned", False),
        card("Card2", "You earned a comment card!", True),
        reward_spin(),
        button("ContinueButton", "Map", [-180, -415],
               [call(HUD, "CloseClick"), call(HUD, "LeaveKitchen")], w=320, h=90,
               sprite="ButtonRed", caption_at=30, caption_w=240,
               children=[icon("Icon", "IconHome", [-120, 0], 50)]),
        button("NextButton", "Next shift", [180, -415], [call(HUD, "NextClicked")], w=320,
               h=90),
    ]))


def fail_popup():
    return layer("LevelFailLayer", panel("LevelFailPopup", 820, 760, [
        label("Title", "Shift over", [0, 305], 700, 80, 60, BROWN),
        label("Tier", "", [0, 237], 700, 44, 30, BROWN),
        tier_stars("Stars", [0, 177]),
        obj("SadChef", [-300, 25], [rect(150, 200), image("ChefGlum1", raycast=False),
                                    comp("Animator", controller="ResultChef")]),
        label("GoalCaption", "Your goal", [0, 90], 400, 50, 32, BROWN),
        bar("GoalBar", 400, 40, "Fill", [0, 30]),
        label("GoalsAchieved", "0 / 0", [0, -30], 400, 56, 40, BROWN),
        # Only the house rule's icon, beside the bar: a shift without one shows nothing there.
        obj("Condition", [270, 30], [rect(76, 76)],
            children=[icon("ConditionIcon", "IconNoBurn", [0, 0], 64)]),
        # What another try costs: the energy a lost shift takes, and what is left.
        label("RetryCost", "", [0, -140], 760, 44, 28, BROWN),
        button("ContinueButton", "Map", [-170, -265],
               [call(HUD, "CloseClick"), call(HUD, "LeaveKitchen")], w=300, h=90,
               sprite="ButtonRed", caption_at=30, caption_w=220,
               children=[icon("Icon", "IconHome", [-112, 0], 50)]),
        button("RetryButton", "Retry", [170, -265], [call(HUD, "RetryClicked")], w=300, h=90,
               caption_at=-40, caption_w=160,
               children=[icon("Icon", "IconEnergy", [75, 0], 44),
                         label("Cost", "1", [116, 0], 30, 60, 32)]),
    ]))


def no_video_popup():
    p = ("NoVideoLayer", "NoVideoPanel")
    return layer("NoVideoLayer", panel("NoVideoPanel", 620, 320, [
        label("Message", "No video available right now", [0, 60], 560, 80, 36, BROWN),
        button("OkButton", "OK", [0, -80], [call(HUD, "MoveOut", path(*p))], w=240, h=90),
    ]))


def hud():
    fail = ("LevelFailLayer", "LevelFailPopup")
    win = ("LevelSuccessLayer", "LevelSuccessPopup")
    a3 = ("Add3CustomersLayer", "Add3CustomersPopup")
    a30 = ("Add30SecondsLayer", "Add30SecondsPopup")
    sc = ("SecondChanceLayer", "SecondChancePopup")
    gp = dict(
        noRewardedVideoAvailablePanel=path("NoVideoLayer", "NoVideoPanel"),
        targetText=path("TopBar", "TargetBar", "TargetText"),
        countDownText=path("TopBar", "CountDownText"),
        countDownImage=path("TopBar", "CountDownIcon"),
        conditionIconImage=path("TopBar", "Condition", "ConditionIcon"),
        barFillGO=path("TopBar", "TargetBar", "Fill"),
        countDownTypeSprites=["IconCustomers", "IconClock"],
        timerFGGO=path("TopBar", "Clock"),
        timerFGImage=path("TopBar", "Clock"),
        conditionIconGO=path("TopBar", "Condition"),
        targetTypeImage=path("TopBar", "TargetIcon"),
        targetTypeSprite=["Coin", "IconDish", "IconLike"],
        LevelFailPopupBG=path("LevelFailLayer"),
        LevelFailPopupGO=path(*fail),
        goalsAchievedText=path(*fail, "GoalsAchieved"),
        goalsConditionIcon=path(*fail, "Condition", "ConditionIcon"),
        barFillGOLevelFail=path(*fail, "GoalBar", "Fill"),
        conditionsSprite=["IconNoBurn", "IconNoLoseCustomer", "IconNoTrash"],
        SadChefAnimator=path(*fail, "SadChef"),
        LevelSuccessPopupBG=path("LevelSuccessLayer"),
        LevelSuccessPopupGO=path(*win),
        RewardSpin=path(*win, "RewardSpin"),
        coins2xButton=path(*win, "RewardSpin", "Coins2xButton"),
        CardsGOArray=[path(*win, f"Card{i}") for i in range(3)],
        CoinsEarnedTextCard2L_S=path(*win, "Card1", "Coins"),
        ComboEarnedTextCard2L_S=path(*win, "Card1", "Combo"),
        GemEarnedTextCard2L_S=path(*win, "Card1", "Gems"),
        CoinsEarnedTextCard3L_S=path(*win, "Card2", "Coins"),
        ComboEarnedTextCard3L_S=path(*win, "Card2", "Combo"),
        GemEarnedTextCard3L_S=path(*win, "Card2", "Gems"),
        HappyChefAnimator=path(*win, "HappyChef"),
        rewardArrowRotation=path(*win, "RewardSpin", "Arrow"),
        Add3CustomersPopupGO=path(*a3),
        Add3CustomersCountText=path(*a3, "Owned", "Count"),
        Add30SecondsPopupGO=path(*a30),
        Add30SecondsCountText=path(*a30, "Owned", "Count"),
        UseAdd30SecondsButton=path(*a30, "UseButton"),
        UseAdd3CustomersButton=path(*a3, "UseButton"),
        customerAnim=path(*a3, "Icon"),
        timeClockAnim=path(*a30, "Icon"),
        SecondChancePopupGO=path(*sc),
        SecondChanceBoostCountText=path(*sc, "Owned", "Count"),
        UseSecondChanceButton=path(*sc, "UseButton"),
        PausePopupGO=path("PauseLayer", "PausePopup"),
        homeButton=path("PauseLayer", "PausePopup", "HomeButton"),
        leaveCostText=path("PauseLayer", "PausePopup", "Hint"),
        cupCakeQtyText=path("TopBar", "CupcakeButton", "Qty"),
        dazzlerQtyText=path("TopBar", "DazzlerButton", "Qty"),
        winTierText=path(*win, "Tier"),
        winTierStars=[path(*win, "Stars", f"Star{i + 1}") for i in range(3)],
        failTierText=path(*fail, "Tier"),
        failTierStars=[path(*fail, "Stars", f"Star{i + 1}") for i in range(3)],
        tierStarSprites=["StarNone", "Star"],
        spinHintText=path(*win, "RewardSpin", "Hint"),
        stopButton=path(*win, "RewardSpin", "StopButton"),
        nextButton=path(*win, "NextButton"),
        retryButton=path(*fail, "RetryButton"),
        retryCostText=path(*fail, "RetryCost"),
        retryCostFigure=path(*fail, "RetryButton", "Cost"),
    )
    return obj(HUD, components=[
        comp("Canvas", sortingOrder=5),
        comp("RectTransform"),
        comp("UIHandlerGP", **gp),
        comp("PopupAnimation"),
        comp("CupCakeBoostController"),
        # Its dazzle particles live in the kitchen's world space, outside this canvas: the scene
        # points dazzlerPS at them.
        comp("DazzlerBoostController"),
    ], children=[
        top_bar(),
        boosts_row(),
        pause_popup(),
        offer_popup("Add3CustomersLayer", "Add3CustomersPopup", "Out of customers!",
                    "Three more guests could still bring you to your goal", "IconCustomers",
                    "customerAnim", "UseAdd3CustomerBoostClick", "+3 guests"),
        offer_popup("Add30SecondsLayer", "Add30SecondsPopup", "Time's up!",
                    "Thirty more seconds could still bring you to your goal", "IconAddTime",
                    "timeClockAnim", "UseAdd30SecondsBoostClick", "+30 s"),
        offer_popup("SecondChanceLayer", "SecondChancePopup", "Oops!",
                    "A house rule was broken: use a second chance to go on", "IconSecondChance",
                    None, "UseSecondChanceBoostClick", "Go on"),
        success_popup(),
        fail_popup(),
        no_video_popup(),
    ])


def main():
    write_json(output_folder(__doc__.splitlines()[0]), f"templates/{HUD}.json", TOOL, hud())


if __name__ == "__main__":
    main()
