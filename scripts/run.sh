#!/usr/bin/env bash
# Sets everything up, starts the demo portal servers on loopback and runs
# newstv. Without a display it runs under Xvfb and keeps screenshots of the
# screen in artifacts/ (to watch it, run it where DISPLAY is set).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh

# The demo servers; one already listening (an earlier run) is used as it is.
server_pid=""
if [ "$(curl -s --max-time 2 http://127.0.0.1:18080/__ping 2>/dev/null || true)" != "newstv-portal" ]; then
  server_log=$(mktemp)
  python3 tools/portal_server.py --demo --utf8 >"$server_log" 2>&1 &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT
  for _ in $(seq 1 100); do
    grep -q '^ready' "$server_log" && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$server_log"; exit 1; }
    sleep 0.1
  done
  cat "$server_log"
fi

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p artifacts run
cd run  # the channel's current directory: its movies and down.ini

# The channel's own movies, when the folder has none: three of our making.
if ! compgen -G "*.swf" >/dev/null; then
  python3 ../tools/mkswf.py one.swf 48 --stop --fps 24 >/dev/null
  python3 ../tools/mkswf.py two.swf 72 --stop --fps 24 --bg 208030 >/dev/null
  python3 ../tools/mkswf.py three.swf 60 --stop --fps 24 --bg 302080 >/dev/null
fi
# A minute in, a request for the demo portal's movie, as another program
# drops one (in UTF-8): the channel fetches it, lists it and plays it.
(
  sleep 60
  if [ ! -e down.ini ] && [ ! -e 新闻片.swf ]; then
    printf 'http://127.0.0.1:18081/movies/news.swf\r\n新闻片.\r\n' >down.ini.part
    mv down.ini.part down.ini
  fi
) &
request_pid=$!
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; kill "$request_pid" 2>/dev/null' EXIT
if [ -z "${DISPLAY:-}" ]; then
  echo "newstv: no display; running under Xvfb. To watch it, run this where DISPLAY is set"
  echo "        (or: xvfb-run -a -s '-screen 0 1280x800x24' build/newstv). Screenshots of its"
  echo "        two windows go to artifacts/run/ every 30 seconds (the last 10). Ctrl-C ends it."
  xvfb-run -a -s "-screen 0 1280x800x24" ../build/newstv \
    --screenshot-dir=../artifacts/run --screenshot-every=30
  exit 0
fi
../build/newstv
