#!/usr/bin/env bash
# Sets everything up and runs every test: unit and scenario tests under the
# sanitizers and once more built with Clang, then the window tests in real Qt
# windows and the process tests of the built program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh --tests

echo "== unit and scenario tests (address + undefined-behaviour sanitizers)"
ctest --test-dir build-asan --output-on-failure -j2

# Debian's other compiler refuses some of what GCC lets through: the core and
# its tests are built and run with Clang too (no Qt, no sanitizers: cheap).
echo "== unit and scenario tests built with Clang"
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DNEWSTV_WITH_QT=OFF -DNEWSTV_SANITIZE=OFF -DNEWSTV_BENCHMARKS=OFF >/dev/null
cmake --build build-clang
ctest --test-dir build-clang --output-on-failure -j2

# The process tests keep every metrics file they read here, for promtool.
rm -rf build/metrics-files
if [ -n "$(ctest --test-dir build -N -L 'window|process' | grep -E '^ +Test +#')" ]; then
  echo "== window and process tests (Qt under Xvfb)"
  mkdir -p artifacts
  [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
  xvfb-run -a -s "-screen 0 1280x800x24" ctest --test-dir build -L 'window|process' \
    --output-on-failure
fi

echo "== monitoring kit (promtool): alert rules, their tests, the dashboard's queries, metrics files"
shopt -s nullglob
metrics_files=(build/metrics-files/*.prom)
if [ -n "$(ctest --test-dir build -N -L process | grep -E '^ +Test +#')" ] && [ ${#metrics_files[@]} -eq 0 ]; then
  echo "monitoring: the process tests kept no metrics file" >&2
  exit 1
fi
bash monitoring/check.sh "${metrics_files[@]}"
