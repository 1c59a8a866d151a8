#!/usr/bin/env python3
"""Plan usage in the real brimlet on a private X server, fed through the real helper and the real hook socket:
    usage_test.py <brimlet> <case> <screenshots>

alert     status-line reports of 70 % then 85 % five-hour (10 % week): the six-second "Uso em 85 %" alert once,
          not again at 86 %; the closed island's glance in the danger and success colours, and its spoken label.
tab       `--abrir usage` after the 85 % report, with transcripts of the last hours: the rings "85" and "10", the
          provider card "Por provedor" with Claude's 85 %, and the footer naming the local estimate; the Home usage
          card shows the same week figure; without the report, the two local cards from the transcripts.
empty     `--abrir usage` with nothing: the empty state "Sem dados de uso ainda" and no footer; its "Ver a % do
          plano" switches plan usage on, and without a login the page offers the terminal.
terminal  an expired Claude Code login: "Abrir terminal" with no terminal on the search path says so, never
          success; with one, the terminal starts in the home folder.
bad       reports beyond 0-100, negative, not numbers and with a renewal in the past: clamped, refused, and
          zero minutes, never garbage."""

import calendar
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, Failure, Screenshot, check, hovered, run, settled, wait_for  # noqa: E402

brimlet, case, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
FIXTURES = os.path.join(os.path.dirname(__file__), "..", "fixtures")
# The season's look would add its stars and snow to the pictures; "off" keeps them plain.
PLAIN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "9.9.9", "season.choice": "off"}
USAGE_LOG = "com.vardel.brimlet.usage.debug=true"
# Bounds for a loaded machine, never measured times.
WAIT = BOUND


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


def report(app, five_hour, week, resets_in=(7500, 3 * 86400), raw=None):
    """A status-line report through the real helper, as Claude Code runs it; its printed summary."""
    now = int(time.time())
    if raw is None:
        limits = {"five_hour": {"used_percentage": five_hour, "resets_at": now + resets_in[0]},
                  "seven_day": {"used_percentage": week, "resets_at": now + resets_in[1]}}
        raw = json.dumps({"session_id": "s1", "cwd": "/home/dev/shop-api", "rate_limits": limits})
    helper = os.path.join(os.path.dirname(brimlet), "brimlet-hook")
    result = subprocess.run([helper, "--statusline"], input=raw.encode(), env=app.env, capture_output=True,
                            timeout=WAIT)
    check(result.returncode == 0, f"the helper ended with {result.returncode}")
    return result.stdout.decode()


def socket_ready(app):
    path = os.path.join(app.data, "Brimlet", "hook.sock")
    wait_for(lambda: os.path.exists(path), WAIT, "the hook socket")


def transcripts(home):
    """The fixture's transcript moved into the last five minutes, in its order: its block runs now, with 3,2 mil
    tokens."""
    folder = os.path.join(home, ".claude", "projects", "-home-dev-shop-api")
    os.makedirs(folder)
    # The fixture's first line is at 2025-03-10T10:20:00Z, its last four and a half hours later.
    first, start = 1741602000, time.time() - 300
    with open(os.path.join(FIXTURES, "usage", "transcript.jsonl")) as f, \
            open(os.path.join(folder, "5f0c.jsonl"), "w") as out:
        for line in f:
            try:
                record = json.loads(line)
            except ValueError:
                out.write(line)
                continue
            stamp = record.get("timestamp")
            if isinstance(stamp, str) and stamp.startswith("2025-"):
                moment = start + (calendar.timegm(time.strptime(stamp[:19], "%Y-%m-%dT%H:%M:%S")) - first) / 100
                record["timestamp"] = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(moment)) + stamp[19:]
            out.write(json.dumps(record, separators=(",", ":"), ensure_ascii=False) + "\n")


def tab_line(app, pattern, after=-1.0):
    try:
        return app.wait_log(r"^usage tab " + pattern, timeout=WAIT, after=after)
    except Failure as failure:
        seen = [m for _, m in app.log() if m.startswith("usage ")]
        raise Failure(f"{failure}; the page said:\n" + "\n".join(seen[-5:])) from None


def quiet_log(app):
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
    check(not warnings, "the views warn: " + "; ".join(warnings[:3]))


def pixels(screen, region, test):
    x0, y0, x1, y1 = region
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(screen.rgb(x, y)))


def reddish(rgb):
    r, g, b = rgb
    return r > 180 and g < 110 and b < 110


def greenish(rgb):
    r, g, b = rgb
    return g > 150 and r < 120 and b < 150


