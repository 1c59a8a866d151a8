#!/usr/bin/env python3
"""Installs the build into a staging root, as a package would, and checks what a user's desktop reads there: the
two programs (their --help and --version, with no display; the app naming Qt's libraries first and never
libexiv2, which only the module it opens at first use loads), the menu entry, the icons, the AppStream metadata,
the manual pages and the documents; that the package depends on every Qt QML module the views import; and that
lintian finds no error or warning in the package made from the build.
check-staging.py <cmake> <build dir> <installed prefix> <source dir> <the build's metadata module>."""

import configparser
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

APP_ID = "com.vardel.brimlet"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(*args, timeout=60, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout, **kwargs)


def main():
    cmake, build, prefix, source, built_module = sys.argv[1:6]
    stage = tempfile.mkdtemp(prefix="brimlet-stage-", dir="/tmp")
    try:
        installed = run(cmake, "--install", build, env={**os.environ, "DESTDIR": stage})
        if not check(installed.returncode == 0, f"cmake --install failed: {installed.stderr}"):
            return
        root = stage + prefix
        # The app finds its module from its own folder by the path the build tree keeps.
        module = os.path.relpath(os.path.join(root, "bin", os.path.relpath(built_module, os.path.join(build, "bin"))),
                                 root)
        expected = {
            module,
            "bin/brimlet", "bin/brimlet-hook",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            f"share/icons/hicolor/symbolic/apps/{APP_ID}-symbolic.svg",
            f"share/icons/hicolor/symbolic/apps/{APP_ID}-status-symbolic.svg",
            "share/man/man1/brimlet.1.gz", "share/man/man1/brimlet-hook.1.gz",
            "share/doc/brimlet/README.md", "share/doc/brimlet/PRIVACY.md",
            "share/doc/brimlet/copyright", "share/doc/brimlet/changelog.gz",
            "share/lintian/overrides/brimlet",
        }
        found = set()
        for folder, _, files in os.walk(stage):
            for name in files:
                path = os.path.join(folder, name)
                check(path.startswith(root + "/"), f"installed outside the prefix: {path[len(stage):]}")
                found.add(path[len(root) + 1:])
        check(found == expected, f"installed files differ: missing {sorted(expected - found)}, "
                                 f"unexpected {sorted(found - expected)}")
        options = programs(root)
        metadata_module(root, module)
        entry(root)
        icons(root)
        metainfo(root)
        manuals(root, options)
        documents(root, source, options)
        qml_packages(build, source)
        loaded_library_packages(build, source)
        changelog(root)
        lint(cmake, build)
    finally:
        shutil.rmtree(stage, ignore_errors=True)


def programs(root):
    """Both programs answer --help and --version without a display; returns the options the app's help lists."""
    quiet = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    quiet["QT_QPA_PLATFORM"] = "xcb"
    options = set()
    for program in ("brimlet", "brimlet-hook"):
        path = os.path.join(root, "bin", program)
        if not check(os.access(path, os.X_OK), f"{program} is not an executable"):
            continue
        usage = run(path, "--help", env=quiet)
        check(usage.returncode == 0 and usage.stdout.startswith(f"uso: {program} ") and not usage.stderr,
              f"{program} --help: {usage.returncode} {usage.stdout[:80]!r} {usage.stderr[:200]!r}")
        version = run(path, "--version", env=quiet)
        check(re.fullmatch(rf"{program} \d+\.\d+\.\d+\n", version.stdout) is not None and version.returncode == 0,
              f"{program} --version: {version.returncode} {version.stdout!r}")
        if program == "brimlet":
            check_qt_named_first(path)
            options = set(re.findall(r"^  (--[a-z-]+)", usage.stdout, re.MULTILINE)) - {"--help", "--version"}
            check(len(options) >= 6, f"the app's help lists only {sorted(options)}")
    return options


def check_qt_named_first(path):
    """The loader searches the libraries in the order the program names them: Qt's, where most symbols are, first."""
    # A sanitizer's runtime has to come before everything else.
    names = [name for name in needed(path) if not re.match(r"lib[a-z]*san\.so", name)]
    first = ["libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Qml.so.6", "libQt6Quick.so.6"]
    check(names[:4] == first, f"brimlet names {names[:6]} first, not {first}")


def needed(path):
    """The libraries a binary names in its dynamic section, in order."""
    dynamic = run("readelf", "--dynamic", path)
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", dynamic.stdout)


def metadata_module(root, module):
    """libexiv2 is loaded by the metadata module, which the app opens at first use, and by nothing the app links:
    linked, it costs every start its loading and symbol bindings."""
    app = run("ldd", os.path.join(root, "bin", "brimlet"))
    check(app.returncode == 0 and "libexiv2" not in app.stdout, f"brimlet loads libexiv2 at start: {app.stdout}")
    path = os.path.join(root, module)
    check(any(name.startswith("libexiv2.so") for name in needed(path)), f"{module} does not link libexiv2")
    resolved = run("ldd", path)
    check(resolved.returncode == 0 and "not found" not in resolved.stdout, f"{module}: {resolved.stdout}")


