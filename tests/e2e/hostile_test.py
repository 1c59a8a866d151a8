#!/usr/bin/env python3
"""Files and programs that try to stall, swell or spoil the real brimlet, on a private X server:
    hostile_test.py <brimlet> <case>

calendar  calendar files that would expand without end (a rule every second, rules counted from 1970, long notes
          repeated) beside a fifo, a link and a file past 1 MiB: each is left out with one line, said once over
          two reads, the event of an ordinary file still shows, and the main thread sees the pointer at once.
quit      a SIGTERM while the calendar's reader is deep in many files of rules counted from 1970: the signal is
          served within a second by the app's own clock, and the app ends long before the read would have.
never     a calendar file whose rule can never match (February 30th, minute by minute), which keeps libical in one
          call for minutes: a SIGTERM while it is walked is served within a second and the app ends at once; left
          to its end, the read leaves the file out with one line and shows the ordinary event.
note      a 10.8 MB nota.txt on Home: the main thread sees the pointer at once, the card takes no typing, and the
          file keeps every byte, after a link's text too.
link      brimlet://note links while another program edits nota.txt in place and by renames: none of that
          program's lines is lost, and with nobody else writing the link's text goes in.
config    `brimlet-hook config validate` refuses "open\\u0054ab" beside "openTab" as the same key twice.

Each case prints its figures."""

import datetime
import hashlib
import json
import os
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, run, wait_for  # noqa: E402

brimlet, case = sys.argv[1:3]
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0", "season.choice": "off"}
CALENDAR_LOG = "com.vardel.brimlet.calendar.debug=true"
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
# What the main thread may take, on the app's own clock, to see the pointer cross the island's edge.
ANSWER = 1.0
ON_ISLAND = (960, 12)
AWAY = (200, 900)
NOTE_GRID = {"items": [{"widget": "notes", "w": 2, "h": 2, "col": 2, "row": 0}]}
NOTE_PREFERENCES = dict(SEEN, homeWidgets="notes", homeCustomized=True, homeGrid=json.dumps(NOTE_GRID),
                        islandSize="large")
NOTE_EDITOR = (900, 150)


def answers_at_once(app, what, rounds=1):
    """Moves the pointer onto the island and away, `rounds` times: each crossing is seen within `ANSWER` seconds of
    the app's own clock, which a held-up main thread would miss. Returns the slowest."""
    run("xdotool", "mousemove", *map(str, AWAY))
    moment = app.clock()
    wait_for(lambda: app.clock() > moment + 0.5, WAIT, "the pointer to leave")
    slowest = 0.0
    for _ in range(rounds):
        for point, line in ((ON_ISLAND, r"^hover in$"), (AWAY, r"^hover out$")):
            asked = app.clock()
            run("xdotool", "mousemove", *map(str, point))
            seen, _ = app.wait_log(line, timeout=WAIT, after=asked)
            slowest = max(slowest, seen - asked)
            check(seen - asked < ANSWER, f"{what}: the pointer was seen {seen - asked:.2f} s late")
    return slowest


