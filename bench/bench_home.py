"""A home of its own for one measured run of the app, as a returning user's: a new user's first start opens the
island on its checklist, which is no state a measurement means."""

import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import App  # noqa: E402


def bench_home(prefix="brimlet-bench-", preferences=None):
    """(home folder, environment) with the XDG folders inside the home and the preferences written."""
    home = tempfile.mkdtemp(prefix=prefix, dir="/tmp")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache", XDG_RUNTIME_DIR=f"{home}/run")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    os.makedirs(f"{home}/config/Brimlet", mode=0o700)
    with open(f"{home}/config/Brimlet/preferences.json", "w") as f:
        json.dump({**App.RETURNING, **(preferences or {})}, f)
    return home, env


PROBE_MEMORY = "cache/Brimlet/opengl-probe.json"


def first_start(binary):
    """(the renderer the app chooses by itself here, what it then remembers of its OpenGL probe), from one
    unmeasured start: a later start given that memory is a user's start, with no probe on its path."""
    import re
    import shutil
    import subprocess
    import time
    home, env = bench_home("brimlet-bench.")
    env.update(QT_LOGGING_RULES="com.vardel.brimlet.start.debug=true")
    log = os.path.join(home, "log")
    with open(log, "w") as err:
        process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=err)
    try:
        for _ in range(3000):
            chosen = re.search(r"\brenderer (\w+) \((QT_QUICK_BACKEND|QSG_RHI_BACKEND)?", open(log).read())
            # Chosen by the environment: no probe, nothing remembered.
            if chosen and chosen.group(2):
                return chosen.group(1), None
            if chosen and os.path.exists(os.path.join(home, PROBE_MEMORY)):
                with open(os.path.join(home, PROBE_MEMORY)) as f:
                    return chosen.group(1), f.read()
            time.sleep(0.01)
        sys.exit("the app remembered no renderer probe within 30 s")
    finally:
        process.terminate()
        process.wait()
        shutil.rmtree(home)


def peer_environment(renderer):
    """The bare peers draw as the app chose to, unless QT_QUICK_BACKEND holds every program to one renderer."""
    return {"QT_QUICK_BACKEND": "software"} if renderer == "software" and "QT_QUICK_BACKEND" not in os.environ else {}


def remember_probe(home, memory):
    """Gives a measured home the probe's answer an earlier start remembered."""
    os.makedirs(os.path.dirname(os.path.join(home, PROBE_MEMORY)), exist_ok=True)
    with open(os.path.join(home, PROBE_MEMORY), "w") as f:
        f.write(memory)
