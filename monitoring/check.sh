#!/usr/bin/env bash
# Checks the monitoring kit with Prometheus's own tool: the alert rules are
# valid and fire where their tests say, the dashboard's queries parse, and
# every metrics file given (the ones the process tests kept) passes
# "promtool check metrics", lint included.
#   monitoring/check.sh [METRICS_FILE...]
set -euo pipefail
files=()
for file in "$@"; do files+=("$(realpath "$file")"); done
cd "$(dirname "$0")"

promtool check rules newstv-alerts.yml
(cd tests && promtool test rules newstv-alerts-test.yml)

# promtool has no offline query check: the dashboard's queries become the
# expressions of a throw-away rules file, with the screen variable filled in.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 - newstv-dashboard.json "$scratch/dashboard-rules.yml" <<'PY'
import json, sys
dashboard = json.load(open(sys.argv[1]))
rules = []
for panel in dashboard["panels"]:
    for target in panel.get("targets", []):
        expr = target["expr"].replace("$instance", ".*")
        rules.append({"record": "newstv_dashboard:panel%d_%s" % (panel["id"], target["refId"]),
                      "expr": expr})
json.dump({"groups": [{"name": "dashboard", "rules": rules}]}, open(sys.argv[2], "w"))
print("dashboard: %d queries" % len(rules))
PY
promtool check rules "$scratch/dashboard-rules.yml"

for file in "${files[@]}"; do
  if ! promtool check metrics <"$file"; then
    echo "monitoring: $file fails promtool check metrics" >&2
    exit 1
  fi
done
[ ${#files[@]} -eq 0 ] || echo "monitoring: ${#files[@]} metrics files pass promtool check metrics"