def resident_mib(app):
    with open(f"/proc/{app.process.pid}/status") as f:
        return next(int(line.split()[1]) // 1024 for line in f if line.startswith("VmRSS:"))


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def ics(uid, title, start, rule="", more="", count=1):
    """A calendar of `count` events, each under its own UID."""
    text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Teste//PT\r\n"
    for i in range(count):
        text += (f"BEGIN:VEVENT\r\nUID:{uid}-{i}\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:{title}\r\n"
                 f"DTSTART:{start}\r\nDTEND:{start}\r\n{rule and rule + chr(13) + chr(10)}{more}END:VEVENT\r\n")
    return text + "END:VCALENDAR\r\n"


def calendar_folder(work, files):
    root = os.path.join(work, "calendars")
    os.makedirs(os.path.join(root, "bombas"))
    for name, text in files.items():
        with open(os.path.join(root, "bombas", name), "w") as f:
            f.write(text)
    return root


def stamp(moment):
    return moment.strftime("%Y%m%dT%H%M%SZ")


def calendar():
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    soon = stamp(now + datetime.timedelta(hours=2))
    today = stamp(now.replace(hour=0, minute=0, second=0))
    work = os.path.join("/tmp", f"brimlet-hostile-{os.getpid()}")
    root = calendar_folder(work, {
        "many.ics": ics("many", "many", today, "RRULE:FREQ=SECONDLY", count=6),
        "count.ics": ics("count", "count", "19700101T000000Z", "RRULE:FREQ=SECONDLY;COUNT=1000000000", count=30),
        "large.ics": ics("large", "large", today, "RRULE:FREQ=SECONDLY", "DESCRIPTION:" + "n" * 5000 + "\r\n"),
        "huge.ics": ics("huge", "huge", soon, more="DESCRIPTION:" + "h" * (1100 * 1024) + "\r\n"),
        "ok.ics": ics("ok", "Reunião comum", soon),
    })
    folder = os.path.join(root, "bombas")
    os.mkfifo(os.path.join(folder, "pipe.ics"))
    os.symlink(os.path.join(folder, "ok.ics"), os.path.join(folder, "link.ics"))
    told = {f"{folder}/many.ics": "mais de 5000 ocorrências numa leitura",
            f"{folder}/count.ics": "repetições que levam mais de 1000000 passos para ler",
            f"{folder}/large.ics": "ocorrências com mais de 4 MiB numa leitura",
            f"{folder}/huge.ics": "maior que 1 MiB",
            f"{folder}/pipe.ics": "não é um arquivo comum",
            f"{folder}/link.ics": "é um link simbólico"}
    with App(brimlet, ["--abrir", "home"], dict(SEEN, calendarFolder=root), logging=[CALENDAR_LOG]) as app:
        app.panel()
        read, line = app.wait_log(r"^agenda: lida", timeout=WAIT)
        check(" 1 nas próximas 24 h" in line, f"the ordinary event is not read: {line}")
        slowest = answers_at_once(app, "with the calendar's files left out", rounds=2)
        # Another read, made by a change in the folder: nothing is told again.
        with open(os.path.join(folder, "ok2.ics"), "w") as f:
            f.write(ics("ok2", "Outra reunião", soon))
        again, line = app.wait_log(r"^agenda: lida", timeout=WAIT, after=read)
        check(" 2 nas próximas 24 h" in line, f"the second read lost an event: {line}")
        lines = [m for _, m in app.log() if m.startswith("agenda: /")]
        for path, reason in told.items():
            mine = [m for m in lines if m.startswith(f"agenda: {path}:")]
            check(len(mine) == 1, f"{path} was told {len(mine)} times: {mine}")
            check(reason in mine[0], f"{path}: {mine[0]}")
        print(f"calendar: read {read:.2f} s after the start, again in "
              f"{again - read:.2f} s; slowest pointer crossing {slowest * 1000:.0f} ms; "
              f"{len(lines)} files told once each; {resident_mib(app)} MiB resident", flush=True)
        app.process.send_signal(signal.SIGTERM)
        check(app.process.wait(timeout=WAIT) == 0, f"the app quit with {app.process.returncode}")
    subprocess.run(["rm", "-rf", work], check=True)


def quit_while_reading(root, name):
    """A SIGTERM while the calendar's first read of `root` is under way: it is served within a second by the
    app's own clock, and the app ends before the read does. Returns the seconds the app took to end."""
    with App(brimlet, [], dict(SEEN, calendarFolder=root), logging=[CALENDAR_LOG]) as app:
        app.panel()
        check(not any(m.startswith("agenda: lida") for _, m in app.log()), "the read ended before the quit")
        asked = app.clock()
        sent = time.monotonic()
        app.process.send_signal(signal.SIGTERM)
        served, _ = app.wait_log(r"^Brimlet: sinal 15, saindo$", WAIT)
        check(served - asked < ANSWER, f"the SIGTERM was served {served - asked:.2f} s after it was sent")
        code = app.process.wait(timeout=WAIT)
        ended = time.monotonic() - sent
        check(code == 0, f"the app quit with {code}")
        check(not any(m.startswith("agenda: lida") for _, m in app.log()), "the read ended before the app")
        print(f"{name}: SIGTERM served {served - asked:.3f} s after it was sent, the app ended {ended:.2f} s after "
              f"it", flush=True)
    return ended


def quit_reading():
    # Each file walks its rules a million steps before it is left out: the read takes many times a second.
    files = {f"count{i:03d}.ics": ics(f"count{i}", "count", "19700101T000000Z",
                                      "RRULE:FREQ=SECONDLY;COUNT=1000000000", count=30) for i in range(24)}
    work = os.path.join("/tmp", f"brimlet-hostile-{os.getpid()}")
    root = calendar_folder(work, files)
    ended = quit_while_reading(root, "quit")
    # The same read to its end, for the time the quit did not wait: its files are told once each.
    with App(brimlet, [], dict(SEEN, calendarFolder=root), logging=[CALENDAR_LOG]) as app:
        app.panel()
        read, _ = app.wait_log(r"^agenda: lida", timeout=600)
        took = read
        told = [m for _, m in app.log() if "passos para ler" in m]
        check(len(told) == len(files), f"{len(told)} of {len(files)} files told")
        check(ended < took / 4, f"the app took {ended:.2f} s to end where the read takes {took:.2f} s")
        print(f"quit: the whole read ends {took:.2f} s after the start", flush=True)
    subprocess.run(["rm", "-rf", work], check=True)


def never():
    soon = stamp(datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0) + datetime.timedelta(hours=2))
    work = os.path.join("/tmp", f"brimlet-hostile-{os.getpid()}")
    root = calendar_folder(work, {"never.ics": ics("never", "Nunca", "20250101T090000Z",
                                                   "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30"),
                                  "ok.ics": ics("ok", "Reunião comum", soon)})
    ended = quit_while_reading(root, "never")
    with App(brimlet, [], dict(SEEN, calendarFolder=root), logging=[CALENDAR_LOG]) as app:
        app.panel(timeout=BOUND)
        read, line = app.wait_log(r"^agenda: lida", timeout=WAIT)
        check(" 1 nas próximas 24 h" in line, f"the ordinary event is not read: {line}")
        told = [m for _, m in app.log() if m.startswith("agenda: /")]
        check(len(told) == 1 and "never.ics: repetições que tomam tempo demais para ler" in told[0], f"told: {told}")
        check(ended < read, f"the app took {ended:.2f} s to end where the read takes {read:.2f} s")
        print(f"never: the read ends {read:.2f} s after the start, the file left out: {told[0]}", flush=True)
    subprocess.run(["rm", "-rf", work], check=True)


