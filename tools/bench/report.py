#!/usr/bin/env python3
"""Prints the performance table of one `make bench` run from Google Benchmark JSON files.

    report.py RESULTS.json [MORE.json ...]

Every figure is one row of ROWS: the benchmark measured, the baseline measured beside it in the
same run (or none), how the two are compared and the goal. A program that measures more (the
window benchmark, memory) writes its results in the same JSON form (a "benchmarks" list of
objects with "name", "real_time", "time_unit" and any counters) and adds its rows here.

Benchmark names match by prefix, so "Kitchen/Frame/Donut" finds
"Kitchen/Frame/Donut/1/iterations:3000".
"""
import json
import sys

FRAME_US = 1e6 / 60  # one frame of real time at 60 frames per second

# kind:
#   "frame"    value: microseconds per frame; also frames per second and times real time;
#              goal: at least `goal` times real time
#   "ratio"    value against baseline; goal: ratio at most `goal`
#   "time"     value in `unit`; goal: at most `goal`
#   "counter"  the counter `counter` of the benchmark; goal: at most `goal`
#   "cross"    the cost per unit of `units` over `steps` and over `against` (the same steps in a
#              larger scene); goal: the second at most `goal` times the first
#   "longest"  the counter `counter` of the benchmark against the same counter of `baseline`;
#              goal: the benchmark's at most `goal` (in the counter's own unit)
#   "scale"    the benchmarks `bench` + each of `steps`; goal: the cost of each step per unit of
#              `units` stays within `goal` times the cost per unit of the first step
ROWS = [
    {"figure": "Headless frame, donut kitchen (busy shift)", "kind": "frame",
     "bench": "Kitchen/Frame/Donut", "baseline": "Engine/EmptyFrame", "goal": 10000},
    {"figure": "Headless frame, burger kitchen (busy shift)", "kind": "frame",
     "bench": "Kitchen/Frame/Burger", "baseline": "Engine/EmptyFrame", "goal": 10000},
    {"figure": "Headless frame, breakfast kitchen (busy shift)", "kind": "frame",
     "bench": "Kitchen/Frame/Breakfast", "baseline": "Engine/EmptyFrame", "goal": 10000},
    {"figure": "Headless frame, steak kitchen (busy shift)", "kind": "frame",
     "bench": "Kitchen/Frame/Steak", "baseline": "Engine/EmptyFrame", "goal": 10000},
    # Decorations on the map, menu and splash: 64 animators of every clip kind stepped a frame.
    {"figure": "Headless frame, 64 decoration animators", "kind": "frame",
     "bench": "Presentation/Frame64Animators", "baseline": "Engine/EmptyFrame", "goal": 5000},
    {"figure": "Allocations per steady headless frame (donut)", "kind": "counter",
     "bench": "Kitchen/Frame/Donut", "counter": "steady_frame_allocs", "goal": 0},
    {"figure": "Allocations per steady headless frame (steak)", "kind": "counter",
     "bench": "Kitchen/Frame/Steak", "counter": "steady_frame_allocs", "goal": 0},
    {"figure": "Allocations per headless frame, mean (donut)", "kind": "counter",
     "bench": "Kitchen/Frame/Donut", "counter": "allocs_per_frame", "goal": 1},
    {"figure": "Allocations per headless frame, mean (steak)", "kind": "counter",
     "bench": "Kitchen/Frame/Steak", "counter": "allocs_per_frame", "goal": 1},
    {"figure": "Save write-through on tmpfs", "kind": "ratio",
     "bench": "Save/WriteThrough/Gems/tmpfs", "baseline": "Save/BareAtomicWrite/tmpfs",
     "goal": 1.2},
    {"figure": "Save write-through on the build disk", "kind": "ratio",
     "bench": "Save/WriteThrough/Gems/disk", "baseline": "Save/BareAtomicWrite/disk",
     "goal": 1.2},
    {"figure": "First run (defaults plus import)", "kind": "time", "bench": "Save/FirstRun",
     "unit": "ms", "goal": 50},
    {"figure": "Frame against customers (donut)", "kind": "scale", "bench": "Kitchen/Customers/",
     "steps": ["0/", "4/", "16/", "64/"], "units": [0, 4, 16, 64], "goal": 1.5},
    # Canvases x components: what one more world canvas costs must not depend on how many
    # other objects the scene holds.
    {"figure": "Cost per world canvas, 1000 objects against 100", "kind": "cross",
     "bench": "Scale/CanvasesXComponents/", "steps": ["8/100", "64/100"],
     "against": ["8/1000", "64/1000"], "units": [8, 64], "goal": 1.5},
    {"figure": "Draw list against sprites (depth 8)", "kind": "scale", "bench": "Scale/DrawList/",
     "steps": ["100/8", "200/8", "400/8"], "units": [100, 200, 400], "goal": 1.5},
    {"figure": "Draw list against depth (100 sprites)", "kind": "scale",
     "bench": "Scale/DrawList/", "steps": ["100/1", "100/8", "100/32"], "units": [1, 8, 32],
     "goal": 1.5},
    # A request that hangs never holds the main thread: the longest frame of a busy shift while
    # the connectivity probe and eight requests hang, against the same shift with none; goal:
    # within one frame at 60 fps.
    {"figure": "Longest frame while requests hang (us)", "kind": "longest",
     "bench": "Network/Frame/RequestsHanging", "baseline": "Network/Frame/Idle",
     "counter": "longest_frame_us", "goal": 16667},
    # A busy shift on a disk whose every flush takes 20 ms: the save written behind the frames
    # (as the game writes it), against the same shift written at every change.
    {"figure": "Longest frame, 20 ms flushes (ms)", "kind": "longest",
     "bench": "Kitchen/SlowDisk/write_behind:1", "baseline": "Kitchen/SlowDisk/write_behind:0",
     "counter": "longest_frame_ms", "goal": 33},
    {"figure": "Save writes per served plate", "kind": "counter",
     "bench": "Kitchen/SlowDisk/write_behind:1", "counter": "writes_per_plate", "goal": 1},
    # Rendered frames, first frames and peak memory of the window: ks_window_bench's own table.
]

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(paths):
    runs = []
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        runs += [b for b in data.get("benchmarks", [])
                 if b.get("run_type", "iteration") == "iteration" and not b.get("error_occurred")]
    return runs


