"""A PulseAudio server of the test's own: a null sink and a Unix socket in a temporary folder, stopped when the
test ends. Clients reach it through `env()`; `sink_inputs()` lists the playback streams it has now. With
`microphone`, a null source "mic" stands for a microphone that `record()` records from."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class PrivatePulse:
    def __init__(self, microphone=False):
        self.folder = tempfile.mkdtemp(prefix="pulse-", dir="/tmp")
        self.socket = os.path.join(self.folder, "native")
        environment = dict(os.environ)
        environment.update({"HOME": self.folder, "XDG_RUNTIME_DIR": self.folder,
                            "PULSE_RUNTIME_PATH": self.folder, "PULSE_STATE_PATH": self.folder})
        environment.pop("PULSE_SERVER", None)
        # No configuration of the machine's: only these modules, and it never exits by itself. No real-time
        # thread either: a loaded test machine must not get the server killed for the CPU that thread took.
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
             "--realtime=no", "--high-priority=no",
             "--log-target=stderr", "--load=module-null-sink sink_name=test",
             *(["--load=module-null-source source_name=mic"] if microphone else []),
             f"--load=module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
        deadline = time.monotonic() + 30
        while not self._answers():
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise RuntimeError("the private pulseaudio did not start")
            time.sleep(0.05)

    def env(self):
        """What a client's environment needs to play here."""
        return {"PULSE_SERVER": "unix:" + self.socket}

    def _pactl(self, *args):
        environment = dict(os.environ)
        environment.update(self.env())
        return subprocess.run(["pactl", *args], env=environment, capture_output=True, text=True, timeout=120)

    def record(self, source, name):
        """A `parecord` of that source under that client name, until it is killed."""
        environment = dict(os.environ)
        environment.update(self.env())
        return subprocess.Popen(["parecord", f"--device={source}", f"--client-name={name}", "--raw", "/dev/null"],
                                env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def voice_microphone(self):
        """A microphone that hears what plays into the sink "voice" (a source remapped from that sink's monitor,
        so no monitor itself), made the default source."""
        for args in (["load-module", "module-null-sink", "sink_name=voice"],
                     ["load-module", "module-remap-source", "master=voice.monitor", "source_name=microphone",
                      "channels=1"],
                     ["set-default-source", "microphone"]):
            if self._pactl(*args).returncode != 0:
                raise RuntimeError("the private pulseaudio took no microphone: " + " ".join(args))

    def say(self, text):
        """Speaks the text with espeak-ng where the microphone hears it; the player, which ends with the speech."""
        speech = os.path.join(self.folder, "fala.wav")
        subprocess.run(["espeak-ng", "-v", "pt", "-w", speech, text], check=True, timeout=30)
        environment = dict(os.environ)
        environment.update(self.env())
        return subprocess.Popen(["paplay", "--device=voice", speech], env=environment)

    def _answers(self):
        return os.path.exists(self.socket) and self._pactl("info").returncode == 0

    def sink_inputs(self):
        """Each playback stream as its properties, e.g. {"application.process.id": "123"}."""
        out = self._pactl("list", "sink-inputs").stdout
        streams = []
        for block in re.split(r"\n(?=Sink Input #)", out):
            if not block.startswith("Sink Input #"):
                continue
            streams.append(dict(re.findall(r'^\s+([\w.]+) = "(.*)"$', block, re.MULTILINE)))
        return streams

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
