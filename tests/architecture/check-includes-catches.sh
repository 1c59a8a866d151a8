#!/usr/bin/env bash
# The include check on a copy of the tree with one wrong include or QML import added: each case must fail and
# name the offending file and areas. The unchanged copy passes first, so a failure is the added line's doing.
set -u
root=$1 checker=$2 table=$3
work=$(mktemp -d /tmp/brimlet-includes.XXXXXX)
trap 'rm -rf "$work"' EXIT
for top in SkerrowKit Skerrow HookHelper; do
  mkdir -p "$work/tree"
  (cd "$root" && find "$top" \( -name '*.h' -o -name '*.cpp' -o -name '*.qml' -o -name CMakeLists.txt \) \
    -exec cp --parents -t "$work/tree" {} +)
done

if ! out=$(python3 "$checker" "$work/tree" "$table"); then
  echo "the unchanged tree fails:"; echo "$out"; exit 1
fi

status=0
# file | line added to it | what the check must say
while IFS='|' read -r file line expected; do
  [ -z "$file" ] && continue
  mkdir -p "$work/tree/$(dirname "$file")"
  cp "$work/tree/$file" "$work/saved" 2>/dev/null || : > "$work/saved"
  echo "$line" >> "$work/tree/$file"
  if out=$(python3 "$checker" "$work/tree" "$table"); then
    echo "not caught: $line in $file"; status=1
  elif ! grep -qF "$expected" <<< "$out"; then
    echo "caught without naming it ($expected): $line in $file"; echo "$out"; status=1
  fi
  if [ -s "$work/saved" ]; then cp "$work/saved" "$work/tree/$file"; else rm "$work/tree/$file"; fi
done <<'CASES'
SkerrowKit/Support/Date.h|#include "SkerrowKit/Island/IslandTab.h"|SkerrowKit/Support/Date.h:
SkerrowKit/Activity/ActivityItem.h|#include "SkerrowKit/Features/Battery/BatteryTracker.h"|SkerrowKit/Activity may not include SkerrowKit/Features/Battery
SkerrowKit/Features/Home/HomeGrid.h|#include "SkerrowKit/Features/Media/NowPlaying.h"|SkerrowKit/Features/Home may not include SkerrowKit/Features/Media
SkerrowKit/Design/Palette.h|#include "SkerrowKit/Agents/AgentSession.h"|SkerrowKit/Design may not include SkerrowKit/Agents
SkerrowKit/Agents/AgentSession.h|#include "Skerrow/Agents/SessionsService.h"|SkerrowKit/Agents may not include Skerrow/Agents
Skerrow/Island/IslandModel.h|#include "Skerrow/Shell/ServiceGraph.h"|Skerrow/Island may not include Skerrow/Shell
Skerrow/Features/Timer/TimerService.h|#include "Skerrow/Features/Media/MediaService.h"|Skerrow/Features/Timer may not include Skerrow/Features/Media
SkerrowKit/Weather/Forecast.h|#include "SkerrowKit/Support/Date.h"|SkerrowKit/Weather/Forecast.h: no row
SkerrowKit/Island/IslandTab.h|#include "SkerrowKit/Weather/Forecast.h"|SkerrowKit/Weather/Forecast.h is in an area with no row
Skerrow/Home/qml/NowView.qml|import Skerrow.Island|Skerrow/Home/qml/NowView.qml:
Skerrow/Features/Timer/qml/TimerTab.qml|import Skerrow.Home.Cards|Skerrow/Features/Timer may not include Skerrow/Home (Skerrow.Home.Cards)
Skerrow/Agents/qml/SessionRow.qml|property url view: "qrc:/qt-project.org/imports/Skerrow/Island/qml/IslandView.qml"|Skerrow/Agents may not include Skerrow/Island
Skerrow/Island/qml/IslandView.qml|import Skerrow.Nowhere|no CMakeLists.txt declares the QML module Skerrow.Nowhere
CASES
[ $status -eq 0 ] && echo "every wrong include caught"
exit $status