def entry(root):
    """The menu entry validates, shows in menus, starts the installed program and handles brimlet: links."""
    path = os.path.join(root, "share", "applications", f"{APP_ID}.desktop")
    validated = run("desktop-file-validate", path)
    check(validated.returncode == 0 and not validated.stdout and not validated.stderr,
          f"desktop-file-validate: {validated.stdout}{validated.stderr}")
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    desktop = parser["Desktop Entry"]
    check(desktop.get("Type") == "Application" and desktop.get("Name") == "Brimlet", "not the Brimlet application")
    check(desktop.get("NoDisplay", "false") != "true" and desktop.get("Hidden", "false") != "true",
          "the entry is hidden from the menus")
    for key in ("Exec", "TryExec"):
        program = desktop.get(key, "").split()[0] if desktop.get(key) else ""
        check(os.access(os.path.join(root, "bin", program), os.X_OK), f"{key} names {program!r}, not installed")
    check("%u" in desktop.get("Exec", "").split(), "Exec takes no link")
    check("x-scheme-handler/brimlet" in desktop.get("MimeType", "").split(";"), "not the brimlet: handler")
    check(desktop.get("Icon") == APP_ID, f"Icon is {desktop.get('Icon')!r}")


def icons(root):
    """Each icon is an SVG that renders."""
    for kind, name in (("scalable", APP_ID), ("symbolic", f"{APP_ID}-symbolic"),
                       ("symbolic", f"{APP_ID}-status-symbolic")):
        path = os.path.join(root, "share", "icons", "hicolor", kind, "apps", f"{name}.svg")
        rendered = subprocess.run(["rsvg-convert", "--width", "64", path], capture_output=True, timeout=60)
        check(rendered.returncode == 0 and rendered.stdout.startswith(b"\x89PNG") and not rendered.stderr,
              f"{name}.svg does not render: {rendered.stderr.decode(errors='replace')}")


def metainfo(root):
    """The AppStream file validates and names the entry, the programs and the programs' version."""
    path = os.path.join(root, "share", "metainfo", f"{APP_ID}.metainfo.xml")
    validated = run("appstreamcli", "validate", "--no-net", "--pedantic", "--no-color", path)
    check(validated.returncode == 0 and not re.search(r"^[EWIP]: ", validated.stdout, re.MULTILINE),
          f"appstreamcli validate: {validated.stdout}{validated.stderr}")
    component = ElementTree.parse(path).getroot()
    check(component.findtext("id") == APP_ID, f"id {component.findtext('id')!r}")
    check(component.findtext("launchable") == f"{APP_ID}.desktop", "the launchable is not the menu entry")
    for binary in component.iter("binary"):
        check(os.access(os.path.join(root, "bin", binary.text), os.X_OK), f"provides {binary.text}, not installed")
    newest = component.find("releases/release")
    version = run(os.path.join(root, "bin", "brimlet"), "--version").stdout.split()
    check(newest is not None and version[1:] == [newest.get("version")],
          f"the newest release is {newest.get('version') if newest is not None else None}, the program {version}")


def manuals(root, options):
    """Each manual page renders without a warning; the app's lists every option of its --help."""
    for program in ("brimlet", "brimlet-hook"):
        path = os.path.join(root, "share", "man", "man1", f"{program}.1.gz")
        with gzip.open(path, "rt", encoding="utf-8") as f:
            check(f.read().startswith(".TH "), f"{program}.1 is no manual page")
        rendered = run("man", "--warnings", "-l", path, env={**os.environ, "MANWIDTH": "200", "LC_ALL": "C.UTF-8"})
        check(rendered.returncode == 0 and not rendered.stderr, f"man {program}: {rendered.stderr}")
        if program == "brimlet":
            text = rendered.stdout.replace("\u2010", "-")
            for option in options:
                check(option in text, f"the manual page does not list {option}")


def documents(root, source, options):
    """The README and the privacy text are where the program looks for them, as in the sources; the README lists
    the app's launch options."""
    for name in ("README.md", "PRIVACY.md"):
        beside = os.path.join(root, "bin", "..", "share", "doc", "brimlet", name)
        with open(beside, encoding="utf-8") as f, open(os.path.join(source, name), encoding="utf-8") as g:
            text = f.read()
            check(text == g.read(), f"the installed {name} is not the source's")
        if name == "README.md":
            for option in options:
                check(f"`{option}" in text, f"the README does not list {option}")


