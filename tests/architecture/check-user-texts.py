#!/usr/bin/env python3
"""Fails on a text of the app that names a place, device or key of another desktop ("notch", "entalhe", "barra de
menus", "Ajustes do Sistema", "AirDrop", "⌘", …): on this one such a text is false. A text is what `L(...)`, `qsTr(...)`
or `translated(...)` is given, and every other literal of the C++ and QML sources with a space in it, comments
and includes aside, since tables of labels reach `L(...)` as variables; single words elsewhere are names of
symbols, keys and files, unless they hold a modifier glyph. The files installed for the desktop count line by
line. A text the user never sees (a device name matched against) is allowed by its exact text in ALLOWED. The
app's own settings window is "Preferências" in every text: a capital "Configurações" names it otherwise (the
desktop's are "configurações do sistema").
    check-user-texts.py <source root>          scan the tree
    check-user-texts.py --self-test            the scanner itself, on small samples"""
import os
import re
import sys

WORDS = re.compile(
    r"\bnotch|\bentalhe|barra de menus|\bDock\b|Acesso Total ao Disco|Ajustes do Sistema|Ajustes >|Preferências do Sistema"
    r"|Itens de Início|trackpad|Force Touch|Apple Music|\b(?:o|do|no|ao) Music\b|AirPods|AirDrop|Automação do"
    r"|\bFinder\b|\bMac\b|macOS|Keychain|Spotlight|Launchpad|\bSiri\b|iCloud|Central de Controle"
    r"|Central de Notificações|Touch ID|Magic Mouse|Mission Control|homebrew|[⌘⌥⌃]",
    re.IGNORECASE)

# Another name of the app's settings window.
WINDOW_NAME = re.compile(r"\bConfigurações\b")

# Exact texts that are never shown, each with why.
ALLOWED = {
    "airpods max": "a product name the Bluetooth rules match a device's own name against",
    "airpods pro": "a product name the Bluetooth rules match a device's own name against",
}

SOURCE_TREES = ("Skerrow", "SkerrowKit", "HookHelper")
DATA_TREE = "data"
# A string literal, or a comment or an include, which is skipped; a character literal keeps a quote in it from
# opening one.
TOKEN = re.compile(r"//[^\n]*|/\*.*?\*/|#\s*include[^\n]*|'(?:[^'\\\n]|\\.)*'|\"((?:[^\"\\\n]|\\.)*)\"", re.S)
# The other system's modifier glyphs, shown in whatever literal holds them.
KEY_GLYPHS = re.compile(r"[⌘⌥⌃]")
# What a literal given to the texts' functions follows.
TEXT_CALL = re.compile(r"\b(?:L|qsTr|translated)\(\s*$")


def literals(text):
    """The texts of a C++ or QML source and their lines, comments left out."""
    for match in TOKEN.finditer(text):
        literal = match.group(1)
        if literal is None:
            continue
        if " " in literal or KEY_GLYPHS.search(literal) or TEXT_CALL.search(text, max(0, match.start() - 40), match.start()):
            yield text.count("\n", 0, match.start()) + 1, literal


def findings(path, text, kind):
    """Each forbidden word in the file's texts, as "path:line: word in «text»"."""
    out = []
    if kind == "data":
        pieces = ((number, line) for number, line in enumerate(text.splitlines(), 1))
    else:
        pieces = literals(text)
    for number, piece in pieces:
        if piece in ALLOWED:
            continue
        found = WORDS.search(piece) or WINDOW_NAME.search(piece)
        if found:
            out.append(f"{path}:{number}: \"{found.group(0)}\" in «{piece}»")
    return out


def scan(root):
    out = []
    for tree in SOURCE_TREES + (DATA_TREE,):
        for folder, _, files in os.walk(os.path.join(root, tree)):
            for name in sorted(files):
                path = os.path.join(folder, name)
                if tree == DATA_TREE:
                    kind = "data" if name.endswith((".desktop", ".xml", ".1", ".in")) else None
                else:
                    kind = "source" if name.endswith((".cpp", ".h", ".qml", ".js")) else None
                if kind:
                    with open(path, encoding="utf-8") as f:
                        out += findings(os.path.relpath(path, root), f.read(), kind)
    return out


def self_test():
    cases = [
        ('L("A ilha abre quando o cursor chega ao notch.")', 1),
        ('title: qsTr("Borda do entalhe")', 1),
        ('title: qsTr("Ícone na barra de menus")', 1),
        ('{"bluetooth", "Avisos de AirPods e fones"},', 1),
        ('return "Libere em Ajustes do Sistema > Privacidade."; // notch', 1),
        ('L("Abra o Music e toque de novo")', 1),
        ('hint: "⌘Q"', 1),
        ('// The notch of a Mac, in a comment.\nL("No topo da tela")', 0),
        ('/* AirDrop\n is not here */ x = "Bandeja"', 0),
        ('value.contains("notch"); "airpods pro"; {"siri", "Siri"}', 0),
        ('#include "SkerrowKit/Island/NotchGeometry.h"', 0),
        ('L("AirDrop")', 1),
        ('L("Abrir Configurações")', 1),
        ('L("Libere nas configurações do sistema.")', 0),
        ("c == '\"' ? \"Dockerfile\" : \"Música\"", 0),
    ]
    failed = 0
    for source, expected in cases:
        got = len(findings("sample", source, "source"))
        if got != expected:
            print(f"self-test: {got} findings, wanted {expected}, in: {source}")
            failed += 1
    return failed


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 1 if self_test() else 0
    problems = scan(sys.argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} text(s) name a place, device or key this desktop does not have: reword them.")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
