#!/usr/bin/env bash
# Start-up cost of `brimlet` against the bare closed bar (brimlet-bare-bar), alternating in the same run and on the
# same private X display: from the process start to its island window being mapped, to its first frame swapped
# and to the island being ready (the app's warm-up drawn; the bare bar has none), and the resident and
# proportional memory (smaps_rollup) after 5 s idle, with the resident memory split by kind of mapping (the
# program's own pages, shared libraries, fonts, the main heap, anonymous mappings: the other threads' heaps, the
# renderer's and the JavaScript engine's, and the stacks). Both log their first swap on the debug line of
# "com.vardel.brimlet.start", which the run turns on. The app starts as a user's start does, with the renderer
# probe's answer that an earlier start remembered in the cache folder (one unmeasured start makes it); "first
# start" is the same app with nothing remembered, whose start waits for the probe. Run by hand, pinned as the
# figures are compared:
#   taskset -c 6,7 bench/startup.sh [runs]   (default 10 runs of each)
# BRIMLET_BENCH_BUILD names another build folder, built already (build/ci, say). The bare bar draws with the
# renderer the app chose by itself (the software adaptation where OpenGL is a software rasterizer);
# QT_QUICK_BACKEND, when set, holds both programs to one renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}

if [ -z "${BRIMLET_BENCH_INNER:-}" ] && [ -z "${BRIMLET_BENCH_BUILD:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j 2 --target brimlet brimlet-bare-bar >/dev/null
fi
if [ -z "${BRIMLET_BENCH_INNER:-}" ]; then
    BRIMLET_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$runs"
fi

exec python3 - "$runs" <<'PY'
import datetime, os, re, shutil, statistics, subprocess, sys, time

sys.path.insert(0, "bench")
from bench_home import bench_home, first_start, peer_environment, remember_probe
from verdict import verdict

runs = int(sys.argv[1])
IDLE = 5.0
BUILD = os.environ.get("BRIMLET_BENCH_BUILD", "build/bench")
APP = f"{BUILD}/bin/brimlet"
# (name, program, whether the renderer probe's answer is remembered)
PROGRAMS = (("bare bar", f"{BUILD}/bench/brimlet-bare-bar", False), ("brimlet", APP, True),
            ("1st start", APP, False))
LINE = re.compile(r"^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}) (.*)$")


def logged(path):
    """(wall-clock seconds, message) of each line of a run's log."""
    out = []
    with open(path, errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if m:
                when = datetime.datetime.fromisoformat(m.group(1)).replace(tzinfo=datetime.timezone.utc)
                out.append((when.timestamp(), m.group(2)))
    return out


def first(lines, message):
    return next((t for t, text in lines if text == message), None)


def memory(pid):
    """Resident and proportional KiB of the whole process."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                fields[parts[0].rstrip(":")] = int(parts[1])
    return fields["Rss"], fields["Pss"]


def kind_of(path, program):
    """The share of the resident memory a mapping counts in."""
    if path == program:
        return "program"
    if ".so" in os.path.basename(path):
        return "libraries"
    if path.startswith("/usr/share/fonts/"):
        return "fonts"
    if path == "[heap]":
        return "main heap"
    if not path or path.startswith("[anon") or path == "[stack]":
        return "anonymous"
    return "other"


KINDS = ("program", "libraries", "fonts", "main heap", "anonymous", "other")


def breakdown(pid, program):
    """Resident KiB of the process per kind of mapping: where the memory above the bare bar is."""
    kinds, path = dict.fromkeys(KINDS, 0), ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split(maxsplit=5)
            if "-" in parts[0] and not parts[0].endswith(":"):
                path = parts[5].strip() if len(parts) > 5 else ""
            elif parts[0] == "Rss:":
                kinds[kind_of(path, program)] += int(parts[1])
    return kinds


def measure(program, probe_memory):
    home, env = bench_home("brimlet-bench.")
    if probe_memory:
        remember_probe(home, probe_memory)
    if program != APP:
        env.update(PEER_ENV)
    log = os.path.join(home, "log")
    env.update(TZ="UTC", QT_LOGGING_RULES="com.vardel.brimlet.start.debug=true",
               QT_MESSAGE_PATTERN="%{time yyyy-MM-ddTHH:mm:ss.zzz} %{message}")
    with open(log, "w") as err:
        start = time.time()
        process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=err)
    try:
        while subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            if process.poll() is not None:
                sys.exit(f"{program} ended before its window showed; its log:\n" + open(log).read())
            time.sleep(0.002)
        mapped = time.time()
        time.sleep(IDLE)
        rss, pss = memory(process.pid)
        kinds = breakdown(process.pid, os.path.realpath(program))
    finally:
        process.terminate()
        process.wait()
    lines = logged(log)
    shutil.rmtree(home)
    swapped, ready = first(lines, "first frame swapped"), first(lines, "island ready")
    if swapped is None:
        sys.exit(f"{program} logged no first frame; its log:\n" + "\n".join(m for _, m in lines))
    ms = lambda t: (t - start) * 1000 if t is not None else None
    return {"mapped": ms(mapped), "frame": ms(swapped), "ready": ms(ready) or ms(swapped), "rss": rss / 1024,
            "pss": pss / 1024, **{kind: kib / 1024 for kind, kib in kinds.items()}}


chosen, probe_memory = first_start(APP)
PEER_ENV = peer_environment(chosen)
results = {name: [] for name, _, _ in PROGRAMS}
for _ in range(runs):
    for name, program, remembered in PROGRAMS:
        results[name].append(measure(program, probe_memory if remembered else None))

columns = (("mapped", "to mapped", "ms"), ("frame", "to 1st frame", "ms"), ("ready", "to ready", "ms"),
           ("rss", f"RSS at {IDLE:.0f} s", "MiB"), ("pss", f"PSS at {IDLE:.0f} s", "MiB"))
median = {name: {key: statistics.median(r[key] for r in rows) for key, _, _ in columns}
          for name, rows in results.items()}
print(f"median of {runs} alternating runs each, the app's renderer {chosen}, load average "
      f"{os.getloadavg()[0]:.1f} at the end")
print(f"{'':10}" + "".join(f"{title:>16}" for _, title, _ in columns))
for name in results:
    print(f"{name:10}" + "".join(f"{median[name][key]:>12.0f} {unit:<3}" if unit == "ms"
                                 else f"{median[name][key]:>12.1f} {unit:<3}" for key, _, unit in columns))
bare = median["bare bar"]
for name in ("brimlet", "1st start"):
    print(f"{'ratio':10}" + "".join(f"{median[name][key] / bare[key]:>12.2f} x  " for key, _, _ in columns) + name)
# The goals read against the bare bar's first frame: the app's own first frame and its island ready.
app = median["brimlet"]
print(f"goal: first frame {app['frame'] / bare['frame']:.2f}x the bare bar's (1.5x), "
      f"{verdict(app['frame'] <= 1.5 * bare['frame'], APP)}; island ready {app['ready'] / bare['frame']:.2f}x (2x), "
      f"{verdict(app['ready'] <= 2 * bare['frame'], APP)}; RSS {app['rss'] / bare['rss']:.2f}x (2x), "
      f"{verdict(app['rss'] <= 2 * bare['rss'], APP)}")
print(f"resident at {IDLE:.0f} s by kind of mapping (median MiB)")
for kind in KINDS:
    b, a = statistics.median(r[kind] for r in results["bare bar"]), statistics.median(r[kind] for r in results["brimlet"])
    print(f"  {kind:10} {b:8.1f} {a:8.1f}  {a - b:+8.1f}")
PY
