"""The notes cards of the real brimlet on a private X server: the board card over notes.json (its to-do list from
the file) and the quick-note card over nota.txt with the offer for its dated line, and neither file written while
nobody edits.
    notes_test.py <brimlet> <case>"""

import json
import os
import sys

from harness import App, check, run, wait_for

brimlet, case = sys.argv[1:3]

BOARD = {"mode": "todos", "note": "ideia", "version": 1, "todos": [
    {"done": True, "id": "0F8E3C2A-1B4D-4E5F-9A6B-7C8D9E0F1A2B", "text": "comprar pão"},
    {"done": False, "id": "1F8E3C2A-1B4D-4E5F-9A6B-7C8D9E0F1A2B", "text": "ligar pro banco"},
]}
NOTE = "lista da semana\nreunião amanhã às 15h"
GRID = {"items": [{"widget": "board", "w": 2, "h": 2, "col": 0, "row": 0},
                  {"widget": "notes", "w": 2, "h": 2, "col": 2, "row": 0}]}
PREFERENCES = {"firstOpenStatus": "dismissed", "homeWidgets": "board,notes", "homeCustomized": True,
               "homeGrid": json.dumps(GRID), "islandSize": "large"}


def shot(name):
    if os.environ.get("SHOT"):
        run("import", "-window", "root", os.path.join(os.environ["SHOT"], name + ".png"))


def cards():
    files = {"notes.json": json.dumps(BOARD), "nota.txt": NOTE}
    with App(brimlet, ["--abrir", "home"], PREFERENCES, logging=["com.vardel.brimlet.home.debug=true"],
             data_files=files) as app:
        app.panel(timeout=60)
        app.wait_log(r"^expanded=1$", timeout=30)
        app.wait_log(r"^cards=.*board", timeout=30)
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 4, 30, "the views to settle")
        shot("notes-cards")
        folder = os.path.join(app.data, "Brimlet")
        # Shown, read and not edited: nothing is written.
        check(json.load(open(os.path.join(folder, "notes.json"))) == BOARD, "the board was rewritten without an edit")
        check(open(os.path.join(folder, "nota.txt")).read() == NOTE, "the note was rewritten without an edit")
        check(not os.path.exists(os.path.join(folder, "notes.json.bak")), "a backup was made without a save: " + open(os.path.join(folder, "notes.json")).read())


{"cards": cards}[case]()
