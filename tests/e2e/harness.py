"""Drives the real brimlet binary on a private X server: launch with a temporary home, find its windows, read
their geometry and shape, move the pointer, take screenshots and follow the island's debug log."""

import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import threading
import time


class Failure(AssertionError):
    pass


# The bound of any one wait on the app or a tool it runs beside: generous for the sanitized app on a slow two-core
# machine beside other builds. A wait ends at the line, window or exit it waits for; this only ends one that would
# otherwise hang. What a case measures it reads from the app's own log times, never from how long a wait took.
BOUND = 120


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(*args, timeout=BOUND):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=timeout).stdout


def window_tree():
    """`xwininfo -root -tree`, walked again when a window goes away in the middle of the walk."""
    for _ in range(20):
        try:
            return run("xwininfo", "-root", "-tree")
        except subprocess.CalledProcessError:
            time.sleep(0.02)
    return run("xwininfo", "-root", "-tree")


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.02)


# Claude Code's permission requests as captured, and the helper's answer that allows one.
PERMISSION_REQUESTS = os.path.join(os.path.dirname(__file__), "..", "fixtures", "claude-code", "events",
                                   "PermissionRequest")
ALLOW = '{"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}}'


class DragReport:
    """What the drag source beside the app prints, read as it comes: what the window under the pointer accepts
    whenever that changes, and how the drag ended."""

    def __init__(self, process):
        self.lines = []
        self.lock = threading.Lock()

        def read():
            for line in process.stdout:
                with self.lock:
                    self.lines.append(line.rstrip("\n"))
        threading.Thread(target=read, daemon=True).start()

    def last(self, prefix):
        with self.lock:
            return next((line for line in reversed(self.lines) if line.startswith(prefix)), None)

    def wait_taken(self):
        """Waits until the window under the pointer last said it takes the copy: a release before is no drop."""
        wait_for(lambda: self.last("drag accepted") == "drag accepted copy", BOUND, "the drop taken")

    def ending(self):
        return wait_for(lambda: self.last("drag ended"), BOUND, "the drag to end")


def fake_opener(work):
    """Puts a fake xdg-open first on PATH, in `work`, that records exactly what it is given, one argument a line;
    returns the path of that record (made at its first call)."""
    bin_dir = os.path.join(work, "bin")
    opened = os.path.join(work, "opened")
    os.makedirs(bin_dir)
    with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{opened}"\n')
    os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
    os.environ["PATH"] = bin_dir + ":" + os.environ["PATH"]
    return opened


def preferences_window(timeout=BOUND):
    """The id of the shown "Preferências" window, once there is one."""
    def find():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Preferências$"],
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None
    return wait_for(find, timeout, "the preferences window")


