#!/usr/bin/env python3
"""Two apps paired before they start, one sharing its sessions, while a program on the same machine holds silent
connections to the sharing app's pairing port, from 127.0.0.1 and from other loopback addresses, and opens each
again as soon as it is closed. The other app still connects and lists a session started on the sharing one, and
the sharing app's log says once what it closed and why. Run by ctest inside tests/support/with-private-avahi.sh:
paired_silent_test.py <brimlet> [held], `held` the number of silent connections (48: fewer than the host keeps
silent, so that each is closed at the end of the hello wait; with more, newcomers take the places of the oldest
all along, as fast as the holder opens them, and the viewer is in a race it should win but may not)."""

import base64
import os
import re
import select
import socket
import subprocess
import sys
import threading
import time
import uuid

sys.path.insert(0, os.path.dirname(__file__))
from harness import BOUND, check, wait_for  # noqa: E402
from paired_machines import Machine, wait_sessions  # noqa: E402
from paired_test import start_session  # noqa: E402

HELD = 48
PREFERENCES = {"pairedSharingEnabled": True, "season.choice": "off"}
LOGGING = ["com.vardel.brimlet.sessions.debug=true"]
WAIT = BOUND


def listening_port(pid):
    """The TCP port the app listens on: its pairing port."""
    def find():
        out = subprocess.run(["ss", "-Hltnp"], capture_output=True, text=True, timeout=BOUND).stdout
        ports = [int(m.group(1)) for line in out.splitlines() if f"pid={pid}," in line
                 for m in [re.search(r":(\d+)\s", line)] if m]
        return ports[0] if ports else None
    return wait_for(find, WAIT, "the pairing port")


class Holder:
    """`HELD` silent connections to the port, each opened again once the app closes it."""

    def __init__(self, port):
        self.port = port
        self.sources = ["127.0.0.1" if i % 2 == 0 else f"127.0.{1 + i // 250}.{2 + i % 250}" for i in range(HELD)]
        self.reopened = 0
        self.holding = True
        self.thread = threading.Thread(target=self.hold, daemon=True)
        self.thread.start()

    def open(self, source):
        connection = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        connection.bind((source, 0))
        connection.settimeout(5)
        try:
            connection.connect(("127.0.0.1", self.port))
        except OSError:
            pass
        connection.setblocking(False)
        return connection

    def hold(self):
        held = [self.open(source) for source in self.sources]
        while self.holding:
            readable, _, _ = select.select(held, [], [], 0.05)
            for connection in readable:
                try:
                    closed = connection.recv(64) == b""
                except OSError:
                    closed = True
                if not closed:
                    continue
                i = held.index(connection)
                connection.close()
                held[i] = self.open(self.sources[i])
                self.reopened += 1
        for connection in held:
            connection.close()

    def stop(self):
        self.holding = False
        self.thread.join()


def main(binary):
    key = base64.b64encode(os.urandom(32)).decode()
    ana_id, beto_id = str(uuid.uuid4()).upper(), str(uuid.uuid4()).upper()
    ana = Machine(binary, "brimlet-ana", PREFERENCES, LOGGING, peers=[{"id": beto_id, "name": "brimlet-beto",
                                                                         "key": key}], device_id=ana_id)
    beto = holder = None
    try:
        holder = Holder(listening_port(ana.app.process.pid))
        wait_for(lambda: holder.reopened >= HELD, WAIT, "the silent connections closed and opened again")
        started = time.monotonic()
        beto = Machine(binary, "brimlet-beto", PREFERENCES, LOGGING, peers=[{"id": ana_id, "name": "brimlet-ana",
                                                                             "key": key}], device_id=beto_id)
        start_session(ana, "sessao-da-ana", os.path.join(ana.app.home, "projeto-ana"))
        wait_sessions(beto, rf"remote:{re.escape(ana_id)}:[0-9a-f]{{16}} \w+ remote=brimlet-ana;", WAIT)
        print(f"Ana's session listed on Beto {time.monotonic() - started:.1f} s after Beto started, beside "
              f"{HELD} silent connections opened {holder.reopened} times")
        told = [m for _, m in ana.app.log() if m.startswith("Brimlet: rede local: ")]
        check(told, "the log says nothing of the connections closed")
        check(len(told) <= 3, f"the log is told of every closed connection: {len(told)} lines")
        print(told[0])
    except BaseException:
        for machine in (ana, beto):
            if machine:
                print(f"{machine.name}'s last words:\n" + "\n".join(m for _, m in machine.app.log()[-25:]),
                      file=sys.stderr)
        raise
    finally:
        if holder:
            holder.stop()
        if beto:
            beto.close()
        ana.close()


if __name__ == "__main__":
    if len(sys.argv) > 2:
        HELD = int(sys.argv[2])
    main(sys.argv[1])
