#!/usr/bin/env bash
# Start-up cost of `brimlet` against the bare closed bar (brimlet-bare-bar), in the same run and on the same
# private X display: the time from the process start to its island window being mapped, and the resident memory
# a second after that. Run by hand:  bench/startup.sh [runs]   (default 20 runs of each, alternating)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}

if [ -z "${BRIMLET_BENCH_INNER:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench --target brimlet brimlet-bare-bar >/dev/null
    BRIMLET_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$runs"
fi

measure() {  # prints "<milliseconds to mapped> <resident KiB>"
    local program=$1 home
    home=$(mktemp -d /tmp/brimlet-bench.XXXXXX)
    local start end pid
    start=$(date +%s%N)
    HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run \
        "$program" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do sleep 0.002; done
    end=$(date +%s%N)
    sleep 1
    local rss
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
    echo "$(((end - start) / 1000000)) $rss"
}

results=$(mktemp)
for ((i = 0; i < runs; i++)); do
    echo "bare $(measure build/bench/bench/brimlet-bare-bar)" >>"$results"
    echo "app $(measure build/bench/bin/brimlet)" >>"$results"
done

python3 - "$results" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def summary(name):
    ms = sorted(int(r[1]) for r in rows if r[0] == name)
    kib = [int(r[2]) for r in rows if r[0] == name]
    p90 = ms[min(len(ms) - 1, int(round(0.9 * (len(ms) - 1))))]
    return statistics.median(ms), p90, statistics.median(kib) / 1024
bare, app = summary("bare"), summary("app")
print(f"{'':12} {'to mapped, median':>18} {'p90':>8} {'resident, median':>18}")
for name, (median, p90, mib) in (("bare bar", bare), ("brimlet", app)):
    print(f"{name:12} {median:>15.0f} ms {p90:>5} ms {mib:>14.1f} MiB")
print(f"{'difference':12} {app[0] - bare[0]:>+15.0f} ms {'':>8} {app[2] - bare[2]:>+14.1f} MiB")
PY
rm -f "$results"
