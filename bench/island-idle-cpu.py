#!/usr/bin/env python3
"""CPU time the island app uses while it sits on screen, by hand:

    cmake --preset bench && cmake --build --preset bench
    xvfb-run -a -s "-screen 0 1920x1080x24" bench/island-idle-cpu.py build/bench/bin/brimlet
    xvfb-run -a -s "-screen 0 1920x1080x24" bench/island-idle-cpu.py build/bench/bin/brimlet --activity

Closed and idle the goal is below 0.1 % of one core. `--activity` measures with a live activity in the wings
(the agents activity of "--carinha"), plus any extra app arguments given after "--". `--timer` measures a running
ten-minute countdown in the closed island's wings, started by its link; the goal is below 1 % of one core.
`--baseline build/bench/bench/brimlet-bare-bar` measures the bare closed bar the same way in the same run, so a
figure reads against what a window on this display costs at all. The bare programs draw with the renderer the app
chooses by itself (the software adaptation where OpenGL is a software rasterizer).

The animated states, each against the bare bar in the same run, pinned to the same cores as the app:

    xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 6,7 bench/island-idle-cpu.py build/bench/bin/brimlet \
        --states --seconds 30 --baseline build/bench/bench/brimlet-bare-bar

`--states` measures the closed island with a permission request waiting (a real one: the real `brimlet-hook`
beside the binary holds a captured request of tests/fixtures, and the wing's dot pulses; goal 2 %), with an
agent thinking (`--carinha thinking`, the wing's spinner; goal 1 %), and open on Home in the christmas look with
the pointer resting on it (the snow falls; goal 10 %); `--permission`, `--thinking` and `--christmas` measure one
of them. Each state is followed by its bare peer, and `--rounds` repeats the pair: `--pulse`, the bare bar with a
dot swelling in twelve steps a second, for the waiting request; `--spinner`, the bare bar with the spinner's twelve
spokes turning at 12 Hz, for the thinking state; `--snow`, a bare 780 × 348 window moving 34 dots at 24 Hz, what
the open snow costs at least; its goal is half of that. Set QT_QUICK_BACKEND for both to compare one renderer.

`--devices` measures the closed island with the device feeds on and their daemons there: python3-dbusmock's power
daemon (a battery) and Bluetooth daemon (a connected mouse with a battery) on a private system bus, a private
PulseAudio with a microphone, and Bluetooth switched on; the goal is the idle one. It drives the mocks through
Debian's own interpreter, which has the D-Bus bindings:

    xvfb-run -a -s "-screen 0 1920x1080x24" /usr/bin/python3 bench/island-idle-cpu.py build/bench/bin/brimlet --devices
"""

import argparse
import contextlib
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_home import bench_home, first_start, peer_environment  # noqa: E402
from verdict import verdict  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--warmup", type=float, default=5)
    parser.add_argument("--activity", action="store_true")
    parser.add_argument("--timer", action="store_true")
    parser.add_argument("--devices", action="store_true")
    parser.add_argument("--permission", action="store_true")
    parser.add_argument("--thinking", action="store_true")
    parser.add_argument("--christmas", action="store_true")
    parser.add_argument("--states", action="store_true", help="--permission, --thinking and --christmas in turn")
    parser.add_argument("--baseline", help="the bare bar, measured idle after the app")
    parser.add_argument("--rounds", type=int, default=1, help="with --states, the app and its bare peer in turn")
    args, extra = parser.parse_known_args()
    extra = [a for a in extra if a != "--"]
    states = [name for name in ANIMATED if args.states or getattr(args, name)]
    # The bare peers draw with the renderer the app chooses by itself.
    peer_env = peer_environment(first_start(args.binary)[0]) if args.baseline else {}
    if states:
        for _ in range(args.rounds):
            for name in states:
                figures = measure_animated(args.binary, name, args.warmup, args.seconds)
                report(ANIMATED[name][0], figures)
                if args.baseline:
                    peer, peer_args = PEERS[name]
                    bare = measure(args.baseline, peer_args, None, args.warmup, args.seconds, environment=peer_env)
                    report(peer, bare)
                    ratio = share(figures) / share(bare)
                    goal = GOALS.get(name)
                    print(f"  ratio {ratio:.2f}, load average {os.getloadavg()[0]:.1f}"
                          + (f"; goal {goal}x the peer: {verdict(ratio <= goal, args.binary)}" if goal else ""))
        return
    scenario = ("activity shown" if args.activity else "timer running" if args.timer
                else "closed and idle, device feeds on" if args.devices else "closed and idle")
    if extra:
        scenario += " (" + " ".join(extra) + ")"
    app_args = (["--carinha", "approval"] if args.activity else []) + extra
    link = "brimlet://timer/start?minutes=10" if args.timer else None
    with devices() if args.devices else contextlib.nullcontext({}) as preferences:
        figures = measure(args.binary, app_args, link, args.warmup, args.seconds, preferences)
        report(scenario, figures)
    if scenario == "closed and idle":
        print(f"  goal 0.000 % of a core: {verdict(round(100 * share(figures), 3) == 0, args.binary)}")
    if args.baseline:
        report("bare bar", measure(args.baseline, [], None, args.warmup, args.seconds, environment=peer_env))
        print(f"  load average {os.getloadavg()[0]:.1f}")


