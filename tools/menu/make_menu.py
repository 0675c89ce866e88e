#!/usr/bin/env python3
"""Writes content/scenes/Splash.json and content/scenes/MainMenu.json: the game's first two
scenes. The splash shows the title and the chef waving with a steaming pan while a bar fills
for the 7 s before the menu (SplashScreenManager); its connection panel with retry and exit
stays hidden. The menu stands on a street of the four restaurants (its painted backdrop) and
holds Play (inert for its first 6 s), the links (rate, more games, privacy), the feedback form,
the daily gift box, the quit confirmation, the rating prompt and the game-update popup, with
the loading screen Play leaves through (templates/LoadingScreen.json) and the fade both scenes
appear from (templates/ScreenFade.json).

Layout is in canvas pixels of a 1920 x 1080 reference screen, origin in the middle, in the
map's colours (tools/map/make_map.py). The pictures are menu_svg.py's (written here as
content/art/menu-*.svg) and the map's; what moves sits under each scene's "Life" object. Every
text is checked here against the fill under it for a contrast of at least 4.5:1; the generator
refuses to write a scene that fails.
Run it from anywhere: python3 tools/menu/make_menu.py [--out DIR]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scene_json import comp, obj, output_folder, template_ref, write_json  # noqa: E402
from ui_json import (BROWN, CANVAS, CREAM, DARK, GOLD, WHITE, cpath, image, layer,  # noqa: E402
                     panel, rect)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "map"))
import make_map  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_svg  # noqa: E402

TOOL = "tools/menu/make_menu.py"

GREEN = "#2E7D32"    # ButtonGreen's tint (content/art.json)
RED = "#B83227"      # ButtonRed's tint
BACKDROP = ["#FBEBD8", "#F3D5B5"]  # the "*" backdrop's band, top and bottom (backdrops.json)

# The four restaurants as the map paints them (its table): kitchen, name, wall colour, food.
RESTAURANTS = [(r.kitchen, r.title, r.wall, r.icons[0]) for r in make_map.RESTAURANTS]

# One word each: the subject goes into the "mailto:" address as it is.
FEEDBACK_SUBJECTS = ["Feedback", "Bug", "Suggestion", "Question"]

# The daily gift's gems (UIHandlerMainMenu.rewardGems) and the dimming behind its card, light
# enough for the fireworks (world particles, drawn under the interface) to show through.
GIFT_GEMS = 10
GIFT_DIM = "#FFFFFF66"


# ---------------------------------------------------------------------------------------------
# Contrast (WCAG 2): every label names the fill it stands on.


def _luminance(hex_colour):
    h = hex_colour.lstrip("#")[:6]
    rgb = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    lin = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    la, lb = _luminance(a), _luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def check_contrast(where, fg, bg):
    for b in bg if isinstance(bg, list) else [bg]:
        ratio = contrast(fg, b)
        if ratio < 4.5:
            raise SystemExit(f"{TOOL}: {where}: text {fg} on {b} has contrast {ratio:.2f}, "
                             "below 4.5")


# ---------------------------------------------------------------------------------------------
# Builders of the menu's own (the shared ones are in tools/content/ui_json.py)


def label(name, s, pos, w, h, size, color, on, align="MiddleCenter", active=True):
    check_contrast(name + " '" + s.replace("\n", " ") + "'", color, on)
    return obj(name, pos, [rect(w, h), comp("Text", text=s, fontSize=size, color=color,
                                            alignment=align, raycastTarget=False)],
               active=active)


def icon(name, sprite, pos, size, active=True):
    return obj(name, pos, [rect(size, size), image(sprite, raycast=False, preserveAspect=True)],
               active=active)


def call(target, method, argument=None, component="UIHandlerMainMenu"):
    c = {"target": target, "method": method}
    if component:
        c["component"] = component
    if argument is not None:
        c["argument"] = argument
    return c


def menu(method, argument=None):
    return call(CANVAS, method, argument)


def button(name, caption, pos, calls, w=320, h=96, sprite="ButtonGreen", size=36, children=None,
           interactable=True):
    fill = GREEN if sprite == "ButtonGreen" else RED
    kids = [label("Label", caption, [0, 0], w - 24, h - 12, size, WHITE, fill)] if caption else []
    fields = {"onClick": calls}
    if not interactable:
        fields["interactable"] = False
    return obj(name, pos, [rect(w, h), image(sprite), comp("Button", **fields)],
               children=kids + (children or []))


def close_button(popup_path, pos):
    return button("CloseButton", "X", pos, [menu("MoveOut", popup_path)], w=76, h=76,
                  sprite="ButtonRed", size=40)


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def camera():
    return obj("Main Camera", [0, 0, -10], [comp("Camera", orthographicSize=5.4,
                                                 backgroundColor=BACKDROP[0])])


def restaurant_signs():
    """Each restaurant's food on the round sign of its shop front and its name on a plate over
    the awning, where the menu's street (menu_svg.street) draws the four fronts."""
    signs = []
    top = 540 - menu_svg.FRONT_TOP
    s = menu_svg.FRONT_SCALE
    for (kitchen, title, _, food), x in zip(RESTAURANTS, menu_svg.FRONT_X):
        plate = menu_svg.map_svg.FRONTS[kitchen][4]
        signs.append(obj(kitchen, [x - 960, top], [rect(240 * s, 220 * s, pivot=[0.5, 1])],
                         children=[
            icon("Food", food, [0, -30 * s], 56),
            obj("Plate", [0, -76 * s], [rect(250, 50), image("PopupBackground", plate,
                                                             raycast=False)], children=[
                label("Name", title, [0, 0], 240, 46, 26, DARK, plate)]),
        ]))
    return obj("Restaurants", components=[rect(1920, 300)], children=signs)


