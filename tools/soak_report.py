#!/usr/bin/env python3
"""One report line of a soak run (tools/soak.sh): articles shown, the longest
time between two article starts, top-level windows open, and the proportional
memory (PSS) of the program's whole process tree.

Reads the program's log as tools/soak.sh keeps it: each line prefixed with
the Unix time it arrived. The show logs "show: article started" when the
cycle sends the loader to an article and "show: article shown" when the
article reaches the scroll display.

Usage: soak_report.py LOG PID START_TIME
"""

import os
import subprocess
import sys
import time


def article_times(log_path):
    started, shown = [], 0
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            for line in log:
                stamp, _, text = line.partition(" ")
                if "show: article started" in text:
                    started.append(float(stamp))
                elif "show: article shown" in text:
                    shown += 1
    except OSError:
        pass
    return started, shown


def longest_gap(starts, since, now):
    """The longest time between two article starts, counting the time before
    the first one and the time since the last one (a stall still going on)."""
    marks = [since] + starts + [now]
    return max(b - a for a, b in zip(marks, marks[1:]))


def process_tree(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def pss_kb(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/smaps_rollup" % pid) as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except OSError:
            continue
    return total


def top_level_windows():
    """Viewable windows directly under the root window of $DISPLAY."""
    try:
        listing = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                                 text=True, timeout=20).stdout
    except (OSError, subprocess.TimeoutExpired):
        return -1
    count = 0
    for line in listing.splitlines():
        word = line.strip().split(" ", 1)[0]
        if not word.startswith("0x"):
            continue
        info = subprocess.run(["xwininfo", "-id", word], capture_output=True, text=True,
                              timeout=20).stdout
        if "Map State: IsViewable" in info:
            count += 1
    return count


def main():
    log_path, pid, start = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    now = time.time()
    starts, shown = article_times(log_path)
    alive = os.path.exists("/proc/%d" % pid)
    print("[soak %5.1f min] articles shown %d (started %d), longest between two article "
          "starts %.0f s, top-level windows %d, PSS %.0f MB%s"
          % ((now - start) / 60, shown, len(starts), longest_gap(starts, start, now),
             top_level_windows(), pss_kb(process_tree(pid)) / 1024 if alive else 0,
             "" if alive else ", the program has ended"), flush=True)


if __name__ == "__main__":
    main()
