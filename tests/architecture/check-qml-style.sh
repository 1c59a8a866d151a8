#!/usr/bin/env bash
# Every QML file names the Controls style it is drawn in: the plain `import QtQuick.Controls` takes whichever
# style the engine met first, so a view's look and the height of its rows would follow the order of loading.
set -u
cd "$1"
if hits=$(grep -rnE '^\s*import\s+QtQuick\.Controls(\s|$)' --include='*.qml' Skerrow); then
  echo "Qt Quick Controls imported without its style (import QtQuick.Controls.Basic):"; echo "$hits"; exit 1
fi
echo "qml style ok"
