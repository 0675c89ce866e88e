"""Builders for scene and template objects in the game's JSON format, shared by the content
generators (tools/kitchens, tools/hud)."""


def obj(name, pos=None, components=None, children=None, active=True, scale=None, rotation=None):
    """One object. A 2-component position gets z = 0; empty parts are left out of the file."""
    o = {"name": name}
    t = {}
    if pos is not None:
        t["position"] = list(pos) + [0] if len(pos) == 2 else pos
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, enabled=True, **fields):
    """One component with its designer fields."""
    c = {"type": type_}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c