def alert():
    with App(brimlet, preferences=PLAIN) as app:
        app.panel()
        socket_ready(app)
        summary = report(app, 70, 10)
        check("5h 70%" in summary, f"the helper printed {summary!r}")
        app.wait_log(r"^usage label Uso do Claude: sessão 70%, semana 10%$", timeout=WAIT)
        check(not any(m.startswith("usage alert") for _, m in app.log()), "the first reading raised an alert")
        # The closed island's glance: two rings, the session's in the warning colour at 70 %.
        app.wait_log(r"^wings drawn \d+ usage=usage$", timeout=WAIT)
        time.sleep(1)
        shot("closed-glance-70")

        mark = app.clock()
        report(app, 85, 10)
        raised, _ = app.wait_log(r"^usage alert Uso em 85 %$", timeout=WAIT, after=mark)
        app.wait_log(r"^usage label Uso do Claude: sessão 85%, semana 10%$", timeout=WAIT, after=mark)
        shown, _ = app.wait_log(r"^wings drawn \d+ usage=usage right=usage-alert$", timeout=WAIT, after=mark)
        time.sleep(1)
        shot("closed-alert-85")
        gone, _ = app.wait_log(r"^wings drawn \d+ usage=usage$", timeout=6 + WAIT, after=shown)
        # Six seconds of the app's own clock; a loaded machine may end it late, never early.
        check(5.8 <= gone - raised <= 6 + 3, f"the alert stood {gone - raised:.2f} s")
        # The left wing holds the glance: the session's ring in the danger colour, the week's in success.
        wing = (700, 0, 960, 40)
        wait_for(lambda: (lambda screen: pixels(screen, wing, reddish) > 10 and pixels(screen, wing, greenish) > 10)(
            Screenshot()), WAIT, "the rings in the danger and the success colours")
        shot("closed-glance-85")

        # Still above the level: no second alert.
        mark = app.clock()
        report(app, 86, 10)
        app.wait_log(r"^usage label Uso do Claude: sessão 86%, semana 10%$", timeout=WAIT, after=mark)
        time.sleep(2)
        alerts = [m for _, m in app.log() if m.startswith("usage alert")]
        check(alerts == ["usage alert Uso em 85 %"], f"alerts: {alerts}")

        # The style chosen in the preferences: bars, each a long run of its colour on one row.
        with open(os.path.join(app.config, "Brimlet", "preferences.json"), "w") as f:
            json.dump(dict(PLAIN, usageGlanceStyle="barras"), f)

        def bars(screen):
            runs = [pixels(screen, (700, y, 960, y + 1), test) for y in range(0, 40) for test in (reddish, greenish)]
            return max(runs[0::2]) >= 30 and max(runs[1::2]) >= 3
        wait_for(lambda: bars(Screenshot()), WAIT, "the glance drawn as bars")
        shot("closed-glance-bars")
        quiet_log(app)


def tab():
    with App(brimlet, preferences=PLAIN, logging=[USAGE_LOG], prepare=transcripts) as app:
        app.panel()
        socket_ready(app)
        report(app, 70, 10)
        report(app, 85, 10)
        app.wait_log(r"^usage label Uso do Claude: sessão 85%, semana 10%$", timeout=WAIT)
        mark = app.clock()
        result = app.launch_again("brimlet://open?tab=usage")
        check(result.returncode == 0, f"the link: {result.returncode}")
        app.wait_log(r"^expanded=1$", timeout=WAIT)
        _, line = tab_line(app, r"area=rings rings=85 renova em 2 h \d+ min,10 renova em (2 d 23|3 d 0) h plan=0 "
                                r"providers=Claude, 85% local= action= footer=local: "
                                r"Estimativa pelos registros locais do Claude Code$", after=mark)
        time.sleep(1.5)
        shot("tab-rings")

        # Home's usage card: the week's figure, as the tab's week ring.
        app.launch_again("brimlet://open?tab=home")
        app.wait_log(r"^usage card Claude · semana 10%$", timeout=WAIT)
        time.sleep(1.5)
        shot("home-usage-card")
        quiet_log(app)

    # Without the report, the transcripts' two cards.
    with App(brimlet, ["--abrir", "usage"], preferences=PLAIN, logging=[USAGE_LOG], prepare=transcripts) as app:
        app.panel()
        tab_line(app, r"area=local rings= plan=0 providers=Claude, sem dados local=3,2 mil,3,2 mil action= "
                      r"footer=local: Estimativa pelos registros locais do Claude Code$")
        time.sleep(1.5)
        shot("tab-local-cards")
        quiet_log(app)


def empty():
    with App(brimlet, ["--abrir", "usage"], preferences=PLAIN, logging=[USAGE_LOG]) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=WAIT)
        tab_line(app, r"area=empty rings= plan=0 providers=Claude, sem dados local= action=showPlan footer=none: $")
        time.sleep(1.5)
        shot("tab-empty")
        mark = app.clock()
        click(EMPTY_ACTION)
        tab_line(app, r"area=empty .* action=openTerminal footer=plan: "
                      r"Faça login no Claude Code \(terminal\) para ver a %$", after=mark)
        with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
            check(json.load(f).get("planUsageEnabled") is True, "plan usage was not switched on")
        time.sleep(1)
        shot("tab-empty-no-login")
        quiet_log(app)


