#!/usr/bin/env python3
"""Fails when an #include runs upward: every folder of the program includes
only from itself and from the layers below it.

  5  app/                      the program's entry and its settings
  4  newsbrowser/              the main window (shows and hides the channel)
  3  channel/                  the channel window
  2  forms/ state/ platform/   layouts and templates; shared state and settings;
                               the two platforms (platform/qt/ with its
                               subsystem folders, platform/sim/)
  1  controls/                 browser and player interfaces
  0  kit/                      the form kit and the platform interface

Folders of one layer do not include each other, the two platforms neither.
Tests and benchmarks sit on top and may include anything.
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


def folder_of(include):
    """The folder of LAYERS an include path names, or None."""
    parts = include.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform":
        return "/".join(parts[:2]) if len(parts) > 2 else None
    return parts[0]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = []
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
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
