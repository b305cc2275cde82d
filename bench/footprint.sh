#!/usr/bin/env bash
# Measures what the show costs the machine: runs newstv on the demo portal
# under Xvfb and samples its whole process tree (PSS from smaps_rollup, CPU
# time from /proc) every few seconds; then, when Chromium is installed, runs
# Chromium in kiosk mode the same way on one page holding the same four
# documents (advert strip, a composed scroll page reloading every 30 s, the
# headline page, the channel page), and prints both side by side, the ratios,
# and newstv's processes by role.
#
#   bash bench/footprint.sh [SECONDS]     (default 240; a 30 s warm-up comes first)
#
# Needs a built program (bash scripts/build.sh). The demo servers use their
# usual ports (18080-18082); one already listening is used as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-240}
warmup=${FOOTPRINT_WARMUP:-30}
interval=${FOOTPRINT_INTERVAL:-5}

program=${FOOTPRINT_PROGRAM:-$root/build/newstv}  # another build of it, to compare
[ -x "$program" ] || { echo "footprint: $program missing; run: bash scripts/build.sh" >&2; exit 1; }
work=$(mktemp -d /tmp/newstv-footprint.XXXXXX)
echo "footprint: working in $work"

server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; true; }
trap cleanup EXIT
if [ "$(curl -s --max-time 2 http://127.0.0.1:18080/__ping 2>/dev/null || true)" != "newstv-portal" ]; then
  python3 tools/portal_server.py --demo >"$work/portal.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do grep -q '^ready' "$work/portal.log" && break; sleep 0.1; done
fi

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p "$work/run" "$work/data" "$work/state" "$work/config"
xvfb() { xvfb-run -a -s "-screen 0 1280x800x24" "$@"; }

echo "footprint: newstv, ${warmup} s warm-up then ${seconds} s"
(cd "$work/run" && XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
  XDG_CONFIG_HOME="$work/config" xvfb python3 "$root/bench/footprint_sample.py" \
  --seconds "$seconds" --warmup "$warmup" --interval "$interval" \
  --out "$work/newstv.json" --log "$work/newstv.log" -- "$program")

chromium_json=""
if ! command -v chromium >/dev/null 2>&1; then
  echo "footprint: Chromium is not installed, so there is nothing to compare with;"
  echo "           apt install chromium   (it is not a dependency of newstv)"
else
  # The same documents newstv showed: its composed scroll page and headline page.
  drive="$work/data/newstv/drives/c"
  cp "$drive/WINDOWS/Temporary Internet Files/content.ie5/ttqiv.htm" "$work/scroll.htm"
  cp "$drive/autonews" "$work/autonews.htm"
  cat >"$work/show.html" <<'EOF'
<!doctype html>
<html><head><meta charset="utf-8"><style>
body { margin: 0; background: #000; }
iframe { position: absolute; border: 0; }
</style></head><body>
<iframe id="advert" src="http://127.0.0.1:18081/index.html" style="left:17px;top:3px;width:737px;height:233px"></iframe>
<iframe id="scroll" src="scroll.htm" style="left:19px;top:270px;width:734px;height:142px"></iframe>
<iframe id="headlines" src="autonews.htm" style="left:19px;top:447px;width:734px;height:211px"></iframe>
<iframe id="channel" src="http://127.0.0.1:18081/indexauto.html" style="left:800px;top:520px;width:725px;height:120px"></iframe>
<script>
// A new article every 30 s, as the show takes one.
setInterval(function () { document.getElementById("scroll").src = "scroll.htm?" + Date.now(); }, 30000);
</script>
</body></html>
EOF
  echo "footprint: chromium, ${warmup} s warm-up then ${seconds} s"
  xvfb python3 "$root/bench/footprint_sample.py" --seconds "$seconds" --warmup "$warmup" \
    --interval "$interval" --out "$work/chromium.json" -- \
    chromium --kiosk --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/chromium-profile" --allow-file-access-from-files \
    "file://$work/show.html"
  chromium_json="$work/chromium.json"
fi

echo
python3 bench/footprint_report.py "$work/newstv.json" $chromium_json | tee "$work/report.txt"
echo
echo "footprint: report in $work/report.txt"
