#!/usr/bin/env python3
"""Fails when an #include runs upward, or when a file names a type of a
higher layer without including it (a forward declaration, a qualified name):
every folder of the program includes and names only itself and the layers
below it.

  5  app/                      the program's entry and its settings
  4  newsbrowser/              the main window (shows and hides the channel)
  3  channel/                  the channel window
  2  forms/ state/ platform/   layouts and templates; shared state and settings;
                               the two platforms (platform/qt/ with its
                               subsystem folders, platform/sim/)
  1  controls/                 browser and player interfaces
  0  kit/                      the form kit and the platform interface

Folders of one layer do not include each other, the two platforms neither.
No includes run in a circle, between files or between folders (a subfolder
such as platform/qt/web or app/qt counts as a folder of its own).
Tests and benchmarks sit on top and may include anything.

A folder's names are its namespace and the classes it keeps global (the two
windows); comments and string literals do not count.
"""

import os
import re
import sys

LAYERS = {
    "kit": 0,
    "controls": 1,
    "forms": 2, "state": 2, "platform/qt": 2, "platform/sim": 2,
    "channel": 3,
    "newsbrowser": 4,
    "app": 5,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# The names only a folder (and those above it) may use. state/ shares app::
# with app/, so app/ is known by nothing but its includes.
NAMESPACES = {
    "kit": "kit",
    "controls": "controls",
    "forms": "forms",
    "platform/qt": "platform::qt",
    "platform/sim": "platform::sim",
    "channel": "channel",
    "newsbrowser": "newsbrowser",
}
GLOBAL_CLASSES = {
    "channel": ["Tqivdownserver"],
    "newsbrowser": ["TForm1"],
}
COMMENT_OR_STRING = re.compile(
    r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank_comments_and_strings(text):
    """The text with its comments and literals blanked, line breaks kept."""
    return COMMENT_OR_STRING.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def name_patterns():
    """(folder, compiled pattern) for every folder that owns names."""
    patterns = []
    for folder in LAYERS:
        alternatives = []
        if folder in NAMESPACES:
            space = re.escape(NAMESPACES[folder]).replace("::", r"\s*::\s*")
            alternatives.append(r"(?<![\w:])" + space + r"\s*::")
            alternatives.append(r"\bnamespace\s+" + space + r"\b")
        alternatives += [r"\b" + name + r"\b" for name in GLOBAL_CLASSES.get(folder, [])]
        if alternatives:
            patterns.append((folder, re.compile("|".join(alternatives))))
    return patterns


def folder_of(include):
    """The folder of LAYERS an include path names, or None."""
    parts = include.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform":
        return "/".join(parts[:2]) if len(parts) > 2 else None
    return parts[0]


def circles(graph):
    """The strongly connected parts of more than one node (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            part = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                part.append(member)
                if member == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def include_circles(includes):
    """Faults for every circle of includes between files and between folders;
    includes maps a file (relative to the root) to the files it includes."""
    files, folders = {}, {}
    for file, targets in includes.items():
        for target in targets:
            if target not in includes or target == file:
                continue
            files.setdefault(file, set()).add(target)
            here, there = os.path.dirname(file), os.path.dirname(target)
            if here != there:
                folders.setdefault(here, set()).add(there)
    faults = []
    for kind, graph in (("files", files), ("folders", folders)):
        for part in circles(graph):
            faults.append(f"includes run in a circle between the {kind} " + ", ".join(part))
    return faults


def main():
    sys.setrecursionlimit(10000)
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = []
    includes = {}
    patterns = name_patterns()
    for folder, layer in LAYERS.items():
        for path, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp", ".in")):
                    continue
                file = os.path.join(path, name)
                with open(file, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    target = folder_of(match.group(1))
                    if target == folder or target not in LAYERS:
                        continue
                    if LAYERS[target] >= layer:
                        line = text.count("\n", 0, match.start()) + 1
                        faults.append(f"{os.path.relpath(file, root)}:{line}: {folder}/ "
                                      f"(layer {layer}) includes {target}/ (layer {LAYERS[target]})")
                includes[os.path.relpath(file, root)] = INCLUDE.findall(text)
                code = blank_comments_and_strings(text)
                for target, pattern in patterns:
                    if target == folder or LAYERS[target] < layer:
                        continue
                    for match in pattern.finditer(code):
                        line = code.count("\n", 0, match.start()) + 1
                        faults.append(f"{os.path.relpath(file, root)}:{line}: {folder}/ "
                                      f"(layer {layer}) names {match.group(0).strip()} of "
                                      f"{target}/ (layer {LAYERS[target]})")
                        break
    faults += include_circles(includes)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
