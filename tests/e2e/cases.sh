#!/usr/bin/env bash
# The end-to-end cases; each runs on its own X display (see tests/support/on-private-display.py).
set -euo pipefail
case_name=$1
brimlet=$2

root=$(mktemp -d /tmp/brimlet-e2e.XXXXXX)
export HOME=$root XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config XDG_RUNTIME_DIR=$root/run
# The user's session bus (and their keyring) stays out of reach: nothing listens here.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$root/run/no-bus
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
data=$XDG_DATA_HOME/Brimlet
prefs=$XDG_CONFIG_HOME/Brimlet/preferences.json
log=$root/brimlet.log
pid=""
# Daemons a case starts beside the app.
daemons=()

finish() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    for daemon in "${daemons[@]}"; do kill "$daemon" 2>/dev/null || true; done
    rm -rf "$root"
}
trap finish EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- brimlet log ---" >&2
    cat "$log" >&2 || true
    exit 1
}

# Waits up to $2 seconds (default 30) for the command in $1 to succeed: a bound for a loaded machine, not a speed.
wait_for() {
    local deadline=$((SECONDS + ${2:-30}))
    until eval "$1" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# A returning user's preferences: a new user's first start opens the island on its checklist.
returning_user() {
    mkdir -p "$(dirname "$prefs")"
    echo '{"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0"}' >"$prefs"
}

start() {
    "$brimlet" "$@" >>"$log" 2>&1 &
    pid=$!
    wait_for 'island_window' 60 || fail "the island window did not appear"
}

# The brimlet processes of this case's home (other cases may run beside it).
own_processes() {
    local count=0 p
    for p in $(pgrep -f "^$brimlet" || true); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "HOME=$root"; then count=$((count + 1)); fi
    done
    echo "$count"
}

island_window() { xwininfo -root -tree | awk '/"Brimlet": \("brimlet" "Brimlet"\)/ { print $1; exit }' | grep .; }

stop() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "brimlet ended with $status after SIGTERM"
}

# Rewrites the preferences file from outside, as an editor would: a new file moved into place.
set_preference() {
    python3 - "$prefs" "$1" "$2" <<'PY'
import json, os, sys
path, key, value = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
with open(path) as f: prefs = json.load(f)
prefs[key] = value
with open(path + ".edit", "w") as f: json.dump(prefs, f)
os.replace(path + ".edit", path)
PY
}

# The session list the app publishes, from its own log: the last line of the sessions category.
sessions_now() { grep 'sessions:' "$log" | tail -n 1; }

