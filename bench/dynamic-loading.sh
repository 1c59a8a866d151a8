#!/usr/bin/env bash
# What loading and linking its shared libraries costs a start of `brimlet`, against the bare closed bar: an empty
# program linked to exactly the libraries each of the two loads, and `brimlet --version` (which ends at the top of
# main, after the loader and the static constructors), run in turn, medians of the wall time from spawn to exit.
# The first frame cannot come sooner than the loader is done. Run by hand, pinned as the figures are compared:
#   taskset -c 6 bench/dynamic-loading.sh [runs]   (default 40 runs of each)
# BRIMLET_BENCH_BUILD names another build folder, built already (build/ci, say).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
build=${BRIMLET_BENCH_BUILD:-build/bench}
if [ -z "${BRIMLET_BENCH_BUILD:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j 2 --target brimlet brimlet-bare-bar >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'int main(void) { return 0; }' >"$work/empty.c"

# An empty program that needs what `program` needs, in the loader's order, and finds it where the program does.
empty_like() {
    local program=$1 out=$2
    local libraries folders
    libraries=$(ldd "$program" | awk '$2 == "=>" && $3 ~ /^\// && $1 !~ /^ld-linux/ { print $3 }')
    folders=$(for library in $libraries; do dirname "$library"; done | sort -u | sed 's/^/-Wl,-rpath,/')
    # shellcheck disable=SC2086
    cc -O2 -o "$out" "$work/empty.c" -Wl,--no-as-needed $libraries $folders
}
empty_like "$build/bench/brimlet-bare-bar" "$work/bare-libraries"
empty_like "$build/bin/brimlet" "$work/brimlet-libraries"

exec python3 - "$runs" "$work/bare-libraries" "$work/brimlet-libraries" "$build/bin/brimlet" <<'PY'
import os, statistics, subprocess, sys, time

runs, bare, ours, program = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
commands = {"the bare bar's libraries, empty program": [bare], "brimlet's libraries, empty program": [ours],
            "brimlet --version": [program, "--version"]}
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        times[name].append((time.perf_counter() - start) * 1000)
print(f"median of {runs} alternating runs each, load average {os.getloadavg()[0]:.1f} at the end")
for name, values in times.items():
    print(f"  {name:42} {statistics.median(values):6.1f} ms")
PY