class App:
    """One brimlet process with its own home, preferences and log."""

    LOG_LINE = re.compile(r"^\s*(\d+\.\d+) (.*)$")

    # Under every test's own preferences unless it asks for a `fresh` start: a new user's first start opens the
    # island by itself.
    RETURNING = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0"}

    def __init__(self, binary, args=(), preferences=None, descriptor_limit=None, logging=(), data_files=None,
                 prepare=None, wrapper=(), fresh=False):
        self.home = tempfile.mkdtemp(prefix="brimlet-e2e-", dir="/tmp")
        # Whatever else the home holds before the app starts: `prepare` is called with the home folder and may
        # return variables for the app's environment (a session bus of its own, say).
        extra_env = prepare(self.home) if prepare else None
        self.config = os.path.join(self.home, "config")
        os.makedirs(os.path.join(self.config, "Brimlet"), mode=0o700)
        if not fresh:
            preferences = {**self.RETURNING, **(preferences or {})}
        if preferences is not None:
            with open(os.path.join(self.config, "Brimlet", "preferences.json"), "w") as f:
                json.dump(preferences, f)
        # Files already in the app's data folder when it starts, by name.
        for name, content in (data_files or {}).items():
            os.makedirs(os.path.join(self.home, "data", "Brimlet"), mode=0o700, exist_ok=True)
            with open(os.path.join(self.home, "data", "Brimlet", name), "wb" if isinstance(content, bytes) else "w") as f:
                f.write(content)
        env = dict(os.environ)
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "run"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LOGGING_RULES": ";".join(["com.vardel.brimlet.island.debug=true", *logging]),
            "QT_MESSAGE_PATTERN": "%{time process} %{message}",
            # The sanitizer's default 256 MB quarantine of freed memory is released in batches of about 25 MB,
            # which under the software renderer's per-frame allocations stalls a frame for 100 to 200 ms, an
            # artefact of the sanitized build alone; a small quarantine releases a little at every free.
            "ASAN_OPTIONS": "detect_leaks=0:quarantine_size_mb=16",
        })
        env.update(extra_env or {})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        self.binary = binary
        # For other processes of the same user beside the app: its helper, a second launch.
        self.env = env
        self.lines = []
        # The least (test clock - app clock) seen on a line: the app's clock is at least this much behind ours.
        self.clock_lag = None
        self.lock = threading.Lock()
        self.data = env["XDG_DATA_HOME"]

        def limits():  # both limits: the app cannot raise itself past a hard one
            if descriptor_limit is not None:
                resource.setrlimit(resource.RLIMIT_NOFILE, (descriptor_limit, descriptor_limit))

        # `wrapper` runs the app as its last argument (a namespace of its own, say); the pid stays the app's.
        # What the app prints on its standard output, for `output()`.
        self.stdout_path = os.path.join(self.home, "stdout.txt")
        with open(self.stdout_path, "w") as stdout:
            self.process = subprocess.Popen([*wrapper, binary, *args], env=env, stdout=stdout,
                                            stderr=subprocess.PIPE, text=True, preexec_fn=limits)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stderr:
            seen = time.monotonic()
            m = self.LOG_LINE.match(line)
            with self.lock:
                self.lines.append(line.rstrip("\n"))
                if m:
                    lag = seen - float(m.group(1))
                    self.clock_lag = lag if self.clock_lag is None else min(self.clock_lag, lag)

    def output(self):
        """What the app has printed on its standard output so far."""
        with open(self.stdout_path) as f:
            return f.read()

    def ask(self, fixture, entrypoint=None):
        """The real helper beside the app with a captured request on its input, as the agent runs it (started
        the way `entrypoint` names, when given); its output is the answer."""
        with open(os.path.join(PERMISSION_REQUESTS, fixture), "rb") as f:
            request = f.read()
        helper = os.path.join(os.path.dirname(self.binary), "brimlet-hook")
        env = dict(self.env)
        if entrypoint:
            env["CLAUDE_CODE_ENTRYPOINT"] = entrypoint
        process = subprocess.Popen([helper], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        process.stdin.write(request)
        process.stdin.close()
        return process

    def clock(self):
        """A time the app's own clock has surely reached: a line is read only after it was logged, and the app
        may have started well after it was launched on a loaded machine."""
        with self.lock:
            lag = self.clock_lag
        return time.monotonic() - lag if lag is not None else 0.0

    def log(self):
        """(seconds since the app started, message) of every timed line so far."""
        with self.lock:
            lines = list(self.lines)
        out = []
        for line in lines:
            m = self.LOG_LINE.match(line)
            if m:
                out.append((float(m.group(1)), m.group(2)))
        return out

    def wait_log(self, pattern, timeout=BOUND, after=-1.0):
        """The first line matching `pattern` logged later than `after`."""
        regex = re.compile(pattern)

        def find():
            for t, message in self.log():
                if t > after and regex.search(message):
                    return (t, message)
            return None

        return wait_for(find, timeout, f"log line /{pattern}/")

    def panel(self, timeout=BOUND):
        """The id of the island panel, once its first frame is on the screen: the renderer's start-up work (a
        slow first frame that holds the app's main thread) is done before a test times anything."""
        def find():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                 capture_output=True, text=True).stdout.split()
            return out[0] if out else None

        window = wait_for(find, timeout, "the island window")
        self.first_frame, _ = self.wait_log(r"^first frame$", timeout)
        return window

    def launch_again(self, *args):
        """Starts the program a second time in the same home, as a user would, and waits for it to end."""
        return subprocess.run([self.binary, *args], env=self.env, capture_output=True, text=True, timeout=BOUND)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        with self.lock:
            lines = list(self.lines)
        bad = [l for l in lines if "ERROR: AddressSanitizer" in l or "runtime error:" in l]
        first = next((i for i, l in enumerate(lines) if l in bad), 0)
        check(not bad, "sanitizer report:\n" + "\n".join(lines[first:first + 40]))

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        try:
            if kind is not None:
                self.keep_evidence()
        finally:
            self.close()

    def keep_evidence(self):
        """On a failure, the app's log and the screen (the last screenshot a test looked at and the screen now) go
        to a folder of their own that outlives the case, named on the standard error."""
        folder = tempfile.mkdtemp(prefix="brimlet-e2e-failed-", dir=os.environ.get("BRIMLET_E2E_EVIDENCE", "/tmp"))
        with self.lock:
            lines = list(self.lines)
        with open(os.path.join(folder, "log.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        if Screenshot.last is not None:
            subprocess.run(["convert", "ppm:-", os.path.join(folder, "last-screenshot.png")], input=Screenshot.last,
                           timeout=30)
        subprocess.run(["import", "-window", "root", os.path.join(folder, "screen.png")], timeout=30)
        print(f"the app's log and the screen are kept in {folder}", file=sys.stderr)


def keyboard_in(windows, what):
    """Waits until one of `windows` (ids) has the keyboard: typed keys go to the window with the focus."""
    wait_for(lambda: run("xdotool", "getwindowfocus").strip() in windows, BOUND, f"the keyboard in {what}")


def geometry(window):
    """(x, y, width, height) of a window in root coordinates."""
    out = run("xwininfo", "-id", window)
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", out).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", out).group(1))
    w = int(re.search(r"Width:\s+(\d+)", out).group(1))
    h = int(re.search(r"Height:\s+(\d+)", out).group(1))
    return (x, y, w, h)