case "$case_name" in
found-sessions)
    # An agent started without our hooks: a harmless program under the agent's name, in a project folder whose
    # transcript is where the agent keeps it.
    mkdir -p "$root/bin" "$root/work"
    cp /bin/sleep "$root/bin/claude"
    git -C "$root/work" init -q -b feature/e2e
    session=5b7c2d0e-found
    transcripts=$HOME/.claude/projects/$(printf '%s' "$root/work" | tr -c 'A-Za-z0-9' '-')
    mkdir -p "$transcripts" && echo '{}' >"$transcripts/$session.jsonl"
    (cd "$root/work" && exec "$root/bin/claude" 600) &
    agent=$!
    daemons+=("$agent")
    # A Codex log of a minute ago without turn markers, shown working once its switch is on.
    codex_day=$HOME/.codex/sessions/$(date +%Y/%m/%d)
    mkdir -p "$codex_day"
    printf '%s\n' '{"type":"session_meta","payload":{"id":"c0dex-e2e","cwd":"/w/api"}}' >"$codex_day/rollout.jsonl"
    touch -d '1 minute ago' "$codex_day/rollout.jsonl"
    export QT_LOGGING_RULES="com.vardel.brimlet.sessions.debug=true"
    start --abrir sessions
    wait_for "sessions_now | grep -q ' $session idle discovered'" 60 || fail "the running agent was not found"
    wait_for "sessions_now | grep -q ' $session idle discovered branch=feature/e2e;'" 20 ||
        fail "the git branch of its folder was not shown"
    kill "$agent"
    wait_for "! sessions_now | grep -q ' $session '" 60 || fail "the ended agent stayed"
    ! grep -q 'codex-c0dex-e2e' "$log" || fail "Codex logs read while switched off"
    set_preference codexSessionsEnabled true
    wait_for "sessions_now | grep -q ' codex-c0dex-e2e working;'" 60 || fail "the Codex log was not shown"
    set_preference codexSessionsEnabled false
    wait_for "! sessions_now | grep -q codex-c0dex-e2e" 10 || fail "the Codex session stayed after switching off"

    # The remote bridge: its socket is the user's alone, takes a forwarded payload and never answers.
    [ ! -e "$data/vps.sock" ] || fail "the remote bridge is open by default"
    set_preference vpsBridgeEnabled true
    wait_for "[ -S $data/vps.sock ]" 10 || fail "no remote-bridge socket"
    [ "$(stat -c %a "$data/vps.sock")" = 600 ] || fail "remote-bridge socket mode $(stat -c %a "$data/vps.sock")"
    reply=$(python3 - "$data/vps.sock" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(10)
s.connect(sys.argv[1])
s.sendall(b'{"hook_event_name":"PermissionRequest","session_id":"far-1","cwd":"/home/dev/shop-api","tool_name":"Bash"}')
s.shutdown(socket.SHUT_WR)
print(len(s.recv(64)))
PY
) || fail "could not write to the remote-bridge socket"
    [ "$reply" = 0 ] || fail "the remote bridge answered ($reply bytes)"
    wait_for "sessions_now | grep -q ' vps:far-1 waiting remote=VPS;'" 10 || fail "the remote session was not shown"
    set_preference vpsBridgeEnabled false
    wait_for "[ ! -e $data/vps.sock ]" 10 || fail "switching the bridge off kept its socket"
    wait_for "! sessions_now | grep -q vps:far-1" 10 || fail "the remote session stayed"
    stop
    ;;
window)
    returning_user
    start
    window=$(island_window)
    [ "$(own_processes)" -eq 1 ] || fail "more than one process"
    state=$(xprop -id "$window" _NET_WM_STATE)
    for atom in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_STICKY _NET_WM_STATE_ABOVE; do
        grep -q "$atom" <<<"$state" || fail "$atom missing from: $state"
    done
    desktop=$(xprop -id "$window" _NET_WM_DESKTOP)
    [ "$desktop" = "_NET_WM_DESKTOP(CARDINAL) = 4294967295" ] || fail "desktop: $desktop"
    # Closed, the panel is as wide as the open island and as tall as the closed one with the room it swells into,
    # once the start-up drawing is done.
    wait_for "xwininfo -id $window | grep -q 'Height: 31'" 60 || fail "panel height: $(xwininfo -id "$window")"
    xwininfo -id "$window" | grep -q 'Width: 780' || fail "panel width: $(xwininfo -id "$window")"
    # The screen is white; an idle island without a notch is its black 140 x 18 handle at the top centre (inside a
    # grey hairline) and nothing else is drawn.
    shot=$root/screen.png
    brightness() { convert "$shot" -format "%[fx:round(255*p{$1}.intensity)]" info:; }
    wait_for "import -window root $shot && [ \"\$(brightness 960,10)\" = 0 ]" 30 || fail "no black island at the top centre"
    for point in 892,1 1027,1 960,16; do
        [ "$(brightness $point)" = 0 ] || fail "the island is not black at $point"
    done
    for point in 960,40 960,25 880,10 1040,10 600,100; do
        [ "$(brightness $point)" = 255 ] || fail "the panel draws outside the island at $point"
    done
    [ -z "${BRIMLET_E2E_SHOT:-}" ] || cp "$shot" "$BRIMLET_E2E_SHOT"
    stop
    ;;
second-launch)
    start
    # It hands its arguments over and ends by itself: a bound for a loaded machine, not a measured time.
    timeout 120 "$brimlet" --abrir tray >>"$log" 2>&1 || fail "the second launch ended with $?"
    wait_for 'xwininfo -root -tree | grep -q "\"Preferências\""' 30 || fail "the first did not open the preferences"
    [ "$(own_processes)" -eq 1 ] || fail "the second process is still running"
    stop
    ;;
