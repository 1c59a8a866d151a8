#!/usr/bin/env bash
# The private display of the tests ends with them: a launcher killed outright (as ctest does on a timeout) takes
# its Xvfb and its command along, and an ordinary end passes the command's status on.
#   private-display-test.sh <python> <on-private-display.py>
set -euo pipefail
python=$1
launcher=$2
root=$(mktemp -d /tmp/brimlet-display.XXXXXX)
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Running, or a zombie: a zombie has ended.
alive() { [ -r "/proc/$1/stat" ] && ! awk '{ exit $3 == "Z" ? 0 : 1 }' "/proc/$1/stat"; }

status=0
"$python" "$launcher" -- sh -c 'xdpyinfo >/dev/null && exit 7' || status=$?
[ "$status" -eq 7 ] || fail "the command's status 7 came back as $status"

"$python" "$launcher" -- sh -c "echo \$\$ > $root/command; exec sleep 60" &
launcher_pid=$!
for _ in $(seq 100); do [ -s "$root/command" ] && break; sleep 0.05; done
[ -s "$root/command" ] || fail "the command did not start"
command_pid=$(cat "$root/command")
xvfb_pid=$(pgrep -P "$launcher_pid" -x Xvfb) || fail "no Xvfb under the launcher"
kill -KILL "$launcher_pid"
wait "$launcher_pid" 2>/dev/null || true
for _ in $(seq 100); do
    alive "$xvfb_pid" || alive "$command_pid" || exit 0
    sleep 0.05
done
alive "$xvfb_pid" && fail "Xvfb $xvfb_pid outlived its launcher"
fail "the command $command_pid outlived its launcher"