def changelog(root):
    """The changelog's newest entry is the programs' version."""
    with gzip.open(os.path.join(root, "share", "doc", "brimlet", "changelog.gz"), "rt", encoding="utf-8") as f:
        newest = re.match(r"brimlet \(([^)]+)\) ", f.readline())
    version = run(os.path.join(root, "bin", "brimlet"), "--version").stdout.split()
    check(newest is not None and version[1:] == [newest.group(1)],
          f"the changelog's newest entry is {newest.group(1) if newest else None}, the program {version}")


def lint(cmake, build):
    """The Debian package made from this build, installed under /usr as the package's own build is, has nothing
    lintian calls an error or a warning."""
    folder = tempfile.mkdtemp(prefix="brimlet-deb-", dir="/tmp")
    try:
        made = run(os.path.join(os.path.dirname(cmake), "cpack"), "-G", "DEB", "--config",
                   os.path.join(build, "CPackConfig.cmake"), "-B", folder, "-D", "CPACK_PACKAGING_INSTALL_PREFIX=/usr",
                   "-D", f"CPACK_OUTPUT_FILE_PREFIX={folder}", timeout=600)
        packages = [name for name in os.listdir(folder) if name.endswith(".deb")]
        if not check(made.returncode == 0 and len(packages) == 1, f"cpack: {made.stdout[-400:]}{made.stderr[-400:]}"):
            return
        linted = run("lintian", "--no-tag-display-limit", os.path.join(folder, packages[0]), timeout=600)
        found = re.findall(r"^[EW]: .*$", linted.stdout, re.MULTILINE)
        # Built for another prefix, this build keeps its module in lib/brimlet, where CPack adds an ldconfig call
        # to the scripts; the package's own build (prefix /usr) keeps it under the multiarch folder and adds none.
        if libdir(build) == "lib":
            found = [line for line in found if " maintscript-calls-ldconfig " not in line]
        check(linted.returncode in (0, 1) and not found, "lintian: " + "; ".join(found or [linted.stderr[-400:]]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def libdir(build):
    """The build's library folder under its prefix."""
    cache = open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8").read()
    found = re.search(r"^CMAKE_INSTALL_LIBDIR:PATH=(.*)$", cache, re.MULTILINE)
    return found.group(1) if found else ""


def package_depends(build):
    """The package names in the Debian package's Depends, or nothing when the build names none."""
    config = open(os.path.join(build, "CPackConfig.cmake"), encoding="utf-8").read()
    listed = re.search(r'set\(CPACK_DEBIAN_PACKAGE_DEPENDS "([^"]*)"\)', config)
    if not check(listed is not None, "CPackConfig.cmake names no dependencies"):
        return None
    return {item.split()[0] for item in listed.group(1).split(", ") if item}


def qml_packages(build, source):
    """Every Qt QML module a view imports comes with a package that the Debian package depends on: a module
    missing there leaves the installed app without its views."""
    depends = package_depends(build)
    if depends is None:
        return
    modules = set()
    for folder, _, files in os.walk(os.path.join(source, "Skerrow")):
        for name in files:
            if name.endswith(".qml"):
                text = open(os.path.join(folder, name), encoding="utf-8").read()
                modules.update(re.findall(r"^import (Qt[\w.]*)", text, re.MULTILINE))
    qml = run("qtpaths6", "--query", "QT_INSTALL_QML").stdout.strip()
    check(bool(modules) and bool(qml), f"no Qt modules imported ({modules}) or no QML folder ({qml!r})")
    for module in sorted(modules):
        owner = run("dpkg", "-S", os.path.join(qml, *module.split("."), "qmldir"))
        package = owner.stdout.split(":")[0] if owner.returncode == 0 else None
        check(package in depends, f"{module} comes with {package}, which the package does not depend on")


def loaded_library_packages(build, source):
    """Every library the app opens by name at first use comes with a package that the Debian package depends on:
    the package tools see only the libraries linked, and a feature would find its library missing."""
    depends = package_depends(build)
    if depends is None:
        return
    sonames = set()
    for tree in ("SkerrowKit", "Skerrow"):
        for folder, _, files in os.walk(os.path.join(source, tree)):
            for name in files:
                if name.endswith(".h"):
                    text = open(os.path.join(folder, name), encoding="utf-8").read()
                    sonames.update(re.findall(r'soname = "([^"]+)"', text))
    check(bool(sonames), "no library is opened by name")
    for soname in sorted(sonames):
        owner = run("dpkg", "-S", f"*/{soname}")
        packages = {line.split(":")[0] for line in owner.stdout.splitlines() if line.endswith(f"/{soname}")}
        check(bool(packages & depends), f"{soname} comes with {sorted(packages)}, which the package does not depend on")


if __name__ == "__main__":
    main()
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)
