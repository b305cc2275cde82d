#!/usr/bin/env python3
"""Runs one program and samples its whole process tree.

  footprint_sample.py --seconds S --warmup W --interval I --out FILE.json -- CMD...

Starts CMD, lets it warm up for W seconds, then every I seconds reads, for
the root and every descendant: proportional set size (Pss of
/proc/PID/smaps_rollup) and CPU time (utime + stime of /proc/PID/stat). After
S seconds of sampling it ends the tree and writes what it saw as JSON:
per sample the tree's PSS, and per process its role and CPU seconds spent in
the sampled window. Roles come from the command line (main, renderer, gpu,
utility, zygote); a renderer's view comes from the program's log on stderr,
where newstv writes "web view NAME: renderer pid N".
"""

import argparse
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time

TICKS = os.sysconf("SC_CLK_TCK")


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def parent_of(pid):
    stat = read(f"/proc/{pid}/stat")
    if not stat:
        return None
    # The name may hold spaces and parentheses: fields follow the last ")".
    fields = stat[stat.rindex(b")") + 2:].split()
    return int(fields[1])


def cpu_seconds(pid):
    stat = read(f"/proc/{pid}/stat")
    if not stat:
        return None
    fields = stat[stat.rindex(b")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def pss_kib(pid):
    rollup = read(f"/proc/{pid}/smaps_rollup")
    if not rollup:
        return 0
    match = re.search(rb"^Pss:\s+(\d+) kB", rollup, re.M)
    return int(match.group(1)) if match else 0


def tree(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            parent = parent_of(int(entry))
            if parent is not None:
                children.setdefault(parent, []).append(int(entry))
    found, stack = [], [root]
    while stack:
        pid = stack.pop()
        found.append(pid)
        stack.extend(children.get(pid, []))
    return found


def role_of(pid, root, views):
    if pid == root:
        return "main"
    cmdline = (read(f"/proc/{pid}/cmdline") or b"").split(b"\0")
    args = [a.decode(errors="replace") for a in cmdline if a]
    kind = next((a[len("--type="):] for a in args if a.startswith("--type=")), None)
    # Qt WebEngine forks its renderers from a zygote: they keep its command
    # line, so a zygote's child is a renderer.
    if kind == "zygote" and parent_of(pid) != root:
        kind = "renderer"
    if kind == "renderer":
        return "renderer: " + views.get(pid, "unknown view")
    if kind == "gpu-process":
        return "gpu"
    if kind == "utility":
        sub = next((a.split("=", 1)[1] for a in args if a.startswith("--utility-sub-type=")), "")
        return "utility " + sub.rsplit(".", 1)[-1]
    if kind:
        return kind
    return os.path.basename(args[0]) if args else "?"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, required=True)
    parser.add_argument("--warmup", type=float, default=30)
    parser.add_argument("--interval", type=float, default=5)
    parser.add_argument("--out", required=True)
    parser.add_argument("--log", help="where to keep the program's stderr")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command

    views = {}
    log = open(options.log or os.devnull, "w")
    program = subprocess.Popen(command, stderr=subprocess.PIPE, start_new_session=True)

    def read_log():
        for raw in program.stderr:
            line = raw.decode(errors="replace")
            log.write(line)
            match = re.search(r"web view (\S+): renderer pid (\d+)", line)
            if match:
                views[int(match.group(2))] = match.group(1)

    threading.Thread(target=read_log, daemon=True).start()
    time.sleep(options.warmup)

    first, last, roles, samples = {}, {}, {}, []
    start = time.monotonic()
    while True:
        now = time.monotonic()
        if program.poll() is not None:
            print(f"footprint: {command[0]} ended early ({program.returncode})", file=sys.stderr)
            break
        total_pss = 0
        for pid in tree(program.pid):
            cpu = cpu_seconds(pid)
            if cpu is None:
                continue
            # A process born inside the window spent all its time in it.
            first.setdefault(pid, cpu if not samples else 0.0)
            last[pid] = cpu
            pss = pss_kib(pid)
            total_pss += pss
            roles[pid] = (role_of(pid, program.pid, views), pss)
        samples.append({"t": round(now - start, 1), "pss_kib": total_pss})
        if now - start >= options.seconds:
            break
        time.sleep(options.interval)
    wall = time.monotonic() - start

    os.killpg(program.pid, signal.SIGTERM)
    try:
        program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(program.pid, signal.SIGKILL)

    processes = [
        {"pid": pid, "role": role, "pss_kib": pss, "cpu_s": round(last[pid] - first[pid], 2)}
        for pid, (role, pss) in roles.items()
    ]
    with open(options.out, "w") as f:
        json.dump({"command": command, "wall_s": round(wall, 1), "samples": samples,
                   "processes": processes}, f, indent=1)


if __name__ == "__main__":
    main()
