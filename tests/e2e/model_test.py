#!/usr/bin/env python3
"""The assistant of the real brimlet over a stub model server on this machine, both dialects, no weights:
    model_test.py <brimlet> <stub> <screenshots> <case>

text      "Encurtar" on the quick-note card streams the stub's text and "Substituir" writes it into nota.txt.
remote    the same through an address off this computer the user agreed to.
absent    a server set but not running, then one without the chosen model: the note card's actions say why
          they are off, and nothing is asked of the model.
ask       the ask panel shows the answer while it streams, then whole; "Copiar" copies it.
approval  a permission request's card explains the command in the stub's words.
day       the day summary card shows the stub's summary of the day's sessions.
summary   a session that ran a command and stopped gets the stub's one-line summary in the Agentes tab.
settings  the General page's "Testar" names the server and its models, the picker lists them.
dictation the Sessions tab's microphone records a private sound server's microphone, which hears espeak-ng; the
          stub, as a speech server, gets the recording and its partial and final transcripts go into the field.

Each case screenshots what it drew, to be looked at. No text the user or an agent wrote appears in the app's log,
and none is left in a file of its home but the note the user kept."""

import json
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, BOUND, Screenshot, check, run, settled, shown_by, wait_for  # noqa: E402

brimlet, stub_binary, shots, case = sys.argv[1:5]
os.makedirs(shots, exist_ok=True)
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0", "season.choice": "off"}
# What the server answered, and where the assistant's work stands: the waits of these cases.
MODEL_LOGS = ["com.vardel.brimlet.modelserver.debug=true", "com.vardel.brimlet.textassist.debug=true",
              "com.vardel.brimlet.askisland.debug=true"]
HOOK_EVENTS = os.path.join(os.path.dirname(__file__), "..", "fixtures", "claude-code", "events")
# The open island's panel on a large island at 1920 wide.
ISLAND = (460, 0, 1000, 420)


class Stub:
    """The stub server as its own process: the port it listens on and every request it served, in order."""

    def __init__(self, *arguments):
        self.process = subprocess.Popen([stub_binary, *arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        first = self.process.stdout.readline().split()
        check(len(first) == 2 and first[0] == "port", f"the stub did not start: {first}")
        self.port = int(first[1])
        self.address = f"http://127.0.0.1:{self.port}"
        self.lines = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            with self.lock:
                self.lines.append(line.strip())

    def served(self):
        with self.lock:
            return list(self.lines)

    def wait_served(self, text):
        return wait_for(lambda: next((l for l in self.served() if text in l), None), WAIT, f"the stub to serve {text}")

    def release(self):
        self.process.stdin.write("release\n")
        self.process.stdin.flush()

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=BOUND)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def shot(name):
    run("import", "-window", "root", os.path.join(shots, f"{case}-{name}.png"))


def click(x, y):
    run("xdotool", "mousemove", str(x), str(y), "click", "1")


def pasted():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=BOUND)
    return result.stdout.decode() if result.returncode == 0 else None