# ---------------------------------------------------------------------------------------------
# Life: the looping decorations of both scenes, content alone (tweens and animators, pictures in
# menu_svg.py and the map's). Each scene keeps them under one "Life" object, drawn first on its
# canvas so every text and button lies over them, and none of them takes a tap.

CHEF_ASPECT = menu_svg.CHEF_W / menu_svg.CHEF_H
GUEST_ASPECT_INV = menu_svg.GUEST_H / menu_svg.GUEST_W


def picture(name, sprite, pos, size, extra=(), children=None):
    """A decoration: a picture that never takes a tap, with its tweens and animators."""
    return obj(name, pos, [rect(*size), image(sprite, raycast=False), *extra],
               children=children)


def tween(to, seconds, loop="loop", ease="linear", delay=0):
    """A looping move; `delay` holds back only its first start (a tween's own delay would come
    again with every loop)."""
    extra = dict(useCallDelay=True, callDelayTime=delay) if delay else {}
    return comp("PlayITween", callType="Awake", tweenType="MoveTo", tweenValue=list(to) + [0],
                duration=seconds, easeType=ease, loopType=loop, isLocal=True, **extra)


def animated(controller):
    return comp("Animator", controller=controller)


def steam(pan, size):
    """Steam rising from the chef's pan and fading as it goes."""
    x, y = pan
    return picture("Steam", "MenuSteam", [x, y + size * 0.4], [size, size],
                   [tween([x, y + size * 1.4], 1.6), animated("MenuSteam")])


def chef(name, pos, height, bob):
    """The chef waving, the steam rising from his pan; `bob` (pixels) lifts him and lets him
    down again."""
    w = round(height * CHEF_ASPECT)
    px, py = menu_svg.PAN_AT
    pan = [round((px / menu_svg.CHEF_W - 0.5) * w), round((0.5 - py / menu_svg.CHEF_H) * height)]
    motion = [animated("MenuChef")]
    if bob:
        motion.append(tween([pos[0], pos[1] + bob], 0.9, loop="pingPong",
                            ease="easeInOutSine"))
    return picture(name, "MenuChefA", pos, [w, height], motion,
                   children=[steam(pan, round(height * 0.18))])


def life(kids, w=1920, h=1080):
    """The scene's decorations: reduced motion switches them off (LifeSwitch)."""
    return obj("Life", components=[rect(w, h), comp("LifeSwitch")], children=kids)


PHOTO_LOOK, PHOTO_AIM, PHOTO_FLASH = 1.8, 1.5, 0.45  # seconds


