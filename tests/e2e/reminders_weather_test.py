"""The reminders and the weather of the real brimlet on a private X server: the reminders card over a vdir folder
and the quick field of the calendar card, then the weather card and the closed island's weather from a report
kept in the preferences, as a restart finds it (so nothing is asked of the forecast service).
    reminders_weather_test.py <brimlet> <case>"""

import base64
import datetime
import json
import os
import sys
import tempfile

from harness import App, BOUND, check, run, wait_for

brimlet, case = sys.argv[1:3]
os.environ["TZ"] = "America/Sao_Paulo"
work = tempfile.mkdtemp(prefix="brimlet-rw-", dir="/tmp")
root = os.path.join(work, "calendars")
NOW = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
LOCAL = NOW.astimezone(datetime.timezone(datetime.timedelta(hours=-3)))
SEEN = {"firstOpenStatus": "dismissed"}
LOGS = ["com.vardel.brimlet.home.debug=true", "com.vardel.brimlet.weather.debug=true"]


def shot(name):
    if os.environ.get("SHOT"):
        run("import", "-window", "root", os.path.join(os.environ["SHOT"], name + ".png"))


def settle(app):
    """Lets the opening animation end before a screenshot (only the picture waits on it)."""
    moment = app.clock()
    wait_for(lambda: app.clock() > moment + 4, BOUND, "the views to settle")


def check_quiet(app):
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
    check(not warnings, "the views warn: " + "; ".join(warnings[:3]))


def todo(name, title, due=None):
    folder = os.path.join(root, "pessoal")
    os.makedirs(folder, exist_ok=True)
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Teste//PT", "BEGIN:VTODO", "UID:" + name,
             "SUMMARY:" + title, "X-OUTRO:guardado"]
    if due:
        lines.append(due)
    lines += ["END:VTODO", "END:VCALENDAR", ""]
    with open(os.path.join(folder, name + ".ics"), "w") as f:
        f.write("\r\n".join(lines))


def grid(*items):
    return json.dumps({"items": [{"widget": w, "w": cw, "h": ch, "col": c, "row": r} for w, cw, ch, c, r in items]})


def reminders():
    yesterday = (LOCAL - datetime.timedelta(days=1)).strftime("%Y%m%d")
    today = LOCAL.strftime("%Y%m%d")
    todo("banco", "Pagar o boleto do banco", "DUE;VALUE=DATE:" + yesterday)
    todo("remedio", "Tomar o remédio", "DUE:" + today + "T235900")
    todo("lixo", "Levar o lixo", "DUE;VALUE=DATE:" + today)
    todo("livro", "Devolver o livro da biblioteca")
    with open(os.path.join(root, "pessoal", "displayname"), "w") as f:
        f.write("Pessoal\n")
    prefs = {**SEEN, "calendarFolder": root, "homeWidgets": "calendar,reminders", "homeCustomized": True,
             "homeGrid": grid(("calendar", 3, 2, 0, 0), ("reminders", 2, 2, 3, 0)), "islandSize": "large"}
    with App(brimlet, ["--abrir", "home"], prefs, logging=LOGS) as app:
        app.panel()
        app.wait_log(r"^cards=.*reminders", timeout=BOUND)
        settle(app)
        shot("reminders-card")
        check_quiet(app)


def weather():
    fetched = NOW.timestamp() - 600
    start = int(NOW.timestamp()) // 3600 * 3600
    hours = [{"time": start + 3600 * i - 978307200, "hour": (LOCAL.hour + i) % 24, "temperature": 22.0 + i % 4,
              "code": [2, 3, 61, 0][i % 4], "isDay": True} for i in range(1, 10)]
    report = {"temperature": 21.6, "high": 27.5, "low": 18.4, "code": 2, "isDay": True,
              "fetchedAt": fetched - 978307200, "place": "Recife", "hourly": hours}
    place = {"name": "Recife", "latitude": -8.05, "longitude": -34.88, "query": "Recife"}
    data = lambda value: {"$data": base64.b64encode(json.dumps(value).encode()).decode()}
    prefs = {**SEEN, "weatherEnabled": True, "weatherCity": "Recife", "weatherReport": data(report),
             "weatherPlace": data(place), "homeWidgets": "weather,agents", "homeCustomized": True,
             "homeGrid": grid(("weather", 2, 1, 0, 0), ("agents", 1, 1, 2, 0))}
    with App(brimlet, [], prefs, logging=LOGS) as app:
        app.panel()
        # The kept report shows in the closed island without asking the service: it is ten minutes old.
        app.wait_log(r"^activityVisible=1$", timeout=BOUND)
        settle(app)
        shot("weather-closed-island")
        run("xdotool", "mousemove", "960", "10")
        app.wait_log(r"^expanded=1$", timeout=BOUND)
        app.wait_log(r"^cards=.*weather", timeout=BOUND)
        settle(app)
        shot("weather-card")
        check(not any("clima: atualizando" in m for _, m in app.log()), "a fresh kept report was fetched again")
        check_quiet(app)


CASES = {f.__name__: f for f in (reminders, weather)}
CASES[case]()