def hook_event(app, name, fixture):
    """One captured event through the real helper, as the agent sends it."""
    with open(os.path.join(HOOK_EVENTS, name, fixture), "rb") as f:
        payload = f.read()
    helper = os.path.join(os.path.dirname(brimlet), "brimlet-hook")
    process = subprocess.Popen([helper], env=app.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    process.stdin.write(payload)
    process.stdin.close()
    check(process.wait(timeout=BOUND) == 0, f"the helper failed on {fixture}")


def unwritten(app, texts, kept=()):
    """Neither the app's log nor any file of its home (but `kept`, by name) holds one of `texts`."""
    log = "\n".join(app.lines)
    for text in texts:
        check(text not in log, f"the log holds {text!r}")
    for folder, _, names in os.walk(app.home):
        for name in names:
            path = os.path.join(folder, name)
            if name in kept or not os.path.isfile(path) or os.path.islink(path):
                continue
            try:
                with open(path, "rb") as f:
                    content = f.read()
            except OSError:
                continue
            for text in texts:
                check(text.encode() not in content, f"{path} holds {text!r}")


def quiet_views(app):
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
    check(not warnings, "the views warn: " + "; ".join(warnings[:3]))


def home(stub, extra=None, data_files=None, address=None):
    grid = {"items": [{"widget": "daySummary", "w": 2, "h": 1, "col": 0, "row": 0},
                      {"widget": "notes", "w": 2, "h": 2, "col": 2, "row": 0},
                      {"widget": "agents", "w": 2, "h": 1, "col": 0, "row": 1}]}
    preferences = dict(SEEN, homeWidgets="daySummary,notes,agents", homeCustomized=True, homeGrid=json.dumps(grid),
                       islandSize="large", assistantServer=address or stub.address, **(extra or {}))
    app = App(brimlet, ["--abrir", "home"], preferences, logging=["com.vardel.brimlet.home.debug=true", *MODEL_LOGS],
              data_files=data_files)
    app.panel()
    app.wait_log(r"^expanded=1$", timeout=WAIT)
    return app


NOTE = "Uma nota longa o bastante para encurtar, escrita por quem usa o computador e mais ninguém."
SHORTER = "Uma nota curta, escrita pelo servidor local."
# On the large island's quick-note card: its sparkle, the first action of its menu, and the result's chips.
SPARKLE = (1411, 90)
SHORTEN = (807, 116)
REPLACE = (912, 235)
RESULT = (736, 70, 700, 200)


def text(remote=False):
    with Stub("--dialect", "openai", "--model", "qwen2.5:0.5b", "--answer", SHORTER) as stub, \
            home(stub, data_files={"nota.txt": NOTE}, extra={"assistantRemoteServer": True} if remote else None,
                 address=f"http://0.0.0.0:{stub.port}" if remote else None) as app:
        app.wait_log(r"^probe assistantServer=listed$", timeout=WAIT)
        settled(ISLAND)
        shown_by(lambda: click(*SPARKLE), ISLAND)
        shot("menu")
        mark = app.clock()
        click(*SHORTEN)
        app.wait_log(r"^text assist result$", timeout=WAIT, after=mark)
        settled(RESULT)
        shot("result")
        click(*REPLACE)
        note = os.path.join(app.data, "Brimlet", "nota.txt")
        wait_for(lambda: open(note).read() == SHORTER, WAIT, f"the note replaced (is {open(note).read()!r})")
        time.sleep(0.5)
        settled(ISLAND)
        shot("replaced")
        quiet_views(app)
        unwritten(app, [NOTE, SHORTER], kept={"nota.txt"})


def absent():
    with Stub("--dialect", "ollama") as stub:
        gone = stub.address
    with home(None, data_files={"nota.txt": NOTE}, address=gone) as app:
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 2, WAIT, "the server asked")
        settled(ISLAND)
        click(*SPARKLE)
        time.sleep(0.5)
        settled(ISLAND)
        shot("off")
        quiet_views(app)
    with Stub("--dialect", "ollama", "--model", "llama3.2") as stub, \
            home(stub, data_files={"nota.txt": NOTE}, extra={"assistantModel": "qwen2.5:0.5b"}) as app:
        app.wait_log(r"^probe assistantServer=listed$", timeout=WAIT)
        settled(ISLAND)
        click(*SPARKLE)
        time.sleep(0.5)
        settled(ISLAND)
        shot("not-ready")
        check(not any("/api/chat" in line for line in stub.served()), "the model was asked")
        quiet_views(app)


QUESTION = "qual a capital da Italia?"
ANSWER = "A capital da Itália é Roma, às margens do rio Tibre."
# The open island spans x 570 to 1350 at its default size; on Tray the strip's right cluster is pin, assistant and
# preferences; the panel's question field and its "Copiar" chip.
ASSISTANT = (570 + 780 - 16 - 14 - 40, 14)
PANEL = (954, 40, 396, 300)
FIELD = (1100, 108)
COPY = (1212, 258)


