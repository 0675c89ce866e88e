#!/usr/bin/env python3
"""Runs every content generator, in the order they must run, into one content folder: the
source tree's content/ by default (what `make content` does), or --out DIR.

    python3 tools/content/generate.py [--out DIR]

GENERATORS is the one list of the generators: check_generated.py runs the same list into a
temporary folder and compares. A new generator is one line here.
"""
import os
import subprocess
import sys

from scene_json import output_folder

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# In the order they must run (the kitchens' scenes refer to the HUD template, the map reads
# the kitchens' upgrade store, the house ads read the map's restaurants).
GENERATORS = ["hud/make_hud.py", "kitchens/make_kitchens.py", "map/make_map.py",
              "menu/make_menu.py", "ads/make_house_ads.py", "audio/compose.py",
              "audio/make_sfx.py"]


def run_all(out, quiet=False):
    """Runs each generator into `out`. Returns None, or the failing generator's output."""
    for g in GENERATORS:
        run = subprocess.run([sys.executable, os.path.join(TOOLS, g), "--out", out],
                             capture_output=quiet, text=True)
        if run.returncode != 0:
            return f"tools/{g} failed:\n{run.stdout or ''}{run.stderr or ''}"
    return None


def main():
    out = output_folder("Runs every content generator in order.")
    failure = run_all(out)
    if failure:
        print(failure)
        return 1
    print(f"{len(GENERATORS)} generators wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
