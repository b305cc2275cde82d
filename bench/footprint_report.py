#!/usr/bin/env python3
"""Prints footprint_sample.py's results: newstv beside Chromium, the ratios,
and newstv's processes by role with their shares."""

import json
import sys


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def summary(run):
    cpu = sum(p["cpu_s"] for p in run["processes"]) / run["wall_s"]
    pss = [s["pss_kib"] for s in run["samples"]]
    return cpu, sum(pss) / len(pss) / 1024, len(run["processes"])


def main():
    ours, theirs = load(sys.argv[1]), load(sys.argv[2]) if len(sys.argv) > 2 else None
    cpu, pss, count = summary(ours)
    print(f"{'':10} {'CPU (cores, average)':>22} {'PSS (MB, average)':>19} {'processes':>10}")
    print(f"{'newstv':10} {cpu:22.2f} {pss:19.0f} {count:10}")
    if theirs:
        cpu2, pss2, count2 = summary(theirs)
        print(f"{'chromium':10} {cpu2:22.2f} {pss2:19.0f} {count2:10}")
        print(f"newstv/chromium: CPU {cpu / cpu2:.2f}, PSS {pss / pss2:.2f}")
    print(f"\nnewstv's processes over {ours['wall_s']:.0f} s (PSS at the last sample):")
    total_cpu = sum(p["cpu_s"] for p in ours["processes"]) or 1
    total_pss = sum(p["pss_kib"] for p in ours["processes"]) or 1
    for p in sorted(ours["processes"], key=lambda p: -p["cpu_s"]):
        print(f"  {p['pid']:>7}  {p['role']:<34} CPU {p['cpu_s'] / ours['wall_s']:5.2f} cores"
              f" ({100 * p['cpu_s'] / total_cpu:3.0f}%)  PSS {p['pss_kib'] / 1024:6.0f} MB"
              f" ({100 * p['pss_kib'] / total_pss:3.0f}%)")


if __name__ == "__main__":
    main()