def ask():
    with Stub("--dialect", "ollama", "--model", "llama3.2", "--answer", ANSWER, "--hold", "4") as stub:
        preferences = dict(SEEN, assistantServer=stub.address, assistantModel="llama3.2")
        with App(brimlet, ["--abrir", "tray"], preferences, logging=MODEL_LOGS) as app:
            app.panel()
            app.wait_log(r"^contentVisible=1$", timeout=WAIT)
            stub.wait_served("/api/tags")
            run("xdotool", "mousemove", "960", "10")
            app.wait_log(r"^hover in$", timeout=WAIT)
            click(*ASSISTANT)
            app.wait_log(r"^askOpen=1$", timeout=WAIT)
            settled(PANEL)
            shot("panel")
            click(*FIELD)
            run("xdotool", "type", "--delay", "20", QUESTION)
            mark = app.clock()
            run("xdotool", "key", "Return")
            app.wait_log(r"^ask phase=streaming$", timeout=WAIT, after=mark)
            settled(PANEL)
            shot("streaming")
            stub.release()
            app.wait_log(r"^ask phase=answer$", timeout=WAIT, after=mark)
            settled(PANEL)
            shot("answer")
            click(*COPY)
            wait_for(lambda: pasted() == ANSWER, WAIT, f"the answer copied (is {pasted()!r})")
            quiet_views(app)
            unwritten(app, [QUESTION, ANSWER])


EXPLANATION = "Lista os arquivos da pasta, com os ocultos; nada muda."


def approval():
    with Stub("--dialect", "openai", "--answer", EXPLANATION) as stub, home(stub) as app:
        stub.wait_served("/v1/models")
        request = app.ask("p_ask_empty.Bash.json")
        app.wait_log(r"^nowShowing=approval$", timeout=WAIT)
        stub.wait_served("/v1/chat/completions")
        time.sleep(1)
        settled(ISLAND)
        shot("explained")
        request.kill()
        request.wait(timeout=BOUND)
        quiet_views(app)
        unwritten(app, [EXPLANATION])


DAY = "Um dia calmo, segundo o servidor local. Nada vence hoje."


def day():
    with Stub("--dialect", "ollama", "--answer", "Lista os arquivos.", "--answer-for", f"resume o dia={DAY}") as stub, \
            home(stub) as app:
        stub.wait_served("/api/tags")
        hook_event(app, "UserPromptSubmit", "p_list.json")
        stub.wait_served("resume o dia")
        time.sleep(1)
        settled(ISLAND)
        shot("summary")
        quiet_views(app)
        unwritten(app, [DAY])
        check("list the files" not in "\n".join(app.lines), "the log holds the agent's prompt")


SUMMARY = "Listou os arquivos da pasta com o servidor local."
# The row's second line past where "Pronto" ends, on the large island at 1920 wide: the summary's words reach it.
SUMMARY_LINE = (760, 126, 200, 11)


def drawn(region):
    """Some text lighter than the card is drawn in the region."""
    picture = Screenshot()
    left, top, width, height = region
    return any(max(picture.rgb(x, y)) > 120 for y in range(top, top + height) for x in range(left, left + width, 2))


def summary():
    with Stub("--dialect", "ollama", "--answer", "Lista os arquivos.",
              "--answer-for", f"em UMA linha curta={SUMMARY}") as stub, \
            App(brimlet, ["--abrir", "sessions"], dict(SEEN, assistantServer=stub.address)) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=WAIT)
        stub.wait_served("/api/tags")
        for name, fixture in (("SessionStart", "p_list.startup.json"), ("UserPromptSubmit", "p_list.json"),
                              ("PostToolUse", "p_list.Bash.json"), ("Stop", "p_list.json")):
            hook_event(app, name, fixture)
        stub.wait_served("em UMA linha curta")
        # Drawn once it is made, well before the tab's 30 s redraw of the ages.
        wait_for(lambda: drawn(SUMMARY_LINE), BOUND, "the summary in the session's row")
        settled(ISLAND)
        shot("row")
        quiet_views(app)
        unwritten(app, [SUMMARY])
        check("list the files" not in "\n".join(app.lines), "the log holds the agent's prompt")


# The window's points on the General page scrolled to its model group: "Testar", and the model picker below the
# test's report.
TEST = (694, 411)
PICKER = (626, 504)


