#!/usr/bin/env bash
# Checks newstv's Debian package (default: the one scripts/package.sh built):
# its file list, that it depends on no -dev package, and that the program
# unpacked into a scratch root plays a .swf movie with the Ruffle it brings
# along (share/newstv/ruffle), against the demo portal it brings along.
# Needs Xvfb (xvfb-run). Exit code 0 when every check holds.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

deb=${1:-$(ls -1 build-package/newstv_*.deb 2>/dev/null | tail -1)}
[ -f "$deb" ] || { echo "check: no package (run scripts/package.sh first)"; exit 1; }
fail() { echo "check: FAILED: $*"; exit 1; }
echo "check: $deb"

listing=$(dpkg-deb -c "$deb")
for path in ./usr/bin/newstv ./usr/bin/newstv-demo-portal ./usr/share/newstv/ruffle/ruffle.js \
  ./usr/share/newstv/demo-portal/portal_server.py ./usr/lib/systemd/user/newstv.service \
  ./etc/xdg/autostart/newstv.desktop ./usr/share/applications/newstv.desktop \
  ./usr/share/icons/hicolor/scalable/apps/newstv.svg \
  ./usr/share/newstv/monitoring/newstv-alerts.yml ./usr/share/newstv/monitoring/newstv-dashboard.json; do
  grep -q " $path\$" <<<"$listing" || fail "$path is not in the package"
done
ls_wasm=$(grep -c '/usr/share/newstv/ruffle/.*\.wasm$' <<<"$listing" || true)
[ "$ls_wasm" -ge 1 ] || fail "Ruffle's .wasm files are not in the package"
echo "check: file list ok"

depends=$(dpkg-deb -f "$deb" Depends)
grep -q -- '-dev\b' <<<"$depends" && fail "depends on a -dev package: $depends"
grep -q 'libqt6webenginecore6-bin' <<<"$depends" || fail "no WebEngine helper in: $depends"
echo "check: depends ok ($depends)"

scratch=$(mktemp -d)
portal_pid=""
show_pid=""
cleanup() {
  [ -n "$show_pid" ] && kill "$show_pid" 2>/dev/null
  [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
dpkg -x "$deb" "$scratch/root"
mkdir -p "$scratch/home" "$scratch/movies" "$scratch/shots" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_DATA_HOME="$scratch/home/.local/share" XDG_STATE_HOME="$scratch/home/.local/state" \
  XDG_CACHE_HOME="$scratch/home/.cache" XDG_RUNTIME_DIR="$scratch/runtime"
unset NEWSTV_RUFFLE_DIR WAYLAND_DISPLAY
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# The demo portal as installed, on free ports.
"$scratch/root/usr/bin/newstv-demo-portal" --portal-port 0 --maker-port 0 --image-port 0 \
  >"$scratch/portal.out" 2>&1 &
portal_pid=$!
for _ in $(seq 1 300); do grep -q '^ready' "$scratch/portal.out" && break; sleep 0.2; done
grep -q '^ready' "$scratch/portal.out" || fail "the demo portal did not start: $(cat "$scratch/portal.out")"
address() { awk -v name="$1" '$1 == name { print $2 }' "$scratch/portal.out"; }
echo "check: demo portal at $(address portal)"

# A magenta movie: the stage colour shows that Ruffle plays it.
python3 "$source_dir/tools/mkswf.py" "$scratch/movies/magenta.swf" 48 --bg ff00ff
cd "$scratch"
xvfb-run -a -s "-screen 0 1280x800x24" "$scratch/root/usr/bin/newstv" \
  --news-home-url="$(address portal)" --advert-page-url="$(address maker)/index.html" \
  --channel-page-url="$(address maker)/indexauto.html" --popup-title-marker="$(address images)/" \
  --movie-dir="$scratch/movies" --screenshot-dir="$scratch/shots" --screenshot-every=3 \
  >"$scratch/newstv.log" 2>&1 &
show_pid=$!

ruffle_line="Flash player: Ruffle from $scratch/root/usr/share/newstv/ruffle"
played=""
for _ in $(seq 1 60); do
  sleep 3
  kill -0 "$show_pid" 2>/dev/null || fail "newstv ended: $(tail -20 "$scratch/newstv.log")"
  shot=$(ls -1 "$scratch/shots"/newstv-*.png 2>/dev/null | tail -1 || true)
  [ -n "$shot" ] || continue
  grep -qF "$ruffle_line" "$scratch/newstv.log" || continue
  magenta=$(python3 "$source_dir/scripts/png_colour.py" "$shot" ff00ff 40)
  if [ "$magenta" -gt 20000 ]; then played="$shot"; break; fi
done
grep -F "Flash player: Ruffle" "$scratch/newstv.log" || true
grep -qF "$ruffle_line" "$scratch/newstv.log" || fail "Ruffle was not taken from the package"
[ -n "$played" ] || fail "no screenshot shows the movie playing (last: ${shot:-none})"
echo "check: the unpacked newstv plays the movie: $magenta magenta pixels in $(basename "$played")"
mkdir -p "$source_dir/artifacts"
cp "$played" "$source_dir/artifacts/package_check.png"
echo "check: all good (screenshot: artifacts/package_check.png)"
