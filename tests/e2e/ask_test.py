#!/usr/bin/env python3
"""The ask panel of the real brimlet on a private X server, where no on-device model runs:
    ask_test.py <brimlet> <locale> <screenshots>

The panel opens from the strip's assistant button as the calculator; calculations and conversions are answered
while they are typed, with the Brazilian separators under any C locale the process runs in; "Copiar" puts the
ungrouped answer on the clipboard, which xclip reads; a division by zero shows its text; Return on a sentence
sends nothing. The Home day summary card then shows the day as written without a model."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, run, settled, wait_for  # noqa: E402

brimlet, locale, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0", "season.choice": "off"}
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
# The open island spans x 570 to 1350; on Tray the strip's right cluster is pin, assistant and preferences.
ROW = 14
ASSISTANT = (570 + 780 - 16 - 14 - 40, ROW)
# The panel sits at the content's top right: its question field and its "Copiar" chip.
PANEL = (954, 40, 396, 300)
FIELD = (1100, int(os.environ.get("ASK_FIELD_Y", "108")))
COPY = (int(os.environ.get("ASK_COPY_X", "1212")), int(os.environ.get("ASK_COPY_Y", "258")))


def shot(name):
    run("import", "-window", "root", os.path.join(shots, f"{locale}-{name}.png"))


def click(point):
    run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")


def typed(app, text):
    """Types the question and waits for the panel to have read all of it and drawn what it says."""
    mark = app.clock()
    run("xdotool", "key", "ctrl+a", "BackSpace")
    run("xdotool", "type", "--delay", "20", text)
    app.wait_log(rf"^ask question={len(text)} characters ", timeout=WAIT, after=mark)
    settled(PANEL)


def pasted():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=BOUND)
    return result.stdout.decode() if result.returncode == 0 else None


os.environ["LC_ALL"] = locale
with App(brimlet, ["--abrir", "tray"], preferences=SEEN, logging=["com.vardel.brimlet.askisland.debug=true"]) as app:
    app.panel()
    # The locale is the app's; the X tools type and read UTF-8.
    os.environ["LC_ALL"] = "C.UTF-8"
    app.wait_log(r"^contentVisible=1$", timeout=WAIT)
    run("xdotool", "mousemove", "960", "10")
    app.wait_log(r"^hover in$", timeout=WAIT)
    click(ASSISTANT)
    app.wait_log(r"^askOpen=1$", timeout=WAIT)
    settled(PANEL)
    shot("calculator")

    click(FIELD)
    for question, answer, name in [("12*(3+4)", "84", "calculation"), ("1234,5*2", "2469", "grouped"),
                                   ("10 km em mi", "6,2137 mi", "conversion"), ("2^10", "1024", "power"),
                                   ("100 f em c", None, "temperature"), ("15% * 80", "12", "percent")]:
        typed(app, question)
        shot(name)
        if answer is None:
            continue
        click(COPY)
        wait_for(lambda: pasted() == answer, WAIT, f"{answer!r} copied for {question!r} (is {pasted()!r})")
        click(FIELD)

    typed(app, "1/0")
    shot("division-by-zero")
    typed(app, "qual a capital da Italia?")
    # Return on a sentence sends nothing: the picture shows what stands after it.
    run("xdotool", "key", "Return")
    time.sleep(0.5)
    settled(PANEL)
    shot("sentence")
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
    check(not warnings, "the panel's views warn: " + "; ".join(warnings[:3]))

# Without a model the Home day summary card writes the day itself, without the sparkle.
os.environ["LC_ALL"] = locale
day = dict(SEEN, homeWidgets="daySummary,agents", homeCustomized=True)
with App(brimlet, ["--abrir", "home"], preferences=day) as app:
    app.panel()
    os.environ["LC_ALL"] = "C.UTF-8"
    app.wait_log(r"^contentVisible=1$", timeout=WAIT)
    time.sleep(1)
    settled((570, 0, 780, 348))
    shot("day-summary")
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
    check(not warnings, "the Home views warn: " + "; ".join(warnings[:3]))
