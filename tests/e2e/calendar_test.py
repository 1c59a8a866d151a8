"""The calendar of the real brimlet over a vdir folder, on a private X server, in a zone with daylight saving: the
meeting alert of the closed island counting down and going at the start, the meeting stopwatch, a file another
program renames into the folder, a click that opens the call through the desktop's opener, and the calendar,
meeting and Today cards on Home.
    calendar_test.py <brimlet> <case>"""

import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

from harness import App, BOUND, Failure, check, fake_opener, pointer, run, wait_for

brimlet, case = sys.argv[1:3]
os.environ["TZ"] = "America/New_York"
work = tempfile.mkdtemp(prefix="brimlet-cal-", dir="/tmp")
root = os.path.join(work, "calendars")
os.makedirs(os.path.join(root, "trabalho"))
with open(os.path.join(root, "trabalho", "displayname"), "w") as f:
    f.write("Trabalho\n")
with open(os.path.join(root, "trabalho", "color"), "w") as f:
    f.write("#34C759\n")

opened = fake_opener(work)

NOW = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
SEEN = {"firstOpenStatus": "dismissed", "calendarFolder": root, "meetingLead": 5}
LOGS = ["com.vardel.brimlet.meetings.debug=true", "com.vardel.brimlet.calendar.debug=true",
        "com.vardel.brimlet.home.debug=true"]


def stamp(seconds, since=None):
    return ((since or NOW) + datetime.timedelta(seconds=seconds)).strftime("%Y%m%dT%H%M%SZ")


def unix(seconds, since=None):
    return str(int(((since or NOW) + datetime.timedelta(seconds=seconds)).timestamp()))


def event(name, uid, title, start, end, extra="", folder=None):
    text = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Teste//PT\r\nBEGIN:VEVENT\r\n"
            f"UID:{uid}\r\nDTSTAMP:{stamp(0)}\r\nSUMMARY:{title}\r\nDTSTART:{start}\r\nDTEND:{end}\r\n{extra}"
            "END:VEVENT\r\nEND:VCALENDAR\r\n")
    path = os.path.join(folder or os.path.join(root, "trabalho"), name + ".ics")
    with open(path, "w") as f:
        f.write(text)
    return path


def shot(name):
    if os.environ.get("SHOT"):
        run("import", "-window", "root", os.path.join(os.environ["SHOT"], name + ".png"))


def settle(app):
    """Lets the opening animation end before a screenshot (only the picture waits on it)."""
    moment = app.clock()
    wait_for(lambda: app.clock() > moment + 4, BOUND, "the views to settle")


def alert():
    # The app may take a while to start on a loaded machine: the meeting is far enough ahead for its countdown.
    event("daily", "daily", "Daily", stamp(150), stamp(180), "LOCATION:https://acme.zoom.us/j/123456\r\n")
    with App(brimlet, [], {**SEEN, "meetingStopwatch": True}, logging=LOGS) as app:
        app.panel()
        daily = "meeting-daily@" + unix(150)
        shown, _ = app.wait_log(rf"^reunião={daily} em \d min$", timeout=120)
        shot("alert-closed-island")
        # Counts down every 15 s, says one minute for the last one, and goes at the start.
        one, _ = app.wait_log(rf"^reunião={daily} em 1 min$", timeout=150, after=shown - 0.001)
        gone, _ = app.wait_log(rf"^reunião={daily} saiu$", timeout=90, after=one)
        started, _ = app.wait_log(r"^cronômetro=começa$", timeout=BOUND, after=one)
        check(abs(started - gone) < 5, "the stopwatch did not start with the meeting")

        # Another program writes a meeting in: copied beside the folder, then renamed in.
        later = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
        staged = event("review", "review", "Revisão", stamp(200, later), stamp(260, later),
                       "DESCRIPTION:Entre em https://meet.google.com/abc-defg-hij\r\n", folder=work)
        subprocess.run(["cp", staged, staged + ".tmp"], check=True)
        subprocess.run(["mv", staged + ".tmp", os.path.join(root, "trabalho", "review.ics")], check=True)
        review = "meeting-review@" + unix(200, later)
        app.wait_log(rf"^reunião={review} em \d min$", timeout=BOUND, after=gone)
        # A click goes to what the wing draws, which follows the alert a step later.
        app.wait_log(rf"^wings drawn .* right={review}$", timeout=BOUND, after=gone)

        # A click on the closed island's alert opens the call and leaves the island closed.
        pointer(960, 14)
        run("xdotool", "click", "1")
        app.wait_log(rf"^reunião={review} aberta$", timeout=BOUND)
        wait_for(lambda: os.path.exists(opened) and open(opened).read() != "", BOUND, "the opener")
        check(open(opened).read() == "https://meet.google.com/abc-defg-hij\n", "opened: " + open(opened).read())
        # The stopwatch pauses when Daily ends.
        app.wait_log(r"^cronômetro=pausa$", timeout=60, after=started)


