#!/usr/bin/env bash
# Builds newstv. "build" holds the program and the window tests; with --tests
# "build-asan" also holds the unit and scenario tests under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEWSTV_WITH_QT=ON >/dev/null
cmake --build build

if [ "${1:-}" = "--tests" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNEWSTV_WITH_QT=OFF \
    -DNEWSTV_SANITIZE=ON -DNEWSTV_BENCHMARKS=OFF >/dev/null
  cmake --build build-asan
fi
