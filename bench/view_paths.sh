#!/usr/bin/env bash
# Weighs the two ways Qt WebEngine can draw a page in a widget window, on the
# software scene graph: QWebEngineView widgets (a Qt Quick scene rendered
# into an image, copied into the window's backing store) against
# WebEngineView in QQuickViews held by window containers. Runs view_paths in
# each mode under Xvfb, samples its process tree after a warm-up and prints,
# per mode, what footprint_report.py prints and then one table: CPU of the
# whole tree, of the main process, of the renderers, PSS, and the frames Qt
# drew and the steps the pages' timers made (to see that both modes drew
# the same show); under each run the main process's busiest threads.
#
#   bash bench/view_paths.sh [SECONDS]     (default 60; a 20 s warm-up comes first)
#
# VIEW_PATHS_MODES="widget quick widget quick" measures more rounds. Run it
# alone on the machine (hold the measure and build locks). Needs the
# view_paths target (build with qml6-module-qtwebengine installed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
warmup=${VIEW_PATHS_WARMUP:-20}
interval=${VIEW_PATHS_INTERVAL:-5}
modes=${VIEW_PATHS_MODES:-widget quick}
program=${VIEW_PATHS_PROGRAM:-$root/build/bench/view_paths/view_paths}
[ -x "$program" ] || { echo "view_paths: $program missing; ninja -C build view_paths" >&2; exit 1; }
work=$(mktemp -d /tmp/view-paths.XXXXXX)
echo "view_paths: working in $work"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

round=0
runs=()
for mode in $modes; do
  round=$((round + 1))
  run="$round-$mode"
  echo "view_paths: $run, ${warmup} s warm-up then ${seconds} s"
  # The screenshot falls in the warm-up, outside the sampled window.
  VIEW_PATHS_SHOT="$work/$run.png" VIEW_PATHS_SHOT_AFTER=$((warmup / 2)) \
    xvfb-run -a -s "-screen 0 1280x800x24" python3 "$root/bench/footprint_sample.py" \
    --seconds "$seconds" --warmup "$warmup" --interval "$interval" \
    --out "$work/$run.json" --log "$work/$run.log" -- "$program" "$mode"
  echo "== $run"
  python3 bench/footprint_report.py "$work/$run.json"
  runs+=("$run")
done

echo
python3 - "$work" "$warmup" "${runs[@]}" <<'EOF2' | tee "$work/report.txt"
import json, re, sys

work, warmup, runs = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
print(f"{'run':10} {'total':>7} {'main':>7} {'renderers':>10} {'other':>7} {'PSS MB':>7}"
      f" {'Qt frames/s':>12} {'page steps/s':>13}   (CPU in cores)")
for run in runs:
    data = json.load(open(f"{work}/{run}.json"))
    wall = data["wall_s"]
    cpu = lambda test: sum(p["cpu_s"] for p in data["processes"] if test(p["role"])) / wall
    main = cpu(lambda r: r == "main")
    renderers = cpu(lambda r: r.startswith("renderer"))
    total = cpu(lambda r: True)
    pss = [s["pss_kib"] for s in data["samples"]]
    # Frames Qt drew for the four views: the 10 s reports after the warm-up.
    log = open(f"{work}/{run}.log", errors="replace").read().splitlines()
    reports, drawn = 0, 0
    for line in log:
        match = re.search(r"^view \S+: (\d+) frames drawn in 10 s", line)
        if match:
            reports += 1
            if reports > 4 * int(warmup // 10):
                drawn += int(match.group(1))
    counted = max(reports - 4 * int(warmup // 10), 0) / 4 * 10
    # Steps the pages' timers made: their counts, reported every 5 s, from
    # the end of the warm-up on.
    counts = {}
    for line in log:
        match = re.search(r"web view (\S+): steps (\d+)", line)
        if match:
            counts.setdefault(match.group(1), []).append(int(match.group(2)))
    skip = int(warmup // 5)
    page_rate = sum((c[-1] - c[skip]) / ((len(c) - 1 - skip) * 5)
                    for c in counts.values() if len(c) > skip + 1)
    # The main process's threads: which do the drawing.
    threads, reports = {}, {}
    for line in log:
        match = re.search(r"^thread (.+) (\d+): ([\d.]+) s in 10 s", line)
        if match:
            reports[match.group(2)] = reports.get(match.group(2), 0) + 1
            if reports[match.group(2)] > int(warmup // 10):
                threads[match.group(1)] = threads.get(match.group(1), 0) + float(match.group(3))
    busiest = sorted(threads.items(), key=lambda t: -t[1])[:6]
    thread_line = ", ".join(f"{name} {spent / counted:.3f}" for name, spent in busiest) if counted else ""
    print(f"{run:10} {total:7.2f} {main:7.2f} {renderers:10.2f} {max(total - main - renderers, 0):7.2f}"
          f" {sum(pss) / len(pss) / 1024:7.0f} {drawn / counted if counted else 0:12.0f}"
          f" {page_rate:13.0f}")
    print(f"{'':10} main threads (cores): {thread_line}")
EOF2
echo "view_paths: report in $work/report.txt, screenshots $work/*.png"