def share(figures):
    used, elapsed, _ = figures
    return used / elapsed


def report(scenario, figures):
    used, elapsed, threads = figures
    print(f"{scenario}: {used:.3f} s of CPU in {elapsed:.1f} s = {100 * used / elapsed:.3f} % of one core")
    for name, seconds in sorted(threads.items(), key=lambda item: -item[1]):
        print(f"  {name}: {100 * seconds / elapsed:.4f} %")


# Each animated state: its name in the report, the app's arguments and its preferences.
ANIMATED = {
    "permission": ("closed, a permission request waiting", [], {}),
    "thinking": ("closed, an agent thinking", ["--carinha", "thinking"], {}),
    "christmas": ("open on Home in the christmas look, pointer resting", [], {"season.choice": "christmas"}),
}
PERMISSION_REQUEST = "p_ask_empty.Bash.json"
# The states whose goal is a share of their peer's cost.
GOALS = {"christmas": 0.5}
# Each animated state's bare peer: the bare bar drawing the same motion.
PEERS = {
    "permission": ("bare pulse bar", ["--pulse"]),
    "thinking": ("bare spinner bar", ["--spinner"]),
    "christmas": ("bare snow window", ["--snow"]),
}


def measure_animated(binary, name, warmup, seconds):
    """One animated state of the app, reached as a user reaches it and checked in the app's own log."""
    from harness import App, check, pointer
    _, args, preferences = ANIMATED[name]
    pointer(960, 540)
    with App(binary, args, preferences=preferences) as app:
        app.panel()
        request = None
        try:
            if name == "permission":
                request = app.ask(PERMISSION_REQUEST)
                app.wait_log(r"^activityVisible=1$", timeout=30)
            elif name == "thinking":
                app.wait_log(r"^activityVisible=1$", timeout=30)
            else:
                pointer(960, 10)
                app.wait_log(r"^contentVisible=1$", timeout=30)
            time.sleep(warmup)
            start_cpu, start, start_threads = cpu_seconds(app.process.pid), time.monotonic(), thread_times(app.process.pid)
            checked = app.log()[-1][0]
            time.sleep(seconds)
            threads = {key: value - start_threads.get(key, 0) for key, value in thread_times(app.process.pid).items()}
            used = cpu_seconds(app.process.pid) - start_cpu
            changes = [m for t, m in app.log() if t > checked and re.match(r"^(expanded|activityVisible)=", m)]
            check(not changes, f"{name}: the state changed while measured: {changes}")
            return used, time.monotonic() - start, threads
        finally:
            if request:
                request.kill()
                request.wait()
            pointer(960, 540)


def thread_times(pid):
    """Each thread's run time in seconds, to the nanosecond, summed by thread name."""
    times = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                times[name] = times.get(name, 0) + int(f.read().split()[0]) / 1e9
        except OSError:  # a thread that ended meanwhile
            pass
    return times


@contextlib.contextmanager
def devices():
    """The daemons of the device feeds, with a battery, a connected mouse with a battery and a microphone; the
    preferences that switch every feed on."""
    import dbus
    from private_pulse import PrivatePulse
    from private_system_bus import PrivateSystemBus
    with PrivateSystemBus("upower", "bluez5") as system, PrivatePulse(microphone=True) as pulse:
        mock = "org.freedesktop.DBus.Mock"
        system.object("org.freedesktop.UPower", "/org/freedesktop/UPower", mock).AddDischargingBattery(
            "BAT0", "Bateria", 57.0, dbus.Int64(3600))
        bluez = system.object("org.bluez", "/", "org.bluez.Mock")
        bluez.AddAdapter("hci0", "Meu PC")
        bluez.AddDevice("hci0", "AA:BB:CC:DD:EE:01", "Magic Mouse")
        bluez.ConnectDevice("hci0", "AA:BB:CC:DD:EE:01")
        system.object("org.bluez", "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01", mock).AddProperties(
            "org.bluez.Battery1", {"Percentage": dbus.Byte(60)})
        os.environ.update(system.env())
        os.environ.update(pulse.env())
        yield {"bluetoothEnabled": True}


def measure(binary, app_args, link, warmup, seconds, preferences=None, environment=None):
    """CPU seconds the process used over `seconds`, after `warmup` and the link, if any; and the seconds."""
    home, env = bench_home(preferences=preferences)
    env["QT_QPA_PLATFORM"] = "xcb"
    env.update(environment or {})
    process = subprocess.Popen([binary, *app_args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warmup)
        if link:
            subprocess.run([binary, link], env=env, check=True, timeout=20, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            time.sleep(2)
        start_cpu, start, start_threads = cpu_seconds(process.pid), time.monotonic(), thread_times(process.pid)
        time.sleep(seconds)
        threads = {name: seconds - start_threads.get(name, 0) for name, seconds in thread_times(process.pid).items()}
        return cpu_seconds(process.pid) - start_cpu, time.monotonic() - start, threads
    finally:
        process.terminate()
        process.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