def note():
    # 10.8 MB of text in lines, as a log pasted into the note would be.
    huge = "".join(f"linha {i:07d} de uma nota muito longa, colada de um registro\n" for i in range(180000))
    check(len(huge.encode()) > 10_800_000, "the note is too short")
    with App(brimlet, ["--abrir", "home"], NOTE_PREFERENCES, data_files={"nota.txt": huge}) as app:
        path = os.path.join(app.data, "Brimlet", "nota.txt")
        before = digest(path)
        app.panel()
        opened, _ = app.wait_log(r"^expanded=1$", timeout=WAIT)
        print(f"note: the open island's first frame came {opened - app.first_frame:.2f} s after the app's",
              flush=True)
        slowest = answers_at_once(app, "with a 10.8 MB note on Home", rounds=3)
        run("xdotool", "mousemove", *map(str, NOTE_EDITOR), "click", "1")
        run("xdotool", "type", "--delay", "20", "xyz")
        run("xdotool", "key", "ctrl+End", "BackSpace", "BackSpace")
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 2, WAIT, "an edit's save to be due")
        check(digest(path) == before, "the card wrote the note")
        # A link's text would pass the note's length: the note stays as it is, and the log says why.
        app.launch_again("brimlet://note?text=mais")
        app.wait_log(r"^nota: a nota passaria de", timeout=WAIT)
        check(digest(path) == before, "the link cut the note")
        resident = resident_mib(app)
        app.process.send_signal(signal.SIGTERM)
        check(app.process.wait(timeout=WAIT) == 0, f"the app quit with {app.process.returncode}")
        check(digest(path) == before, "the note changed at the quit")
        print(f"note: slowest pointer crossing {slowest * 1000:.0f} ms; {resident} MiB resident; nota.txt "
              f"unchanged ({len(huge.encode())} bytes)", flush=True)


def link():
    with App(brimlet, [], SEEN, data_files={"nota.txt": ""}) as app:
        path = os.path.join(app.data, "Brimlet", "nota.txt")
        app.panel()
        theirs = 400
        done = threading.Event()

        def other():
            aside = path + ".deles"
            n = 0
            while n < theirs:
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                text += f"deles {n}\n"
                if n % 2 == 0:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                else:
                    with open(aside, "w", encoding="utf-8") as f:
                        f.write(text)
                    os.rename(aside, path)
                n += 1
                time.sleep(0.02)
            done.set()

        writer = threading.Thread(target=other)
        writer.start()
        sent = 0
        while not done.is_set():
            app.launch_again(f"brimlet://note?text=nosso%20{sent}")
            sent += 1
        writer.join()
        with open(path, encoding="utf-8") as f:
            text = f.read()
        lost = [n for n in range(theirs) if f"deles {n}\n" not in text]
        check(not lost, f"the links lost {len(lost)} of the other program's lines: {lost[:10]}")
        app.launch_again("brimlet://note?text=fim")
        wait_for(lambda: open(path, encoding="utf-8").read().endswith("\nfim"), WAIT, "the last link's text")
        ours = sum(1 for n in range(sent) if f"nosso {n}" in text)
        print(f"link: {sent} links beside {theirs} edits of another program: none of its lines lost, {ours} of "
              f"the links' texts in", flush=True)


def config():
    helper = os.path.join(os.path.dirname(brimlet), "brimlet-hook")
    with App(brimlet, [], SEEN) as app:
        app.panel()
        path = os.path.join(app.data, "Brimlet", "config.json")
        wait_for(lambda: os.path.exists(path), WAIT, "config.json written")
        with open(path, "w") as f:
            f.write('{"version": 1, "openTab": "home", "open\\u0054ab": "lastUsed"}')
        result = subprocess.run([helper, "config", "validate"], env=app.env, capture_output=True, text=True,
                                timeout=BOUND)
        check(result.returncode != 0, f"validate passed: {result.stdout}{result.stderr}")
        said = result.stdout + result.stderr
        check('"openTab" aparece mais de uma vez' in said, f"validate said: {said}")
        print(f"config: validate exited {result.returncode}: {said.strip()}", flush=True)


{"calendar": calendar, "quit": quit_reading, "never": never, "note": note, "link": link, "config": config}[case]()