def settings():
    from settings_window_test import click as window_click, open_preferences, preferences, rest  # noqa: E402
    with Stub("--dialect", "ollama", "--model", "llama3.2", "--model", "qwen2.5:0.5b") as stub, \
            App(brimlet, preferences=dict(SEEN, assistantServer=stub.address),
                logging=["com.vardel.brimlet.settings.debug=true", *MODEL_LOGS]) as app:
        origin = open_preferences(app)
        wait_for(lambda: max(Screenshot().rgb(origin[0] + 380, origin[1] + 300)) < 100, WAIT, "the window drawn")
        rest(origin)
        # Four steps of the wheel bring the page's model group into view.
        for _ in range(4):
            run("xdotool", "mousemove", str(origin[0] + 500), str(origin[1] + 300), "click", "5")
            rest(origin)
        shot("group")
        mark = app.clock()
        window_click(origin, *TEST)
        app.wait_log(r"^probe assistantServer=listed$", timeout=WAIT, after=mark)
        rest(origin)
        shot("tested")
        shown_by(lambda: window_click(origin, *PICKER), (origin[0], origin[1] + 40, 760, 480))
        shot("models")
        # Automático, then the server's two models in its order.
        run("xdotool", "key", "Down", "Down", "Return")
        wait_for(lambda: preferences(app).get("assistantModel") == "qwen2.5:0.5b", WAIT,
                 f"the model stored (have {preferences(app)})")
        rest(origin)
        shot("chosen")
        quiet_views(app)


SPEECH = "olá, este é um teste de ditado"
# The open island of normal size: its page, and the message field's microphone button, right of its text.
PAGE = (586, 38, 748, 246)
MIC = (1156, 266)


def dictation():
    from private_pulse import PrivatePulse  # noqa: E402
    from sessions_tab_test import coloured, drawn as lit  # noqa: E402
    with PrivatePulse() as pulse, Stub("--dialect", "openai", "--model", "llama3.2", "--model", "whisper-1",
                                       "--transcribe", "olá", "--transcribe", SPEECH) as stub:
        pulse.voice_microphone()
        with App(brimlet, ["--abrir", "sessions"], dict(SEEN, speechServer=stub.address),
                 prepare=lambda home: pulse.env()) as app:
            app.panel(timeout=BOUND)
            app.wait_log(r"^expanded=1$", timeout=WAIT)
            hook_event(app, "SessionStart", "p_list.startup.json")
            app.wait_log(r"^sessions page=connectStrip rows=1$", timeout=WAIT)
            x, y, w, h = PAGE
            # The strip's button connects the hooks; the list then shows the message field.
            click(*coloured(x + w // 2, x + w, y, y + 60))
            app.wait_log(r"^sessions page=list rows=1$", timeout=WAIT)
            lit(x + 30, y + h - 17)
            settled(ISLAND)
            shot("field")
            click(*MIC)
            app.wait_log(r"^dictation listening=1$", timeout=WAIT)
            speaker = pulse.say(SPEECH)
            stub.wait_served("/v1/audio/transcriptions")
            app.wait_log(r"^dictation text=3 characters$", timeout=WAIT)
            shot("dictating")
            check(speaker.wait(timeout=WAIT) == 0, "espeak-ng's speech did not play")
            click(*MIC)
            app.wait_log(rf"^dictation text={len(SPEECH)} characters$", timeout=WAIT)
            app.wait_log(r"^dictation listening=0$", timeout=WAIT)
            settled(ISLAND)
            shot("dictated")
            # "Copiar e ir" copies what the field holds now.
            click(x + 60, y + h - 17)
            run("xdotool", "key", "Return")
            wait_for(lambda: pasted() == SPEECH, WAIT, "the dictated text on the clipboard")
            sent = [line.split() for line in stub.served() if "/v1/audio/transcriptions" in line]
            check(len(sent) >= 2, f"a partial and the final: {sent}")
            seconds, loudness = float(sent[-1][2]), float(sent[-1][3])
            check(seconds >= 2.0 and loudness > 0.01, f"the final recording holds the speech: {sent[-1]}")
            quiet_views(app)
            unwritten(app, [SPEECH])


def remote():
    """The same action over a server the user let the texts go to, which this machine stands in for: Linux takes
    0.0.0.0 to itself. The result then never says it was written here."""
    text(remote=True)


CASES = {"text": text, "remote": remote, "absent": absent, "ask": ask, "approval": approval, "day": day,
         "summary": summary, "settings": settings, "dictation": dictation}
os.environ["LC_ALL"] = "C.UTF-8"
CASES[case]()
