#!/usr/bin/env bash
# Measures what the show costs the machine: runs newstv on the demo portal
# under Xvfb and samples its whole process tree (PSS from smaps_rollup, CPU
# time from /proc) every few seconds; then, when Chromium is installed, runs
# Chromium in kiosk mode the same way on one page holding the same four
# documents (advert strip, the composed scroll page at the show's pace and
# taken again when it has ended, the headline page, the channel page), and
# prints both side by side, the ratios, and newstv's processes by role. It does this twice: without a movie in the
# channel folder, and with a looping movie (Chromium's page then holds the
# same movie through the same Ruffle files where the channel's player is).
#
#   bash bench/footprint.sh [SECONDS]     (default 240; a 30 s warm-up comes first)
#
# FOOTPRINT_CHROMIUM=0 measures newstv alone (to compare two builds or two
# settings of it). Needs a built program (bash scripts/build.sh). The demo
# servers use their usual ports (18080-18082); one already listening is used
# as it is.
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
xvfb() { xvfb-run -a -s "-screen 0 1280x800x24" "$@"; }

# One run without a movie in the channel folder, one with a looping movie
# (FOOTPRINT_RUNS="plain movie" by default): newstv plays it in its channel,
# Chromium's page holds it through the same Ruffle files in a frame where the
# channel's player is.
runs=${FOOTPRINT_RUNS:-plain movie}
python3 tools/mkswf.py "$work/loop.swf" 48 --fps 24 --bg 3060c0 >/dev/null

have_chromium=true
if [ "${FOOTPRINT_CHROMIUM:-1}" = 0 ]; then
  have_chromium=false
elif ! command -v chromium >/dev/null 2>&1; then
  have_chromium=false
  echo "footprint: Chromium is not installed, so there is nothing to compare with;"
  echo "           apt install chromium   (it is not a dependency of newstv)"
fi

# The movie page for Chromium, served over http with Ruffle beside it.
movie_port=""
if $have_chromium; then
  mkdir -p "$work/movie-site"
  ln -s "$root/node_modules/@ruffle-rs/ruffle" "$work/movie-site/ruffle"
  cp "$work/loop.swf" "$work/movie-site/loop.swf"
  cat >"$work/movie-site/movie.html" <<'EOF2'
<!doctype html>
<html><head><meta charset="utf-8"></head>
<body style="margin:0;background:#000">
<div id="stage"></div>
<script src="ruffle/ruffle.js"></script>
<script>
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = { autoplay: "on", unmuteOverlay: "hidden", splashScreen: false };
const player = window.RufflePlayer.newest().createPlayer();
player.style.width = "679px";
player.style.height = "491px";
document.getElementById("stage").appendChild(player);
player.load({ url: "loop.swf" });
</script>
</body></html>
EOF2
  movie_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  (cd "$work/movie-site" && exec python3 -m http.server "$movie_port" --bind 127.0.0.1 \
    >"$work/movie-site.log" 2>&1) &
  movie_server=$!
  trap 'cleanup; kill "$movie_server" 2>/dev/null || true' EXIT
fi

for run in $runs; do
  rundir="$work/$run"
  mkdir -p "$rundir/run" "$rundir/data" "$rundir/state" "$rundir/config"
  [ "$run" = movie ] && cp "$work/loop.swf" "$rundir/run/loop.swf"
  echo "footprint: newstv ($run), ${warmup} s warm-up then ${seconds} s"
  (cd "$rundir/run" && XDG_DATA_HOME="$rundir/data" XDG_STATE_HOME="$rundir/state" \
    XDG_CONFIG_HOME="$rundir/config" xvfb python3 "$root/bench/footprint_sample.py" \
    --seconds "$seconds" --warmup "$warmup" --interval "$interval" \
    --out "$rundir/newstv.json" --log "$rundir/newstv.log" -- "$program")

  chromium_json=""
  if $have_chromium; then
    # The same documents newstv showed: its composed scroll page and headline page.
    drive="$rundir/data/newstv/drives/c"
    cp "$drive/WINDOWS/Temporary Internet Files/content.ie5/ttqiv.htm" "$rundir/scroll.htm"
    # Chromium runs it at the pace newstv gives pages (timer delays of at
    # least 15 ms, where Chromium's own floor is 4 ms and would scroll an
    # article four times as fast, then leave the frame still for the rest of
    # its time) and tells the page when the article has ended, so the next one
    # comes as it does in the show.
    python3 - "$rundir/scroll.htm" <<'EOF3'
import re, sys
path = sys.argv[1]
page = open(path, "rb").read()
pace = b"""<script>
(function () {
  var later = window.setTimeout;
  window.setTimeout = function (handler, delay) {
    var args = Array.prototype.slice.call(arguments);
    if (!(Number(delay) >= 15)) args[1] = 15;
    return later.apply(window, args);
  };
  var status = '';
  Object.defineProperty(window, 'status', {
    get: function () { return status; },
    set: function (value) {
      status = String(value);
      if (status === 'readok...end') parent.postMessage('article-ended', '*');
    }
  });
})();
</script>
"""
head = re.search(rb"<head[^>]*>", page, re.I)
at = head.end() if head else 0
open(path, "wb").write(page[:at] + pace + page[at:])
EOF3
    cp "$drive/autonews" "$rundir/autonews.htm"
    movie_frame=""
    if [ "$run" = movie ]; then
      movie_frame="<iframe id=\"movie\" src=\"http://127.0.0.1:$movie_port/movie.html\" style=\"left:821px;top:0;width:679px;height:491px\"></iframe>"
    fi
    cat >"$rundir/show.html" <<EOF2
<!doctype html>
<html><head><meta charset="utf-8"><style>
body { margin: 0; background: #000; }
iframe { position: absolute; border: 0; }
</style></head><body>
<iframe id="advert" src="http://127.0.0.1:18081/index.html" style="left:17px;top:3px;width:737px;height:233px"></iframe>
<iframe id="scroll" src="scroll.htm" style="left:19px;top:270px;width:734px;height:142px"></iframe>
<iframe id="headlines" src="autonews.htm" style="left:19px;top:447px;width:734px;height:211px"></iframe>
<iframe id="channel" src="http://127.0.0.1:18081/indexauto.html" style="left:800px;top:520px;width:725px;height:120px"></iframe>
$movie_frame
<script>
// The next article when one has scrolled to its end, as the show takes it
// (and after 60 s at the latest).
var next = null;
function nextArticle() {
  clearTimeout(next);
  document.getElementById("scroll").src = "scroll.htm?" + Date.now();
  next = setTimeout(nextArticle, 60000);
}
window.addEventListener("message", function (event) {
  if (event.data === "article-ended") setTimeout(nextArticle, 200);
});
next = setTimeout(nextArticle, 60000);
</script>
</body></html>
EOF2
    echo "footprint: chromium ($run), ${warmup} s warm-up then ${seconds} s"
    xvfb python3 "$root/bench/footprint_sample.py" --seconds "$seconds" --warmup "$warmup" \
      --interval "$interval" --out "$rundir/chromium.json" -- \
      chromium --kiosk --no-sandbox --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --autoplay-policy=no-user-gesture-required \
      --user-data-dir="$rundir/chromium-profile" --allow-file-access-from-files \
      "file://$rundir/show.html"
    chromium_json="$rundir/chromium.json"
  fi
  echo
  echo "== $run: $([ "$run" = movie ] && echo "a looping movie in the channel" || echo "no movie in the channel folder")"
  python3 bench/footprint_report.py "$rundir/newstv.json" $chromium_json | tee -a "$work/report.txt"
done

echo
echo "footprint: report in $work/report.txt"
