#!/usr/bin/env bash
# The local usage scan beside ccusage on one generated corpus of at least 300 MB and 500,000 lines: wall time and
# peak memory of each whole process, then the scan's own figures (the first scan, an unchanged rescan, the memory
# after the trim), and the verdict on the goal: at most half its wall time in at most 64 MB.
# Build first: cmake --preset bench && cmake --build --preset bench --target usage_scan
# usage: bench/usage/usage-scan-vs-ccusage.sh [corpus folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
scan="$root/build/bench/bench/usage_scan"
peer="$root/build/ccusage/node_modules/ccusage/dist/index.js"
home="${1:-$(mktemp -d /tmp/usage-corpus.XXXXXX)}"
now=2025-03-10T00:00:00Z
[ -x "$scan" ] || { echo "build usage_scan with the bench preset first" >&2; exit 1; }
[ -f "$peer" ] || { echo "run scripts/install-deps first (it installs ccusage)" >&2; exit 1; }

if [ ! -d "$home/.claude" ]; then
  python3 "$root/tests/bench/usage/generate-corpus.py" --home "$home" --now "$now" --projects 10 --sessions 25 \
    --lines 2000 --large-share 0.002 >"$home/records.json"
fi
python3 - "$home/records.json" <<'PY'
import json, sys
corpus = json.load(open(sys.argv[1]))
print("corpus: %d lines, %.0f MB, %d records" % (corpus["lines"], corpus["bytes"] / 1e6, len(corpus["records"])))
PY

measure() {  # name, command...: best wall time of three runs and the peak resident memory, also left in $wall $peak
  local name=$1; shift
  local best=""
  for _ in 1 2 3; do
    local out; out=$( { /usr/bin/time -f '%e %M' "$@" >/dev/null; } 2>&1 | tail -1)
    local run=${out% *} kib=${out#* }
    if [ -z "$best" ] || awk "BEGIN{exit !($run < ${best% *})}"; then best="$run $kib"; fi
  done
  wall=${best% *} peak=${best#* }
  echo "$name: $wall s wall, $peak KiB peak"
}
measure "usage_scan (cold scan, whole process)" "$scan" --home "$home" --now "$now" --tz UTC
ours_wall=$wall ours_peak=$peak
measure "ccusage daily --offline --json" env HOME="$home" CLAUDE_CONFIG_DIR="$home/.claude" TZ=UTC \
  node "$peer" daily --json --offline --timezone UTC
awk -v ours="$ours_wall" -v peer="$wall" -v peak="$ours_peak" 'BEGIN {
  met = ours <= 0.5 * peer && peak <= 64 * 1024
  printf "goal: at most half its wall time (%.2f x) in at most 64 MB (%.0f MB): %s\n", ours / peer, peak / 1024,
         met ? "met" : "NOT met" }'
echo "usage_scan, first scan then an unchanged rescan, in process:"
"$scan" --home "$home" --now "$now" --tz UTC --repeat 2
