"""A real music player beside the real brimlet on a private X server and a private session bus: mpv with its MPRIS
plugin plays a generated tone without video or sound card; the closed island shows it in its wings, the Home music
card shows the track, and its play and pause button pauses mpv.
    music_test.py <brimlet>"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

from harness import App, BOUND, Screenshot, check, hovered, pointer, run, settled, shape_extents, wait_for

# Outside any season: its sky would be neither black nor ever still.
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0", "season.choice": "off"}
MPV = "org.mpris.MediaPlayer2.mpv"
# The play button of the music card: the open island's panel sits at x 570, 780 wide, and the card spans the left
# half of its page, its transport centred under the track's text at the card's foot.
PLAY = (837, 226)
# The open island's panel, on the screen.
OPEN_ISLAND = (570, 0, 780, 348)


def tone(path, seconds=240, rate=8000):
    """A quiet 440 Hz tone, long enough that it never ends while the test runs."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        period = [struct.pack("<h", int(3000 * math.sin(2 * math.pi * 440 * i / rate))) for i in range(rate // 440 * 10)]
        block = b"".join(period)
        frames = seconds * rate
        written = 0
        while written < frames:
            out.writeframes(block)
            written += len(period)


def bus_config(folder):
    """A session bus that starts no service of its own: nothing but mpv and the app is on it."""
    path = os.path.join(folder, "bus.conf")
    with open(path, "w") as f:
        f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={folder}/bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
    return path


def bus_property(address, name, prop):
    out = subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", "--dest=" + name,
                          "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                          "string:org.mpris.MediaPlayer2.Player", "string:" + prop],
                         capture_output=True, text=True, timeout=BOUND).stdout
    return out


def names(address):
    return subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                           "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"],
                          capture_output=True, text=True, timeout=BOUND).stdout


def mpv_on_private_bus(folder, song, audio_output, processes):
    """A session bus of this test's own, in this process's environment, and mpv on it playing `song` over and over
    through `audio_output`; both are added to `processes`. Returns the bus address and the mpv process."""
    bus = subprocess.Popen(["dbus-daemon", "--config-file=" + bus_config(folder), "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True)
    processes.append(bus)
    address = bus.stdout.readline().strip()
    check(address, "the private bus did not start")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    mpv = subprocess.Popen(["mpv", "--no-config", "--no-video", f"--ao={audio_output}", "--no-terminal",
                            "--script=/usr/lib/mpv-mpris/mpris.so", "--loop-file=inf", song],
                           env=dict(os.environ), stdin=subprocess.DEVNULL)
    processes.append(mpv)
    wait_for(lambda: MPV in names(address), BOUND, "mpv on the bus")
    wait_for(lambda: '"Playing"' in bus_property(address, MPV, "PlaybackStatus"), BOUND, "mpv playing")
    return address, mpv


def stop(processes):
    """Ends the processes, the last started first."""
    for process in reversed(processes):
        process.terminate()
        try:
            process.wait(timeout=BOUND)
        except subprocess.TimeoutExpired:
            process.kill()


def closed_wings(brimlet):
    """Closed, the playing track widens the island by its wings, the cover's stand-in (mpv gives no picture) on the
    left; on black."""
    with App(brimlet, [], SEEN) as app:
        window = app.panel()
        app.wait_log(r"^activityVisible=1$", timeout=BOUND)
        wait_for(lambda: shape_extents(window)[2] > 140, BOUND, "the island widened by its wings")
        # 356 wide at (782, 0); the note's glyph lights the cover's square at the left wing's start.
        wait_for(lambda: cover_drawn(Screenshot()), BOUND, "the wings drawn from 782 to 1137 with the cover")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.environ["SHOT"].replace(".png", "-closed.png"))


def cover_drawn(shot):
    glyph = [x for y in range(4, 24) for x in range(782, 1138) if 60 <= max(shot.rgb(x, y)) < 200]
    return shot.dark_extent(5, 500, 1400) == (782, 1137) and glyph and 796 <= min(glyph) and max(glyph) <= 820


def main(brimlet):
    folder = tempfile.mkdtemp(prefix="brimlet-music-", dir="/tmp")
    processes = []
    try:
        song = os.path.join(folder, "Tom de teste.wav")
        tone(song)
        address, _ = mpv_on_private_bus(folder, song, "null", processes)

        closed_wings(brimlet)
        with App(brimlet, ["--abrir", "home"], SEEN, logging=["com.vardel.brimlet.home.debug=true"]) as app:
            app.panel()
            app.wait_log(r"^expanded=1$", timeout=BOUND)
            app.wait_log(r"^cards=.*music", timeout=BOUND)
            app.wait_log(r"^contentVisible=1$", timeout=BOUND)
            # The pointer rests on the open island, the page's entrance settles, then the card shows the track.
            pointer(960, 200)
            app.wait_log(r"^activityVisible=1$", timeout=BOUND)
            settled(OPEN_ISLAND)
            if os.environ.get("SHOT"):
                run("import", "-window", "root", os.environ["SHOT"])
            hovered(*PLAY)
            run("xdotool", "click", "1")
            wait_for(lambda: '"Paused"' in bus_property(address, MPV, "PlaybackStatus"), BOUND, "mpv paused")
            if os.environ.get("SHOT"):
                run("import", "-window", "root", os.environ["SHOT"].replace(".png", "-paused.png"))
    finally:
        stop(processes)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
