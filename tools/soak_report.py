#!/usr/bin/env python3
"""One report line of a soak run (tools/soak.sh): articles shown, the longest
time between two article starts, top-level windows open, and the proportional
memory (PSS) of the program's whole process tree.

Reads the program's log as tools/soak.sh keeps it: each line prefixed with
the Unix time it arrived. The show logs "show: article started" when the
cycle sends the loader to an article and "show: article shown" when the
article reaches the scroll display.

With the portal's address it also checks every title the log quotes
("article started/shown/ended: "TITLE" ...") against the link texts of the
portal's front page, as the portal wrote them: a title that is not among
them (garbled by a wrong encoding, run on into markup) is counted and shown.

Usage: soak_report.py LOG PID START_TIME [PORTAL_URL]
"""

import html
import os
import re
import urllib.request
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


LINK_TEXT = re.compile(rb"<li class[^>]*>.*?<a [^>]*>(.*?)</a>", re.S)
LOGGED_TITLE = re.compile(r'show: article (?:started|shown|ended): "(.*?)" http')


def portal_titles(portal):
    """The link texts of the portal's list items, decoded as the page says."""
    with urllib.request.urlopen(portal + "/", timeout=10) as reply:
        data = reply.read()
        charset = reply.headers.get_content_charset() or "gbk"
    if charset.lower() in ("gb2312", "gbk"):
        charset = "gb18030"
    return {html.unescape(m.group(1).decode(charset, errors="replace")).strip()
            for m in LINK_TEXT.finditer(data)}


def title_check(log_path, portal):
    try:
        known = portal_titles(portal)
    except OSError as error:
        return "titles not checked: %s" % error
    seen, wrong = set(), set()
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = LOGGED_TITLE.search(line)
            if match:
                seen.add(match.group(1))
                if match.group(1) not in known or "\ufffd" in match.group(1):
                    wrong.add(match.group(1))
    text = "titles in the log %d, not as the portal wrote them %d" % (len(seen), len(wrong))
    if wrong:
        text += ": " + "; ".join(sorted(wrong)[:5])
    return text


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
    if len(sys.argv) > 4:
        print("[soak %5.1f min] %s" % ((now - start) / 60, title_check(log_path, sys.argv[4])),
              flush=True)


if __name__ == "__main__":
    main()
