#!/usr/bin/env python3
"""Fails on an include that the table of include directions does not allow, naming the file, the line and the
two areas; also on a file or an included header in an area the table has no row for."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:SkerrowKit|Skerrow|HookHelper)/[^"]+)"')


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


def check(root, table):
    rows = read_table(table)
    may = allowed(rows)
    faults = []
    for top in ("SkerrowKit", "Skerrow", "HookHelper"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root)
                source = area_of(path, rows)
                if source is None:
                    faults.append(f"{path}: no row for its area in the table")
                    continue
                area, row = source
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        header = match.group(1)
                        target = area_of(header, rows)
                        if target is None:
                            faults.append(f"{path}:{number}: {header} is in an area with no row in the table")
                        elif target[0] != area and not any(covers(t, target[0]) for t in may[row]):
                            faults.append(f"{path}:{number}: {area} may not include {target[0]} ({header})")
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
