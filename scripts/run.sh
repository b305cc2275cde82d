#!/usr/bin/env bash
# Sets everything up, starts the demo portal servers on loopback and runs
# newstv. Without a display it runs under Xvfb and keeps a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh

server_pid=""
if [ -f tools/portal_server.py ]; then
  python3 tools/portal_server.py --demo &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT
  sleep 1
fi

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p run && cd run  # the channel's current directory: its movies and down.ini
if [ -z "${DISPLAY:-}" ]; then
  echo "newstv: no display; running under Xvfb (set DISPLAY to watch it on your screen)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" ../build/newstv
fi
exec ../build/newstv
