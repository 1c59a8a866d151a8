#!/usr/bin/env python3
"""Fails on an include that the table of include directions does not allow, naming the file, the line and the
two areas; also on a file or an included header in an area the table has no row for. A QML file's
`import Skerrow.<Module>` and a view loaded by its `qrc:/qt-project.org/imports/Skerrow/...` address count as
includes of the area whose CMakeLists.txt declares that module."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:SkerrowKit|Skerrow|HookHelper)/[^"]+)"')
QML_IMPORT = re.compile(r'^\s*import\s+(Skerrow(?:\.\w+)*)\b')
QML_ADDRESS = re.compile(r'qrc:/qt-project\.org/imports/(Skerrow(?:/\w+)*)/')
MODULE_URI = re.compile(r'qt_add_qml_module\s*\(\s*\S+\s+URI\s+(\S+)', re.S)


def read_table(path):
    rows = []
    for line in open(path, encoding="utf-8"):
        words = line.split("#", 1)[0].split()
        if words:
            rows.append((words[0], words[1:]))
    return rows


def area_of(path, rows):
    """The row's area for a path: each folder of a starred row is an area of its own; the longest name wins."""
    best = None
    for name, _ in rows:
        if name.endswith("/*"):
            parent = name[:-1]
            if path.startswith(parent) and "/" in path[len(parent):]:
                area = parent + path[len(parent):].split("/", 1)[0]
            else:
                continue
        elif path.startswith(name + "/"):
            area = name
        else:
            continue
        if best is None or len(area) > len(best[0]):
            best = (area, name)
    return best


def allowed(rows):
    return {name: targets for name, targets in rows}


def covers(target, area):
    return area == target or area.startswith(target + "/")


def qml_modules(root):
    """Each QML module's URI and the folder whose CMakeLists.txt declares it."""
    modules = {}
    for folder, _, files in os.walk(os.path.join(root, "Skerrow")):
        if "CMakeLists.txt" in files:
            with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as text:
                for uri in MODULE_URI.findall(text.read()):
                    modules[uri] = os.path.relpath(folder, root)
    return modules


def uses(line, modules):
    """What a line of a QML file or a source names: a header, or the folder of a QML module it imports or loads
    (None for a module no CMakeLists.txt declares)."""
    match = INCLUDE.match(line)
    if match:
        return match.group(1), match.group(1)
    match = QML_IMPORT.match(line)
    if match:
        return match.group(1), modules.get(match.group(1))
    match = QML_ADDRESS.search(line)
    if match:
        # The longest module whose resource folder holds the address.
        parts = match.group(1).split("/")
        for end in range(len(parts), 0, -1):
            uri = ".".join(parts[:end])
            if uri in modules:
                return uri, modules[uri]
        return match.group(1), None
    return None


def check(root, table):
    rows = read_table(table)
    may = allowed(rows)
    modules = qml_modules(root)
    faults = []
    for top in ("SkerrowKit", "Skerrow", "HookHelper"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp", ".qml")):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root)
                source = area_of(path, rows)
                if source is None:
                    faults.append(f"{path}: no row for its area in the table")
                    continue
                area, row = source
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        used = uses(line, modules)
                        if not used:
                            continue
                        name, place = used
                        if place is None:
                            faults.append(f"{path}:{number}: no CMakeLists.txt declares the QML module {name}")
                            continue
                        target = area_of(place + ("" if place.endswith((".h", ".cpp")) else "/"), rows)
                        if target is None:
                            faults.append(f"{path}:{number}: {name} is in an area with no row in the table")
                        elif target[0] != area and not any(covers(t, target[0]) for t in may[row]):
                            faults.append(f"{path}:{number}: {area} may not include {target[0]} ({name})")
    return faults


def main():
    root, table = sys.argv[1], sys.argv[2]
    faults = check(root, table)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("include directions ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
