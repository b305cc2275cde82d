#!/usr/bin/env bash
# Runs newstv unattended for MINUTES over the demo portal with its fault
# routes (a dead address, a 404 article, a never-ending article, one of 800
# lines, one opening a pop-up, a portal away for a minute), under an Xvfb of
# its own, on free ports, with its own drive root, run folder and log. Every
# few minutes (SOAK_REPORT_SECONDS, default 180) and at the end it prints:
# articles shown, the longest time between two article starts, top-level
# windows open, the PSS of the program's whole process tree, and whether
# every title the log quotes is as the portal wrote it (the front page also
# leads into the portal's UTF-8 section).
#
# Needs a built program (bash scripts/build.sh); the portal's addresses and the
# drive root reach it on its command line.
#
# Usage: tools/soak.sh MINUTES     (the run's files stay in the folder it names)
set -euo pipefail
minutes=${1:?usage: tools/soak.sh MINUTES}
root=$(cd "$(dirname "$0")/.." && pwd)
every=${SOAK_REPORT_SECONDS:-180}
work=$(mktemp -d "${TMPDIR:-/tmp}/newstv-soak.XXXXXX")
echo "soak: $minutes min, files in $work"

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# The portal with its faults, on free ports.
python3 "$root/tools/portal_server.py" --site "$work/site" --faults --utf8 --portal-port 0 \
  --maker-port 0 --image-port 0 >"$work/portal.out" 2>"$work/portal.err" &
pids+=($!)
for _ in $(seq 1 600); do
  grep -q '^ready' "$work/portal.out" && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/portal.err"; exit 1; }
  sleep 0.2
done
address() { awk -v name="$1" '$1 == name { print $2 }' "$work/portal.out"; }
portal=$(address portal) maker=$(address maker) images=$(address images)
echo "soak: portal $portal, maker $maker, images $images, dead $(address dead)"

[ -x "$root/build/newstv" ] || { echo "soak: build/newstv missing; run: bash scripts/build.sh" >&2; exit 1; }
# A copy of its own: a rebuild meanwhile does not touch the running program.
program_file="$work/newstv"
cp "$root/build/newstv" "$program_file"
export NEWSTV_RUFFLE_DIR=${NEWSTV_RUFFLE_DIR:-$root/node_modules/@ruffle-rs/ruffle}
options=(--news-home-url="$portal" --advert-page-url="$maker/index.html"
  --channel-page-url="$maker/indexauto.html" --popup-title-marker="$images/"
  --drive-root="$work/drives" --metrics-file="$work/newstv.prom")

# Movies for the channel's cycle.
mkdir -p "$work/run" "$work/state" "$work/data"
python3 "$root/tools/mkswf.py" "$work/run/one.swf" 48 --stop --fps 24 >/dev/null
python3 "$root/tools/mkswf.py" "$work/run/two.swf" 72 --stop --fps 24 --bg 208030 >/dev/null
python3 "$root/tools/mkswf.py" "$work/run/three.swf" 24 --fps 24 --bg 302080 >/dev/null

# A display of our own.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime" QT_QUICK_BACKEND=software  # a lock of its own
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
# Every line of the program's log, stamped with the time it came.
stamp='import sys, time
for line in sys.stdin:
    sys.stdout.write("%.3f %s" % (time.time(), line)); sys.stdout.flush()'
start=$(date +%s)
(cd "$work/run" && exec "$program_file" "${options[@]}") \
  2> >(python3 -u -c "$stamp" >"$work/newstv.log") >"$work/newstv.out" &
program=$!
pids+=("$program")
echo "soak: newstv pid $program on display $DISPLAY; log $work/newstv.log"

end=$((start + minutes * 60))
next=$((start + every))
while [ "$(date +%s)" -lt "$end" ] && kill -0 "$program" 2>/dev/null; do
  sleep 5
  if [ "$(date +%s)" -ge "$next" ]; then
    python3 "$root/tools/soak_report.py" "$work/newstv.log" "$program" "$start" "$portal"
    next=$((next + every))
  fi
done
python3 "$root/tools/soak_report.py" "$work/newstv.log" "$program" "$start" "$portal"
import -display "$DISPLAY" -window root "$work/end.png" 2>/dev/null && echo "soak: screen at the end: $work/end.png"
echo "soak: log lines by kind:"
sed -n 's/^[^]]*\] \(show: [a-z -]*\).*/\1/p' "$work/newstv.log" | sort | uniq -c || true
