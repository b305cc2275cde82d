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
  begin_stage "window and process tests (Qt under Xvfb, three lanes side by side)"
  mkdir -p artifacts
  [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
  # Three lanes side by side, each test program on an X server of its own:
  # the process tests (the program in a process of its own, mostly waiting
  # for the show's clock) in one, the window tests in two (labels "window"
  # and "window-second-lane", about the same time's worth each). Every test
  # serves its portal on free ports, so the lanes never meet.
  python3 tools/make_demo.py --out build/demo-site
  # -noreset: an X server resets when its last client leaves, and a program
  # that connects during the reset is refused ("could not connect to
  # display"); one test's program ending and the next one's starting race
  # for it.
  run_lane() {  # <X server number> <label> <log>
    xvfb-run -a -n "$1" -s "-screen 0 1280x800x24 -noreset" ctest --test-dir build -L "^$2\$" \
      --output-on-failure >"$3" 2>&1
  }
  lanes=("window:99:artifacts/window-lane.log" "process:120:artifacts/process-lane.log"
    "window-second-lane:140:artifacts/window-second-lane.log")
  lane_pids=()
  for lane in "${lanes[@]}"; do
    IFS=: read -r label server log <<<"$lane"
    run_lane "$server" "$label" "$log" &
    lane_pids+=($!)
  done
  failed_lanes=()
  for i in "${!lanes[@]}"; do
    IFS=: read -r label server log <<<"${lanes[$i]}"
    lane_status=0
    wait "${lane_pids[$i]}" || lane_status=$?
    echo "== lane $label ($log), exit $lane_status"
    cat "$log"
    [ "$lane_status" -eq 0 ] || failed_lanes+=("$label")
  done
  if [ ${#failed_lanes[@]} -gt 0 ]; then
    echo "failed lanes: ${failed_lanes[*]}" >&2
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