def life_animators():
    """The decorations' own animators: content/animators/Menu*.json (the walkers, the traffic
    light and the glow reuse the map's)."""
    def swap(*frames, fps):
        return {"kind": "spriteSwap", "frames": list(frames), "fps": fps}

    def fade(a, b):
        return {"kind": "fade", "from": a, "to": b}
    return {
        "MenuChef": {"name": "MenuChef", "defaultState": "Wave", "states": [
            {"name": "Wave", "clip": swap("MenuChefA", "MenuChefB", fps=2.5)}],
            "transitions": []},
        "MenuSteam": {"name": "MenuSteam", "defaultState": "Rise", "states": [
            {"name": "Rise", "clip": fade(1, 0), "duration": 1.6}], "transitions": []},
        # A photo every few seconds: the tourist raises the camera, its flash lights up and
        # dies away, and the camera comes down again. The two loops take the same time, so
        # the flash always comes while the camera is up.
        "MenuTourist": {"name": "MenuTourist", "defaultState": "Look", "states": [
            {"name": "Look", "clip": swap("MenuTouristLook", fps=1), "duration": PHOTO_LOOK,
             "loop": False, "next": "Aim"},
            {"name": "Aim", "clip": swap("MenuTouristAim", fps=1), "duration": PHOTO_AIM,
             "loop": False, "next": "Look"}], "transitions": []},
        "MenuFlash": {"name": "MenuFlash", "defaultState": "Wait", "states": [
            {"name": "Wait", "clip": fade(0, 0), "duration": PHOTO_LOOK + PHOTO_AIM - PHOTO_FLASH,
             "loop": False, "next": "Flash"},
            {"name": "Flash", "clip": fade(1, 0), "duration": PHOTO_FLASH, "loop": False,
             "next": "Wait"}], "transitions": []},
    }


# ---------------------------------------------------------------------------------------------
# The splash


SPLASH_BAR_W = 900