modules)
    start
    wait_for "[ -S $data/hook.sock ]" || fail "no hook socket"
    set_preference module.agents false
    wait_for "[ ! -e $data/hook.sock ]" || fail "switching the agents off kept the hook socket"
    set_preference module.agents true
    wait_for "[ -S $data/hook.sock ]" || fail "switching the agents on did not bring the socket back"
    stop
    ;;
migration)
    mkdir -p "$XDG_DATA_HOME/Skerrow" "$XDG_CONFIG_HOME/Skerrow"
    echo '{"version":1}' >"$XDG_DATA_HOME/Skerrow/config.json"
    echo '[]' >"$XDG_DATA_HOME/Skerrow/notes.json"
    echo '{"islandSize":"large","module.agents":false}' >"$XDG_CONFIG_HOME/Skerrow/preferences.json"
    start --demo
    [ ! -e "$data/notes.json" ] || fail "--demo migrated the data folder"
    ! grep -q legacyPreferencesMigrated "$prefs" 2>/dev/null || fail "--demo migrated the preferences"
    stop
    # The demo run wrote its own configuration file, which the copy never replaces.
    rm -f "$data"/config.json*
    start
    wait_for "[ -f $data/notes.json ]" || fail "the former data folder was not copied"
    [ "$(cat "$data/config.json")" = '{"version":1}' ] || fail "the copied configuration changed: $(cat "$data/config.json")"
    python3 - "$prefs" <<'PY' || fail "preferences not migrated: $(cat "$prefs")"
import json, sys
prefs = json.load(open(sys.argv[1]))
assert prefs["legacyPreferencesMigrated"] is True and prefs["islandSize"] == "large" and prefs["module.agents"] is False
PY
    [ ! -e "$data/hook.sock" ] || fail "the migrated agents switch was not honoured"
    [ -f "$XDG_DATA_HOME/Skerrow/config.json" ] || fail "the former folder was touched"
    stop
    ;;
bad-input)
    mkdir -p "$(dirname "$prefs")" "$XDG_RUNTIME_DIR/brimlet"
    printf '{"islandSize": "large", broken' >"$prefs"
    # A socket file left by a crash: bound once, its process gone.
    python3 -c "import socket,sys; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])" "$XDG_RUNTIME_DIR/brimlet/instance.sock"
    # An option it does not know: one line on standard error, exit 2, and nothing started or touched.
    status=0
    refusal=$("$brimlet" --zzz --abrir home 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 2 ] || fail "an unknown option ended with $status, not 2"
    [ "$refusal" = "brimlet: opção desconhecida: --zzz (brimlet --help mostra as opções)" ] ||
        fail "the refusal says: $refusal"
    [ "$(own_processes)" -eq 0 ] && [ ! -e "$data/hook.sock" ] || fail "an unknown option started the app"
    [ "$(ls "$(dirname "$prefs")")" = "$(basename "$prefs")" ] || fail "an unknown option touched the preferences"
    [ -S "$XDG_RUNTIME_DIR/brimlet/instance.sock" ] || fail "an unknown option cleared the instance socket"
    # Known options with values it cannot use are set aside, and the app starts.
    start --abrir banana --carinha
    wait_for "[ -S $data/hook.sock ]" || fail "no hook socket"
    wait_for "ls $(dirname "$prefs") | grep -q corrupt" || fail "the unreadable preferences were not kept aside"
    aside=$(ls "$(dirname "$prefs")" | grep corrupt)
    [ -f "$prefs" ] || fail "the preferences file is missing after it was set aside"
    [ "$(cat "$(dirname "$prefs")/$aside")" = '{"islandSize": "large", broken' ] || fail "the kept file changed"
    for said in "not a JSON object" "argumento de início ignorado: banana" "did not end cleanly"; do
        grep -q "$said" "$log" || fail "the log does not say: $said"
    done
    "$brimlet" >>"$log" 2>&1 || fail "a second launch could not reach the first"
    stop
    ;;
