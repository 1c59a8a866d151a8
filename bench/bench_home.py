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
