#!/usr/bin/env bash
# Runs a command inside a network and mount namespace of its own, with a private system bus and an Avahi
# daemon on loopback only, so that nothing is announced beyond this machine. Exits 77 (skipped) where that
# cannot be had: not root, no unshare, no avahi-daemon.
set -u
if [ "${BRIMLET_IN_PRIVATE_AVAHI:-}" != 1 ]; then
  [ "$(id -u)" = 0 ] || { echo "needs root for a network namespace"; exit 77; }
  command -v avahi-daemon >/dev/null && command -v dbus-daemon >/dev/null || { echo "no avahi-daemon"; exit 77; }
  exec env BRIMLET_IN_PRIVATE_AVAHI=1 unshare --net --mount --fork bash "$0" "$@" || exit 77
fi
set -e
work=$(mktemp -d /tmp/brimlet-avahi.XXXXXX)
ip link set lo up
ip link set lo multicast on
# A private /run for the daemon's fixed pid file; the real one is not touched.
mount -t tmpfs tmpfs /run
mkdir -p /run/avahi-daemon
cat > "$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN" "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/>
    <allow send_type="method_call"/><allow send_type="signal"/><allow send_type="method_return"/><allow send_type="error"/>
    <allow receive_type="method_call"/><allow receive_type="signal"/><allow receive_type="method_return"/><allow receive_type="error"/>
  </policy>
</busconfig>
CONF
cat > "$work/avahi.conf" <<CONF
[server]
host-name=brimlet-test
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-addresses=yes
publish-hinfo=no
publish-workstation=no
[reflector]
enable-reflector=no
CONF
bus=$(dbus-daemon --config-file="$work/bus.conf" --fork --print-pid=1)
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus_socket"
avahi-daemon --no-drop-root --no-chroot --no-rlimits -f "$work/avahi.conf" >"$work/avahi.log" 2>&1 &
avahi=$!
for _ in $(seq 50); do
  dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Avahi 2>/dev/null | grep -q true && break
  sleep 0.2
done
set +e
"$@"
status=$?
kill "$avahi" "$bus" 2>/dev/null
wait "$avahi" 2>/dev/null
rm -rf "$work"
exit $status
