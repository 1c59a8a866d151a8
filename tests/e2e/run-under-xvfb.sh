#!/usr/bin/env bash
# Runs one end-to-end case against the real `brimlet` on a private X display with a temporary home.
#   run-under-xvfb.sh <case> <path to brimlet>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1920x1080x24 -wr -noreset" bash "$here/cases.sh" "$@"