def shape_extents(window):
    """(x, y, width, height) of the window's bounding shape, relative to the window."""
    out = run("xwininfo", "-shape", "-id", window)
    m = re.search(r"Window shape extents:\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", out)
    check(m, "no shape extents in:\n" + out)
    w, h, x, y = (int(v) for v in m.groups())
    return (x, y, w, h)


def pointer(x, y):
    run("xdotool", "mousemove", str(x), str(y))


def hovered(x, y):
    """Moves the pointer to (x, y) and waits for what lies under it to be drawn at rest, its hover included."""
    pointer(x, y)
    settled((x - 40, y - 16, 80, 32))


class Screenshot:
    """The whole screen as RGB pixels."""

    # The last one taken, as taken: kept with the log when a case fails.
    last = None

    def __init__(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                              capture_output=True, timeout=BOUND).stdout
        Screenshot.last = data
        parts = data.split(maxsplit=4)
        check(parts[0] == b"P6" and parts[3] == b"255", "unexpected screenshot format")
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = parts[4]

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def dark(self, x, y):
        return max(self.rgb(x, y)) < 40

    def dark_extent(self, y, x_from=0, x_to=None):
        """First and last dark column on row y."""
        x_to = self.width if x_to is None else x_to
        xs = [x for x in range(x_from, x_to) if self.dark(x, y)]
        return (xs[0], xs[-1]) if xs else None

    def dark_column_extent(self, x, y_from=0, y_to=None):
        """First and last dark row on column x."""
        y_to = self.height if y_to is None else y_to
        ys = [y for y in range(y_from, y_to) if self.dark(x, y)]
        return (ys[0], ys[-1]) if ys else None

    def dark_depth(self, x):
        """Rows of dark pixels from the top on column x."""
        y = 0
        while y < self.height and self.dark(x, y):
            y += 1
        return y


def pixels(shot, region):
    """Every fourth row of a screen region (x, y, width, height) of a screenshot."""
    x, y, w, h = region
    return b"".join(shot.pixels[(r * shot.width + x) * 3:(r * shot.width + x + w) * 3] for r in range(y, y + h, 4))


def settled(region, timeout=BOUND):
    """Waits until a screen region (x, y, width, height) stops moving: animations on a loaded machine end late. A
    text field's blinking caret never stops; a region that only goes back to how it was a shot ago is at rest too."""
    previous = []

    def still():
        rows = pixels(Screenshot(), region)
        same = rows in previous
        previous[:] = [rows] + previous[:1]
        if not same:
            time.sleep(0.1)
        return same
    wait_for(still, timeout, f"the region {region} at rest")


def shown_by(action, region, timeout=BOUND):
    """Does `action` and waits until the screen region has changed and come to rest: what it shows is drawn, however
    long the app takes to start drawing it."""
    before = pixels(Screenshot(), region)
    action()
    wait_for(lambda: pixels(Screenshot(), region) != before, timeout, f"the region {region} to change")
    settled(region, timeout)