def find(runs, name):
    for b in runs:
        if b["name"] == name or b["name"].startswith(name + "/") or (
                name.endswith("/") and b["name"].startswith(name)):
            return b
    return None


def ns(b):
    return b["real_time"] * TO_NS[b.get("time_unit", "ns")]


def fmt_ns(v):
    if v >= 1e6:
        return f"{v / 1e6:.2f} ms"
    if v >= 1e3:
        return f"{v / 1e3:.2f} us"
    return f"{v:.1f} ns"


def row(runs, r):
    """(value, baseline, ratio, goal, met) as texts; met is "yes", "NO" or "-"."""
    kind = r["kind"]
    b = find(runs, r["bench"])
    if kind == "scale":
        points = []
        for step, unit in zip(r["steps"], r["units"]):
            s = find(runs, r["bench"] + step)
            if s is None:
                return ("not run", "", "", "", "-")
            points.append((unit, ns(s)))
        base_unit, base_ns = points[0]
        slopes = []
        for (u0, t0), (u1, t1) in zip(points, points[1:]):
            slopes.append((t1 - t0) / (u1 - u0))
        value = "  ".join(f"{u}: {fmt_ns(t)}" for u, t in points)
        first = slopes[0] if slopes else 0
        worst = max(slopes) / first if slopes and first > 0 else 1.0
        per = "per unit " + " / ".join(fmt_ns(s) for s in slopes)
        return (value, per, f"{worst:.2f}", f"per-unit cost within {r['goal']}x",
                "yes" if worst <= r["goal"] else "NO")
    if kind == "cross":
        slopes = []
        for steps in (r["steps"], r["against"]):
            a, z = find(runs, r["bench"] + steps[0]), find(runs, r["bench"] + steps[-1])
            if a is None or z is None:
                return ("not run", "", "", "", "-")
            slopes.append((ns(z) - ns(a)) / (r["units"][-1] - r["units"][0]))
        ratio = slopes[1] / slopes[0] if slopes[0] > 0 else float("inf")
        return (f"{fmt_ns(slopes[1])} per unit", f"{fmt_ns(slopes[0])} per unit", f"{ratio:.2f}",
                f"<= {r['goal']}x", "yes" if ratio <= r["goal"] else "NO")
    if b is None:
        return ("not run", "", "", "", "-")
    if kind == "frame":
        t = ns(b) / 1e3
        base = find(runs, r["baseline"])
        x = FRAME_US / t
        value = f"{t:.2f} us/frame, {1e6 / t:,.0f} fps, {x:,.0f}x real time"
        bl = f"{fmt_ns(ns(base))} empty" if base else "not run"
        ratio = f"{ns(b) / ns(base):,.0f}" if base else ""
        return (value, bl, ratio, f">= {r['goal']}x real time ({FRAME_US / r['goal']:.2f} us)",
                "yes" if x >= r["goal"] else "NO")
    if kind == "ratio":
        base = find(runs, r["baseline"])
        if base is None:
            return (fmt_ns(ns(b)), "not run", "", f"<= {r['goal']}x", "-")
        ratio = ns(b) / ns(base)
        return (fmt_ns(ns(b)), fmt_ns(ns(base)), f"{ratio:.2f}", f"<= {r['goal']}x",
                "yes" if ratio <= r["goal"] else "NO")
    if kind == "time":
        v = ns(b) / TO_NS[r["unit"]]
        return (f"{v:.2f} {r['unit']}", "", "", f"<= {r['goal']} {r['unit']}",
                "yes" if v <= r["goal"] else "NO")
    if kind == "longest":
        base = find(runs, r["baseline"])
        v = b.get(r["counter"])
        bv = base.get(r["counter"]) if base else None
        if v is None:
            return ("no counter", "", "", "", "-")
        ratio = f"{v / bv:.2f}" if bv else ""
        return (f"{v:,.0f}", f"{bv:,.0f} baseline" if bv is not None else "not run", ratio,
                f"<= {r['goal']:,}", "yes" if v <= r["goal"] else "NO")
    if kind == "counter":
        v = b.get(r["counter"])
        if v is None:
            return ("no counter", "", "", "", "-")
        return (f"{v:g}", "", "", f"<= {r['goal']}", "yes" if v <= r["goal"] else "NO")
    raise ValueError(f"unknown kind {kind}")


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    runs = load(argv[1:])
    table = [("Figure", "Value", "Baseline", "Ratio", "Goal", "Met")]
    table += [(r["figure"],) + row(runs, r) for r in ROWS]
    widths = [max(len(t[i]) for t in table) for i in range(len(table[0]))]
    print()
    for n, t in enumerate(table):
        print("| " + " | ".join(c.ljust(w) for c, w in zip(t, widths)) + " |")
        if n == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    missed = [t[0] for t in table[1:] if t[5] == "NO"]
    print(f"\n{len(table) - 1 - len(missed)} of {len(table) - 1} figures meet their goal"
          + (": not met: " + "; ".join(missed) if missed else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
