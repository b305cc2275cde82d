#!/usr/bin/env bash
# Builds newstv. "build" holds the program and the window tests (GCC, Qt);
# with --tests "build-asan" also holds the unit and scenario tests under the
# address and undefined-behaviour sanitizers, built with Clang: so every
# file of the core goes through both of Debian's compilers, in two trees.
set -euo pipefail
cd "$(dirname "$0")/.."

# The unit and scenario tests are built and run in the sanitizer tree only.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEWSTV_WITH_QT=ON \
  -DNEWSTV_SIM_TESTS=OFF >/dev/null
cmake --build build

if [ "${1:-}" = "--tests" ]; then
  # A tree configured for another compiler is made anew.
  if [ -f build-asan/CMakeCache.txt ] &&
    ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build-asan/CMakeCache.txt; then
    rm -rf build-asan
  fi
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DNEWSTV_WITH_QT=OFF -DNEWSTV_SANITIZE=ON -DNEWSTV_BENCHMARKS=OFF >/dev/null
  cmake --build build-asan
fi
