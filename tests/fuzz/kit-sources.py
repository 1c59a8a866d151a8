#!/usr/bin/env python3
"""Prints, one a line, the sources of the trees that the given harnesses need, so the fuzz build compiles those
and no others: the source of each header a file includes, the sources of that header's own parts (a source with no
header of its own, as HomeGridPlacing.cpp or PairedStores.cpp, belongs to each header of its folder that it
includes), and so on for every source reached."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:SkerrowKit|Skerrow|HookHelper)/[^"]+)"', re.M)


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        return INCLUDE.findall(text.read())


def parts_by_header(root):
    """Each header's part sources: those without a header of their own, under each header of their folder."""
    parts = {}
    for top in ("SkerrowKit", "Skerrow", "HookHelper"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith(".cpp") or name[:-4] + ".h" in files:
                    continue
                source = os.path.relpath(os.path.join(folder, name), root)
                for header in includes(root, source):
                    if os.path.dirname(header) == os.path.dirname(source):
                        parts.setdefault(header, []).append(source)
    return parts


def needed(root, harnesses):
    parts = parts_by_header(root)
    seen, sources, todo = set(), set(), list(harnesses)
    while todo:
        path = todo.pop()
        for header in includes(root, path):
            if header in seen:
                continue
            seen.add(header)
            todo.append(header)
            own = header[:-2] + ".cpp"
            for source in ([own] if os.path.exists(os.path.join(root, own)) else []) + parts.get(header, []):
                if source not in sources:
                    sources.add(source)
                    todo.append(source)
    return sorted(sources)


def main():
    root = sys.argv[1]
    for source in needed(root, [os.path.relpath(path, root) for path in sys.argv[2:]]):
        print(source)


if __name__ == "__main__":
    main()