def cards():
    # Today in New York: a weekly meeting, an all-day event, a cancelled one, an untitled one and a call 9 minutes
    # ahead; the urgent pane takes Home with the meeting card and the Today list beside it.
    event("weekly", "weekly", "Semanal", stamp(3600), stamp(5400), "RRULE:FREQ=WEEKLY\r\nEXDATE:" + stamp(3600 + 7 * 86400) + "\r\n")
    event("call", "call", "Planejamento do trimestre com o time de produto", stamp(540), stamp(2340),
          "URL:https://acme.zoom.us/j/42\r\n")
    event("cancelled", "cancelled", "Cancelada", stamp(1800), stamp(2400), "STATUS:CANCELLED\r\n")
    event("untitled", "untitled", "", stamp(2700), stamp(3000))
    with App(brimlet, ["--abrir", "home"], SEEN, logging=LOGS) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=BOUND)
        app.wait_log(r"^agenda: lida", timeout=BOUND)
        app.wait_log(r"^leading=meeting$", timeout=BOUND)
        settle(app)
        shot("meeting-card")
        run("xdotool", "key", "Escape")

    for name in ("call", "cancelled"):
        os.remove(os.path.join(root, "trabalho", name + ".ics"))
    event("allday", "allday", "Feriado <b>municipal</b>\x01",
          (NOW - datetime.timedelta(hours=12)).strftime("%Y%m%d"), (NOW + datetime.timedelta(hours=36)).strftime("%Y%m%d"))
    with App(brimlet, ["--abrir", "home"], SEEN, logging=LOGS) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=BOUND)
        app.wait_log(r"^agenda: lida", timeout=BOUND)
        app.wait_log(r"^cards=.*calendar", timeout=BOUND)
        settle(app)
        shot("calendar-card")
        check_quiet(app)

    # A card large enough for the week strip; a click on tomorrow shows that day, with its call's "Entrar".
    event("tomorrow", "tomorrow", "Revisão de código", stamp(86400 + 3600), stamp(86400 + 5400),
          "URL:https://meet.google.com/abc-defg-hij\r\n")
    grid = {"items": [{"widget": "calendar", "w": 3, "h": 2, "col": 0, "row": 0},
                      {"widget": "agents", "w": 1, "h": 1, "col": 4, "row": 0}]}
    large = {**SEEN, "homeWidgets": "calendar,agents", "homeCustomized": True, "homeGrid": json.dumps(grid),
             "islandSize": "large"}
    with App(brimlet, ["--abrir", "home"], large, logging=LOGS) as app:
        app.panel()
        app.wait_log(r"^agenda: lida", timeout=BOUND)
        app.wait_log(r"^cards=.*calendar", timeout=BOUND)
        settle(app)
        shot("calendar-week-strip")
        pointer(588, 135)
        run("xdotool", "click", "1")
        settle(app)
        shot("calendar-day-picked")
        check_quiet(app)


def check_quiet(app):
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
    check(not warnings, "the calendar views warn: " + "; ".join(warnings[:3]))


def access():
    # No folder chosen: the access strip asks; "Permitir" opens the chooser, and the folder typed there grants.
    prefs = {k: v for k, v in SEEN.items() if k != "calendarFolder"}
    event("daily", "daily", "Daily", stamp(3600), stamp(4000))
    with App(brimlet, ["--abrir", "home"], prefs, logging=LOGS) as app:
        app.panel()
        app.wait_log(r"^strip=calendarAccess$", timeout=BOUND)
        shot("calendar-no-access")
        chooser = wait_for(lambda: click_allow(app), BOUND, "the folder chooser")
        asked, _ = app.wait_log(r"^awaitingPermission=1$", timeout=BOUND)
        type_folder(app, chooser, root)
        app.wait_log(r"^agenda: lida, 0 nas próximas 24 h, 1 em 14 dias$|^agenda: lida, 1 nas", timeout=BOUND)
        app.wait_log(r"^strip=none$", timeout=BOUND)
        # The question is answered: the pill that said it waited goes, whatever else still holds the island.
        app.wait_log(r"^awaitingPermission=0$", timeout=BOUND, after=asked)


def type_folder(app, chooser, path):
    """Types the folder into the chooser and confirms it. Keys sent before the new window has taken the focus are
    lost on a loaded machine, and the chooser then says the folder it suggested does not exist: that box is
    closed and the folder typed again."""
    for _ in range(5):
        run("xdotool", "windowfocus", "--sync", chooser)
        run("xdotool", "key", "ctrl+a")
        run("xdotool", "type", "--delay", "20", path)
        run("xdotool", "key", "Return")
        try:
            app.wait_log(r"^agenda: lida", timeout=BOUND)
            return
        except Failure:
            run("xdotool", "key", "Return")
    raise Failure("the chooser never took the typed folder")


def click_allow(app):
    """Clicks the access strip's "Permitir" and returns the chooser's window once it is up."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                           capture_output=True, text=True).stdout.split()
    for window in found:
        name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout
        if name.strip() and "Brimlet" not in name:
            return window
    pointer(960 + 300, 58)
    run("xdotool", "click", "1")
    return None


CASES = {f.__name__: f for f in (alert, cards, access)}
try:
    CASES[case]()
finally:
    shutil.rmtree(work, ignore_errors=True)