def expired_login(home):
    os.makedirs(os.path.join(home, ".claude"))
    login = {"claudeAiOauth": {"accessToken": "sk-ant-oat01-e2e", "expiresAt": 1000,
                               "scopes": ["user:inference", "user:profile"]}}
    with open(os.path.join(home, ".claude", ".credentials.json"), "w") as f:
        json.dump(login, f)


def with_search_path(folder, make):
    """An app whose search path is the folder alone: only the terminals put there are found."""
    saved = os.environ["PATH"]
    os.environ["PATH"] = folder
    try:
        return make()
    finally:
        os.environ["PATH"] = saved


def terminal():
    bin_folder = tempfile.mkdtemp(prefix="brimlet-bin-", dir="/tmp")
    preferences = dict(PLAIN, planUsageEnabled=True)
    def login_and_transcripts(home):
        expired_login(home)
        transcripts(home)

    with with_search_path(bin_folder, lambda: App(brimlet, ["--abrir", "usage"], preferences=preferences,
                                                  logging=[USAGE_LOG], prepare=login_and_transcripts)) as app:
        app.panel()
        tab_line(app, r"area=local .* footer=expired: "
                      r"Login do Claude Code vencido: rode o claude no terminal para renovar$")
        time.sleep(1.5)
        shot("tab-expired")
        mark = app.clock()
        click(OPEN_TERMINAL)
        app.wait_log(r"^usage terminal none$", timeout=WAIT, after=mark)
        tab_line(app, r"area=local .* footer=expired: "
                      r"Terminal não encontrado; abra o Claude Code por conta própria\.$", after=mark)
        time.sleep(1)
        shot("tab-expired-no-terminal")

    opened = os.path.join(bin_folder, "opened")
    with open(os.path.join(bin_folder, "xterm"), "w") as f:
        f.write(f"#!/bin/sh\npwd > '{opened}'\n")
    os.chmod(os.path.join(bin_folder, "xterm"), 0o755)
    with with_search_path(bin_folder, lambda: App(brimlet, ["--abrir", "usage"], preferences=preferences,
                                                  logging=[USAGE_LOG], prepare=expired_login)) as app:
        app.panel()
        tab_line(app, r"area=empty .* footer=expired: Login do Claude Code vencido")
        settled(OPEN_ISLAND)
        mark = app.clock()
        click(OPEN_TERMINAL)
        app.wait_log(r"^usage terminal " + bin_folder + "/xterm$", timeout=WAIT, after=mark)
        wait_for(lambda: os.path.exists(opened), WAIT, "the terminal to start")
        with open(opened) as f:
            check(f.read().strip() == app.home, "the terminal did not start in the home folder")
        time.sleep(1)
        check(not any("Terminal não encontrado" in m for t, m in app.log() if t > mark), "a started terminal "
              "was reported missing")
        quiet_log(app)


def bad():
    with App(brimlet, preferences=PLAIN, logging=[USAGE_LOG]) as app:
        app.panel()
        socket_ready(app)
        # Beyond the range: clamped to 100 and 0; a renewal an hour ago reads as zero minutes.
        report(app, 150, -5, resets_in=(-3600, -60))
        app.wait_log(r"^usage label Uso do Claude: sessão 100%, semana 0%$", timeout=WAIT)
        mark = app.clock()
        app.launch_again("brimlet://open?tab=usage")
        tab_line(app, r"area=rings rings=100 renova em 0 min,0 renova em 0 min plan=0 providers=Claude, 100% ",
                 after=mark)
        time.sleep(1.5)
        shot("tab-clamped")
        # Not numbers: the window is refused, the other kept.
        mark = app.clock()
        now = int(time.time())
        raw = json.dumps({"rate_limits": {"five_hour": {"used_percentage": "abc", "resets_at": now + 600},
                                          "seven_day": {"used_percentage": 30, "resets_at": "yesterday"}}})
        report(app, None, None, raw=raw)
        app.wait_log(r"^usage label Uso do Claude: semana 30%$", timeout=WAIT, after=mark)
        tab_line(app, r"area=rings rings=—,30 plan=0 providers=Claude, 30% ", after=mark)
        # Nothing readable at all leaves the last report standing.
        report(app, None, None, raw='{"rate_limits":{"five_hour":{"used_percentage":null}}}')
        report(app, None, None, raw='not json at all')
        time.sleep(1)
        labels = [m for t, m in app.log() if t > mark and m.startswith("usage label")]
        check(labels == ["usage label Uso do Claude: semana 30%"], f"labels: {labels}")
        time.sleep(0.5)
        shot("tab-refused")
        quiet_log(app)


def click(point):
    hovered(*point)
    run("xdotool", "click", "1")


# Where the open island's Usage tab puts its buttons on the 1920-point screen.
EMPTY_ACTION = (843, 203)
OPEN_TERMINAL = (1012, 253)
OPEN_ISLAND = (570, 0, 780, 348)

{"alert": alert, "tab": tab, "empty": empty, "terminal": terminal, "bad": bad}[case]()
