#!/usr/bin/env bash
# One libFuzzer run of a harness: BRIMLET_FUZZ_SECONDS long (5 by default), over the inputs given and a corpus of
# its own that later runs of the same build folder start from. What fails lands in <work>/failed/, named in the
# output; copy it to the harness's cases/ folder once its fault is mended.
#   run-harness.sh <harness> <work folder> <input folders...>
set -euo pipefail
harness="$1" work="$2"
shift 2
mkdir -p "$work/corpus" "$work/failed" "$work/scratch"
# A harness that writes files does so under TMPDIR; a run that fails leaves them here, not in /tmp.
export TMPDIR="$work/scratch"
exec "$harness" -max_total_time="${BRIMLET_FUZZ_SECONDS:-5}" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/failed/" "$work/corpus" "$@"