quit)
    for signal in TERM HUP; do
        start
        wait_for "[ -S $data/hook.sock ]" || fail "no hook socket"
        kill -$signal "$pid"
        status=0
        wait "$pid" || status=$?
        pid=""
        [ "$status" -eq 0 ] || fail "brimlet ended with $status after SIG$signal"
        [ ! -e "$data/hook.sock" ] || fail "SIG$signal left the hook socket"
        [ ! -e "$XDG_RUNTIME_DIR/brimlet/instance.sock" ] || fail "SIG$signal left the instance socket"
    done
    ;;
x-lost)
    # A display of its own, so that this case can end it.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$root/display" 2>/dev/null &
    xvfb=$!
    daemons+=("$xvfb")
    wait_for "[ -s $root/display ]" || fail "no display"
    export DISPLAY=:$(cat "$root/display")
    start
    wait_for "[ -S $data/hook.sock ]" || fail "no hook socket"
    kill -TERM "$xvfb"
    wait "$xvfb" || true
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -ne 0 ] || fail "brimlet said it ended well without its display"
    [ ! -e "$data/hook.sock" ] || fail "the lost display left the hook socket"
    [ ! -e "$XDG_RUNTIME_DIR/brimlet/instance.sock" ] || fail "the lost display left the instance socket"
    ;;
editor)
    start
    wait_for "[ -S $data/hook.sock ]" || fail "no hook socket"
    # Saved in place, as a shell redirect does: the file is truncated, then written.
    for round in 1 2 3 4 5; do
        printf '{"islandSize": "large", "module.agents": false}\n' >"$prefs"
        wait_for "[ ! -e $data/hook.sock ]" || fail "round $round: switching the agents off kept the hook socket"
        printf '{"islandSize": "large", "module.agents": true}\n' >"$prefs"
        wait_for "[ -S $data/hook.sock ]" || fail "round $round: switching the agents on did not bring it back"
    done
    ! ls "$(dirname "$prefs")" | grep -q corrupt || fail "an edit was set aside: $(ls "$(dirname "$prefs")")"
    grep -q '"islandSize": "large"' "$prefs" || fail "the edit was lost: $(cat "$prefs")"
    stop
    ;;
config)
    start
    wait_for "[ -f $data/config.json ]" || fail "the configuration file was not written at launch"
    # An editor's save: a new file renamed over the old one. Its values reach the preferences, and the file
    # is not written back.
    printf '{"version": 1, "openTab": "lastUsed"}\n' >"$data/config.json.edit"
    mv "$data/config.json.edit" "$data/config.json"
    wait_for "grep -q '\"openTabPreference\": *\"lastUsed\"' $prefs" || fail "the edit did not reach the preferences"
    [ "$(cat "$data/config.json")" = '{"version": 1, "openTab": "lastUsed"}' ] || fail "the edit was written back"
    ! ls -a "$data" | grep -q skerrow-backup || fail "a backup appeared without a write"
    # A synced preference rewrites the file, with a backup.
    set_preference hiddenTabs '"usage"'
    wait_for "grep -q '\"usage\"' $data/config.json" || fail "the preference did not reach the file"
    [ "$(ls -a "$data" | grep -c skerrow-backup)" -eq 1 ] || fail "not one backup: $(ls -a "$data")"
    # Deleted, it comes back; invalid, one notice however often it is saved.
    rm "$data/config.json"
    wait_for "[ -f $data/config.json ]" || fail "the deleted file was not written again"
    for save in 1 2; do
        printf '{"version": 2}' >"$data/config.json.edit"
        mv "$data/config.json.edit" "$data/config.json"
        wait_for "grep -q 'config.json: ' $log" || fail "no notice for the invalid file"
    done
    [ "$(cat "$data/config.json")" = '{"version": 2}' ] || fail "the invalid file was written over"
    # Mended, it is read again; by then both broken saves have been seen.
    printf '{"version": 1, "openTab": "home"}' >"$data/config.json.edit"
    mv "$data/config.json.edit" "$data/config.json"
    wait_for "grep -q '\"openTabPreference\": *\"home\"' $prefs" || fail "the mended file did not reach the preferences"
    # The notice is logged once by the model; the tray's notice line that shows it is not a second notice.
    [ "$(grep -c 'brimlet.model: .*config.json: ' "$log")" -eq 1 ] || fail "not one notice: $(grep 'config.json: ' "$log")"
    stop
    ;;
