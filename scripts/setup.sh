#!/usr/bin/env bash
# Installs what newstv needs to build, run and test on Debian 12: the Debian
# packages it lacks (as root, or through sudo) and the npm packages of the
# channel's Flash player. prometheus brings promtool, which checks the
# monitoring kit and the metrics files, and with prometheus-node-exporter the
# process test that runs the kit's alerts in a real server.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ clang lld cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin
  # the QML web view bench/view_paths weighs (WorkerScript: its import lacks the dependency)
  qml6-module-qtwebengine qml6-module-qtqml-workerscript
  libmpv-dev libx11-dev libxss-dev libxext-dev liblzma-dev zlib1g-dev
  xvfb xauth x11-utils xdotool curl imagemagick
  fonts-wqy-zenhei fonts-noto-color-emoji
  python3 ffmpeg nodejs npm
  prometheus prometheus-node-exporter
)

missing=()
for package in "${packages[@]}"; do
  # npm may come with a nodejs build of its own; then it need not be installed.
  if [ "$package" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  if [ "$package" = nodejs ] && command -v node >/dev/null 2>&1; then continue; fi
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "newstv: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ -f package.json ] && [ ! -d node_modules ]; then
  echo "newstv: installing npm packages"
  npm ci --no-audit --no-fund
fi