def splash():
    s = "SplashCanvas"
    connection = panel("ConnectionPanel", 760, 420, [
        label("Title", "No connection", [0, 120], 680, 70, 48, BROWN, CREAM),
        label("Message", "Check the network and try again.", [0, 30], 680, 80, 30, BROWN, CREAM),
        button("RetryButton", "Retry", [-170, -120],
               [call("SplashScreenManager", "NetworkTestTryAgain",
                     component="SplashScreenManager")], w=280, h=96),
        button("ExitButton", "Exit", [170, -120],
               [call("SplashScreenManager", "NetworkTestExit", component="SplashScreenManager")],
               w=280, h=96, sprite="ButtonRed"),
    ])
    return {"objects": [
        camera(),
        obj("SplashScreenManager", components=[comp("SplashScreenManager")]),
        # The run's sound player, made in its first scene (templates/SoundController.json).
        template_ref("SoundController", name="SoundController"),
        obj(s, components=[comp("Canvas"), comp("RectTransform")], children=[
            # The chef between the foods, under the title and over the bar.
            life([chef("Chef", [0, -110], 400, 12)]),
            obj("Banner", [0, 390], [rect(1920, 300), image("White", BROWN, raycast=False)],
                children=[
                    label("Title", "Kitchen Shift", [0, 30], 1400, 200, 150, CREAM, BROWN),
                    label("Tagline", "Four kitchens. One very busy shift.", [0, -95], 1400, 60,
                          40, GOLD, BROWN),
                ]),
            *[icon(f"Food{k}", r[3], [-520 + 1040 * (k % 2), -60 - 200 * (k // 2)], 150)
              for k, r in enumerate(RESTAURANTS)],
            obj("Bar", [0, -400], [rect(SPLASH_BAR_W + 16, 46), image("PatienceBar", BROWN,
                                                                      raycast=False)],
                children=[obj("Fill", [-SPLASH_BAR_W / 2, 0], [
                    rect(SPLASH_BAR_W, 30, pivot=[0, 0.5]),
                    image("PatienceBar", GOLD, raycast=False),
                    # The bar fills in the 7 s the splash lasts.
                    comp("PlayITween", callType="Awake", tweenType="ScaleTo",
                         tweenValue=[1, 1, 1], duration=7, easeType="linear")],
                    scale=[0, 1, 1])]),
            label("Loading", "Warming up the ovens...", [0, -460], 900, 50, 32, BROWN, BACKDROP),
            # Shown by nothing: a connection check would bring it up.
            layer("ConnectionLayer", connection),
        ]),
        template_ref("ScreenFade"),
    ]}


# ---------------------------------------------------------------------------------------------
# The menu


def quit_popup():
    p = cpath("QuitLayer", "QuitPopup")
    return layer("QuitLayer", panel("QuitPopup", 760, 400, [
        label("Title", "Leave the kitchen?", [0, 110], 680, 80, 52, BROWN, CREAM),
        label("Message", "Your progress is saved.", [0, 20], 680, 60, 32, BROWN, CREAM),
        button("YesButton", "Yes, quit", [-170, -110], [menu("YesClicked")], w=290,
               sprite="ButtonRed"),
        button("NoButton", "Keep cooking", [170, -110], [menu("MoveOut", p)], w=290),
    ]))


def feedback_popup():
    p = ("FeedbackLayer", "FeedbackPopup")
    options = [button(f"Option{k}", s, [0, -80 * k], [call(cpath(*p, "Subject"), "Pick", k,
                                                           component="DropdownList")],
                      w=560, h=76, size=32)
               for k, s in enumerate(FEEDBACK_SUBJECTS)]
    return layer("FeedbackLayer", panel("FeedbackPopup", 1040, 760, [
        label("Title", "Tell us what you think", [0, 310], 760, 80, 52, BROWN, CREAM),
        label("SubjectLabel", "Subject", [-340, 210], 240, 60, 34, BROWN, CREAM, "MiddleLeft"),
        obj("Subject", [80, 210], [
            rect(600, 84), image("PopupBackground", WHITE),
            comp("Dropdown", options=[{"text": s} for s in FEEDBACK_SUBJECTS],
                 captionText=cpath(*p, "Subject", "Caption"),
                 onValueChanged=[menu("DropDownValueChanged")]),
            comp("DropdownList", dropdown=cpath(*p, "Subject"),
                 list=cpath(*p, "SubjectList"))], children=[
            label("Caption", FEEDBACK_SUBJECTS[0], [-30, 0], 500, 70, 34, DARK, WHITE,
                  "MiddleLeft"),
            label("Arrow", "v", [260, 0], 50, 60, 34, DARK, WHITE)]),
        label("MessageLabel", "Your message", [-250, 110], 420, 60, 34, BROWN, CREAM,
              "MiddleLeft"),
        obj("Message", [0, -70], [
            rect(900, 280), image("PopupBackground", WHITE),
            comp("InputField", characterLimit=1000,
                 textComponent=cpath(*p, "Message", "Text"))], children=[
            label("Text", "", [0, 0], 860, 250, 32, DARK, WHITE, "UpperLeft")]),
        button("SendButton", "Send mail", [0, -300], [menu("SendEmail")], w=360),
        close_button(cpath(*p), [470, 330]),
        # The open list of the subject drop-down, on top of the form while it is open.
        obj("SubjectList", [80, 130], [rect(580, 330)], children=options, active=False),
    ]))


def update_popup():
    p = cpath("UpdateLayer", "GameUpdatePop")
    return layer("UpdateLayer", panel("GameUpdatePop", 800, 440, [
        label("Title", "A new version is out!", [0, 130], 720, 80, 52, BROWN, CREAM),
        label("Message", "Update for the newest kitchens\nand fixes.", [0, 20], 720, 110, 32,
              BROWN, CREAM),
        button("UpdateButton", "Update", [-180, -130],
               [call(CANVAS, "UpdateClicked", component="ProcessJson")], w=300),
        button("LaterButton", "Later", [180, -130], [menu("MoveOut", p)], w=300,
               sprite="ButtonRed"),
    ]))


def rate_popup():
    p = cpath("RateLayer", "RatePopup")
    rate = lambda m, a=None: call(CANVAS, m, a, component="RateUsPopManager")  # noqa: E731
    return layer("RateLayer", panel("RatePopup", 800, 440, [
        label("Title", "Enjoying Kitchen Shift?", [0, 130], 720, 80, 52, BROWN, CREAM),
        label("Message", "A rating helps other cooks\nfind our kitchens.", [0, 20], 720, 110,
              32, BROWN, CREAM),
        button("RateNowButton", "Rate now", [-180, -130], [rate("RateUsClicked")], w=300),
        button("LaterButton", "Later", [180, -130], [rate("LaterClicked", p)], w=300,
               sprite="ButtonRed"),
    ]))


def reward_panel():
    return obj("RewardPanel", components=[stretch(), image("DimBackground", GIFT_DIM)], children=[
        panel("Card", 820, 720, [
            label("Desc", "Your daily gift!", [0, 270], 740, 80, 56, BROWN, CREAM),
            label("Reward", f"+{GIFT_GEMS} gems", [0, 190], 740, 60, 40, BROWN, CREAM),
            obj("Box", [0, -20], [rect(300, 300), image("GiftBoxClosed", preserveAspect=True),
                                  comp("Animator", controller="GiftBox"),
                                  comp("DisableRewardPanel"),
                                  comp("Button", onClick=[menu("GetRewardClicked")])]),
            # The chef comes with the open box and says what it held (the captions above go).
            obj("Chef", [250, -150], [rect(220, 300), image("ChefHappy1", raycast=False,
                                                            preserveAspect=True),
                                      comp("Animator", controller="Chef")], active=False,
                children=[label("Said", f"{GIFT_GEMS} gems for you!", [-250, 420], 740, 80, 52,
                                BROWN, CREAM)]),
            label("DescTap", "Tap the box to open it", [0, -250], 740, 60, 34, BROWN, CREAM),
        ], active=True),
    ], active=False)


def version_check():
    """The version check (src/shell/process_json.h): a newer version on the server brings in the
    update popup, whose button opens the store page and notes the version; after an update a
    returning player's gift box is the reward panel's."""
    r = ("RewardPanel", "Card")
    return comp("ProcessJson", UpdatePanel=cpath("UpdateLayer"), RewardGotPanel=cpath("RewardPanel"),
                updateTxt=cpath(*r, "Desc"), rewardsTxt=cpath(*r, "Reward"),
                tapTxt=cpath(*r, "DescTap"), fireWorksParticles="Fireworks",
                chefAnim=cpath(*r, "Chef") + "#Animator", boxAnim=cpath(*r, "Box") + "#Animator")


def street_life():
    """The menu's street alive: clouds over the roofs, vans on the road, two passers-by on the
    pavement, a tourist's camera flashing, the traffic light changing, the chef waving by the
    first shop and a glow pulsing behind Play."""
    half = 1060
    pavement = 540 - menu_svg.PAVEMENT - 40      # feet on the pavement
    road = 540 - (menu_svg.ROAD + 1080) / 2
    walker = [120, round(120 * GUEST_ASPECT_INV)]
    tourist_x = (menu_svg.FRONT_X[0] + menu_svg.FRONT_X[1]) / 2 - 960
    tourist = [110, round(110 * GUEST_ASPECT_INV)]
    tourist_y = pavement + tourist[1] / 2 - 6
    return life([
        picture("Cloud1", "Cloud", [-half, 250], [180, 90], [tween([half, 250], 42)]),
        picture("Cloud2", "Cloud", [-half, 185], [130, 65], [tween([half, 185], 60, delay=9)]),
        picture("Cloud3", "Cloud", [-half, 225], [150, 75], [tween([half, 225], 75, delay=24)]),
        picture("Shine", "PinShine", [0, 200], [640, 250], [animated("MapShine")]),
        picture("Van1", "VanBurgerGP", [-half - 80, road], [132, 72],
                [tween([half + 80, road], 14)]),
        picture("Van2", "VanBreakfastGP", [-half - 80, road], [132, 72],
                [tween([half + 80, road], 14, delay=7)]),
        picture("Walker1", "Walker2A", [-700, pavement + walker[1] / 2], walker,
                [tween([700, pavement + walker[1] / 2], 26, loop="pingPong"),
                 animated("MapWalker2")]),
        picture("Walker2", "Walker4A", [640, pavement + walker[1] / 2], walker,
                [tween([-640, pavement + walker[1] / 2], 31, loop="pingPong"),
                 animated("MapWalker4")]),
        picture("Tourist", "MenuTouristLook", [tourist_x, tourist_y], tourist,
                [animated("MenuTourist")], children=[
            picture("Flash", "MenuFlash", [tourist[0] * 0.39, tourist[1] * 0.31], [90, 90],
                    [animated("MenuFlash")])]),
        picture("TrafficLight", "LightRed", [860, pavement + 75], [56, 150],
                [animated("MapTrafficLight")]),
        chef("Chef", [-850, pavement + 136], 280, 0),
    ])


def menu_canvas():
    r = ("RewardPanel", "Card")
    ui = dict(
        RewardPanel=cpath("RewardPanel"),
        boxAnimator=cpath(*r, "Box") + "#Animator",
        chefAnimator=cpath(*r, "Chef") + "#Animator",
        descText=cpath(*r, "Desc") + "#Text",
        descTapText=cpath(*r, "DescTap") + "#Text",
        rewardText=cpath(*r, "Reward") + "#Text",
        fireworkParticlesGO="Fireworks",
        feedbackDropdown=cpath("FeedbackLayer", "FeedbackPopup", "Subject"),
        feedbackInput=cpath("FeedbackLayer", "FeedbackPopup", "Message"),
        GameUpdatePop=cpath("UpdateLayer", "GameUpdatePop"),
        splashAnimator=None,
        playButton=cpath("Buttons", "PlayButton"),
        playReadyRing=cpath("Buttons", "PlayButton", "ReadyRing") + "#Image",
        QuitPopup=cpath("QuitLayer", "QuitPopup"),
        giftBoxButton=cpath("GiftBox"),
        rewardGems=GIFT_GEMS,
    )
    links = [("RateButton", "Rate us", "RateClicked"), ("MoreButton", "More games", "MoreClicked"),
             ("PrivacyButton", "Privacy", "PrivacyClicked")]
    # Play is inert for its first seconds; the ring beside its caption fills as it gets ready.
    ready_ring = obj("ReadyRing", [175, 0], [
        rect(64, 64), image("TimerRing", WHITE, raycast=False, type="Filled",
                            fillMethod="Radial360", fillOrigin=2, fillAmount=0)])
    buttons = [button("PlayButton", "Play", [0, 150], [menu("PlayClicked")], w=460, h=150,
                      size=72, interactable=False, children=[ready_ring])]
    buttons += [button(n, c, [-330 + 330 * k, -10], [menu(m)], w=300)
                for k, (n, c, m) in enumerate(links)]
    buttons += [
        button("FeedbackButton", "Feedback", [-165, -140],
               [menu("MoveIn", cpath("FeedbackLayer", "FeedbackPopup"))], w=300),
        button("QuitButton", "Quit", [165, -140],
               [menu("MoveIn", cpath("QuitLayer", "QuitPopup"))], w=300, sprite="ButtonRed"),
    ]
    return obj(CANVAS, components=[
        comp("Canvas"), comp("RectTransform"),
        comp("UIHandlerMainMenu", **ui),
        comp("PopupAnimation"),
        comp("MainMenuManager"),
        comp("RateUsPopManager", ratePop=cpath("RateLayer")),
        version_check(),
    ], children=[
        street_life(),
        obj("Banner", [0, 420], [rect(1920, 240), image("White", BROWN, raycast=False)],
            children=[
                label("Title", "Kitchen Shift", [0, 20], 1400, 170, 128, CREAM, BROWN),
                label("Tagline", "Cook, serve and keep every guest smiling", [0, -80], 1400, 50,
                      34, GOLD, BROWN),
            ]),
        restaurant_signs(),
        obj("Buttons", [0, 50], [rect(1000, 480)], children=buttons),
        obj("GiftBox", [780, 120], [rect(260, 300)], children=[
            obj("Button", [0, 30], [rect(220, 220), image("GiftBoxClosed", preserveAspect=True),
                                    comp("Button", onClick=[menu("EnableRewardPanel")]),
                                    comp("PlayITween", callType="OnEnable",
                                         tweenType="PunchRotation", tweenValue=[0, 0, 12],
                                         duration=1.5, loopType="loop")]),
            obj("Caption", [0, -110], [rect(220, 56), image("PopupBackground", CREAM,
                                                           raycast=False)], children=[
                label("Text", "Daily gift", [0, 0], 210, 50, 34, BROWN, CREAM)]),
        ]),
        quit_popup(), feedback_popup(), update_popup(), rate_popup(), reward_panel(),
    ])


def main_menu():
    return {"objects": [
        camera(),
        template_ref("SoundController", name="SoundController"),
        # The gift's fireworks, beside the reward card where the gift box stood.
        obj("Fireworks", [6.2, 0.6, -1], [comp("ParticleSystem", emitter="Fireworks",
                                                  playOnAwake=False)]),
        menu_canvas(),
        # Play leaves for the map through the loading screen, with the first restaurant's
        # picture.
        template_ref("LoadingScreen"),
        template_ref("ScreenFade"),
    ]}


def main():
    out = output_folder(__doc__.splitlines()[0])
    write_json(out, "scenes/Splash.json", TOOL, splash())
    write_json(out, "scenes/MainMenu.json", TOOL, main_menu())
    menu_svg.write(out)
    for name, a in life_animators().items():
        write_json(out, f"animators/{name}.json", TOOL, a)


if __name__ == "__main__":
    main()