leftovers)
    # Temporary files of writers killed mid-write, old and fresh, ours and not.
    claude=$HOME/.claude
    mkdir -p "$(dirname "$prefs")" "$data" "$claude"
    for stale in "$(dirname "$prefs")/.preferences.json.tmp-a1b2c3d4e5" "$data/.config.json.tmp-a1b2c3d4e5" \
        "$claude/.settings.json.tmp-a1b2c3d4e5" "$claude/.other.json.tmp-a1b2c3d4e5" "$data/notes.tmp-a1b2c3d4e5"; do
        echo '{"half' >"$stale"
        touch -d '-2 hours' "$stale"
    done
    echo '{"half' >"$data/.tray.json.tmp-f6g7h8i9j0"
    echo keep >"$root/outside"
    ln -s "$root/outside" "$claude/.settings.json.tmp-k1l2m3n4o5"
    touch -h -d '-2 hours' "$claude/.settings.json.tmp-k1l2m3n4o5"
    start
    for gone in "$(dirname "$prefs")/.preferences.json.tmp-a1b2c3d4e5" "$data/.config.json.tmp-a1b2c3d4e5" \
        "$claude/.settings.json.tmp-a1b2c3d4e5"; do
        [ ! -e "$gone" ] || fail "a stale temporary file was left: $gone"
    done
    for kept in "$claude/.other.json.tmp-a1b2c3d4e5" "$data/notes.tmp-a1b2c3d4e5" "$data/.tray.json.tmp-f6g7h8i9j0" \
        "$claude/.settings.json.tmp-k1l2m3n4o5"; do
        [ -e "$kept" ] || [ -L "$kept" ] || fail "a file that is not a stale temporary of ours was removed: $kept"
    done
    [ "$(cat "$root/outside")" = keep ] || fail "a link was followed"
    stop
    ;;
secrets)
    # A real keyring on the case's own bus holds phone-push credentials; the app reads them at start, holds a
    # request, and crashes. Neither its output nor any file of ours may show them.
    topic=kqTopicoDoCasoE2E_91
    token=tk_TokenDoCasoE2E.77
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
    dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="$DBUS_SESSION_BUS_ADDRESS" --nofork \
        >/dev/null 2>&1 &
    daemons+=($!)
    wait_for "[ -S $XDG_RUNTIME_DIR/bus ]" || fail "no session bus"
    printf 'test-password' | gnome-keyring-daemon --foreground --unlock --components=secrets \
        --control-directory="$root/keyring" >/dev/null 2>&1 &
    daemons+=($!)
    wait_for 'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q true' 10 || fail "no keyring"
    printf '{"ntfy":{"server":"https://push.example.com","topic":"%s","token":"%s"}}' "$topic" "$token" |
        secret-tool store --label=Brimlet service com.vardel.brimlet.phonepush.dev account credentials ||
        fail "the credentials could not be stored"
    mkdir -p "$(dirname "$prefs")"
    echo '{"phonePushEnabled": true}' >"$prefs"
    QT_LOGGING_RULES='*.debug=true' start
    wait_for "[ -S $data/hook.sock ]" || fail "no hook socket"
    echo '{"hook_event_name":"PermissionRequest","session_id":"s1","cwd":"/tmp","tool_name":"Bash","tool_input":{"command":"ls"}}' |
        "$(dirname "$brimlet")/brimlet-hook" >/dev/null 2>&1 &
    daemons+=($!)
    # The crash comes while the request is held, its phone notice on the way.
    wait_for "grep -q 'nowShowing=approval' $log" || fail "the request was not held"
    kill -SEGV "$pid"
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -ne 0 ] || fail "brimlet did not crash"
    for secret in "$topic" "$token"; do
        ! grep -qF -- "$secret" "$log" || fail "the output shows a secret"
        held=$(grep -rlF --exclude-dir=keyrings -- "$secret" "$root" || true)
        [ -z "$held" ] || fail "files hold a secret: $held"
    done
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
