#!/usr/bin/env bash
# Sets everything up and runs every test: the unit and scenario tests under
# the sanitizers (built with Clang), then the window tests in real Qt windows
# and the process tests of the built program under Xvfb (built with GCC).
# The time of each stage is printed at the end, also when a stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

stage_names=()
stage_seconds=()
stage_started=$SECONDS
stage_name=""
begin_stage() {
  end_stage
  stage_name="$1"
  stage_started=$SECONDS
  echo "== $stage_name"
}
end_stage() {
  if [ -n "$stage_name" ]; then
    stage_names+=("$stage_name")
    stage_seconds+=($((SECONDS - stage_started)))
  fi
  stage_name=""
}
print_times() {
  local status=$?
  end_stage
  echo "== stage times"
  for i in "${!stage_names[@]}"; do
    printf '%6d s  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"
  done
  printf '%6d s  in all%s\n' "$SECONDS" "$([ $status -ne 0 ] && echo " (failed)")"
}
trap print_times EXIT

begin_stage "set-up (Debian and npm packages)"
bash scripts/setup.sh

begin_stage "builds (Qt tree with GCC, sanitizer tree with Clang)"
bash scripts/build.sh --tests

begin_stage "unit and scenario tests (address + undefined-behaviour sanitizers, Clang)"
ctest --test-dir build-asan --output-on-failure -j2

# The process tests keep every metrics file they read here, for promtool.
rm -rf build/metrics-files
if [ -n "$(ctest --test-dir build -N -L 'window|process' | grep -E '^ +Test +#')" ]; then
  begin_stage "window and process tests (Qt under Xvfb, two lanes side by side)"
  mkdir -p artifacts
  [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
  # Two lanes side by side, each test program on an X server of its own:
  # the window tests one after the other in the first; in the second the
  # process tests (the program in a process of its own, mostly waiting for
  # the show's clock), then the window tests labelled window-beside-process. Every test serves
  # its portal on free ports, so the lanes never meet.
  python3 tools/make_demo.py --out build/demo-site
  (
    status=0
    xvfb-run -a -n 120 -s "-screen 0 1280x800x24" ctest --test-dir build -L '^process$' \
      --output-on-failure || status=1
    xvfb-run -a -n 140 -s "-screen 0 1280x800x24" ctest --test-dir build -L '^window-beside-process$' \
      --output-on-failure || status=1
    exit $status
  ) >artifacts/second-lane.log 2>&1 &
  second_lane=$!
  window_status=0
  xvfb-run -a -n 99 -s "-screen 0 1280x800x24" ctest --test-dir build -L '^window$' \
    --output-on-failure || window_status=$?
  second_status=0
  wait "$second_lane" || second_status=$?
  echo "== second lane: process tests, then window tests beside them (artifacts/second-lane.log)"
  cat artifacts/second-lane.log
  if [ "$window_status" -ne 0 ] || [ "$second_status" -ne 0 ]; then
    echo "first lane: exit $window_status, second lane: exit $second_status" >&2
    exit 1
  fi
fi

begin_stage "monitoring kit (promtool): alert rules, their tests, the dashboard's queries, metrics files"
shopt -s nullglob
metrics_files=(build/metrics-files/*.prom)
if [ -n "$(ctest --test-dir build -N -L process | grep -E '^ +Test +#')" ] && [ ${#metrics_files[@]} -eq 0 ]; then
  echo "monitoring: the process tests kept no metrics file" >&2
  exit 1
fi
bash monitoring/check.sh "${metrics_files[@]}"
