#!/usr/bin/env python3
"""Summarises a balance report (balance.csv of `kitchen-shift --simulate`) as Markdown: the
win rate per level and profile (mean over the level's tiers), the tiers under the targets, and
the steady profile's largest drop from one level to the next.

    python3 tools/balance/summary.py balance/balance.csv > table.md
"""
import csv
import sys
from collections import defaultdict

PROFILES = ["steady", "distracted", "expert"]


def main():
    rows = list(csv.DictReader(open(sys.argv[1] if len(sys.argv) > 1 else "balance/balance.csv")))
    rates = defaultdict(lambda: defaultdict(list))
    kitchens = {}
    for r in rows:
        rates[r["profile"]][int(r["level"])].append(float(r["win_rate"]))
        kitchens[int(r["level"])] = r["kitchen"]
    levels = sorted(kitchens)
    shown = [p for p in PROFILES if p in rates]

    def level_rate(p, n):
        v = rates[p].get(n)
        return sum(v) / len(v) if v else None

    print("| level | kitchen | " + " | ".join(f"{p} win %" for p in shown) + " |")
    print("|---:|---|" + "---:|" * len(shown))
    for n in levels:
        cells = []
        for p in shown:
            v = level_rate(p, n)
            cells.append("" if v is None else f"{100 * v:.0f}")
        print(f"| {n} | {kitchens[n]} | " + " | ".join(cells) + " |")
    print()
    steady_low = [r for r in rows if r["profile"] == "steady" and float(r["win_rate"]) < 0.9]
    expert_low = [r for r in rows if r["profile"] == "expert" and int(r["wins"]) < int(r["runs"])]
    late = [float(r["win_rate"]) for r in rows
            if r["profile"] == "distracted" and int(r["level"]) > 10]
    print(f"- steady tiers under 90 %: {len(steady_low)}"
          + "".join(f"; {r['level']}.{r['tier']} ({100 * float(r['win_rate']):.0f} %)"
                    for r in steady_low[:20]))
    print(f"- expert tiers not always won: {len(expert_low)}"
          + "".join(f"; {r['level']}.{r['tier']}" for r in expert_low[:20]))
    if late:
        print(f"- distracted win rate over the tiers past level 10: {100 * sum(late) / len(late):.0f} %")
    if "steady" in rates:
        drops = [(level_rate("steady", a) - level_rate("steady", b), a, b)
                 for a, b in zip(levels, levels[1:])
                 if b == a + 1 and level_rate("steady", a) is not None
                 and level_rate("steady", b) is not None]
        if drops:
            d, a, b = max(drops)
            print(f"- steady's largest drop from one level to the next: {100 * d:.0f} points "
                  f"(level {a} to {b})")


if __name__ == "__main__":
    main()
