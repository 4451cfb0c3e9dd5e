"""One run of the real game: its working folder, its window, real key presses
through the X server, screenshots, its exit code, what it said on the
terminal, its Log.txt and the sound it played."""

import array
import os
import re
import shutil
import subprocess
import time

import pictures
from xserver import wait_until


class Failure(Exception):
    """A behaviour of the game that the suite did not see."""


class Game:
    """The game run in `workdir` on the X server `x`. Use it in a with block:
    a process that start() began ends with the block, whatever happened."""

    def __init__(self, suite, x, label, workdir):
        self.suite = suite
        self.x = x
        self.label = label
        self.workdir = workdir
        self.process = None
        self.started_at = None
        self.window = None
        self.audio_file = os.path.join(workdir, "audio.raw")
        # Two copies may share a folder: each keeps its terminal output apart.
        self.output_file = os.path.join(workdir, self.slug("output") + ".txt")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.process is not None:
            self.suite.processes.stop(self.process)
        log = os.path.join(self.workdir, "Log.txt")
        if os.path.isfile(log) and not os.path.islink(log):
            shutil.copy(log, os.path.join(self.suite.artifacts, self.slug("Log.txt")))
        if os.path.exists(self.output_file):
            shutil.copy(self.output_file, self.suite.artifacts)

    # ---------------------------------------------------------------- process

    def env(self):
        env = dict(self.x.env())
        env.update(HOME=os.environ.get("HOME", self.workdir),
                   XDG_RUNTIME_DIR=self.x.runtime_dir,
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio_file)
        return env

    def start(self, env=None, wrapper=()):
        """Starts the game; a wrapper command, when given, sets the process up
        and then executes the game in its place, keeping the process id."""
        out = open(self.output_file, "wb")
        self.started_at = time.monotonic()
        self.process = self.suite.processes.start(
            [*wrapper, self.suite.game], cwd=self.workdir, env=env or self.env(), stdout=out,
            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    def exit_code(self, timeout=5.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not end within {timeout} s") from None

    def running(self):
        return self.process.poll() is None

    # ---------------------------------------------------------------- window

    def find_window(self, timeout=10.0):
        def search():
            if not self.running():
                raise Failure(f"the game ended (code {self.process.returncode}) "
                              "before its window showed")
            found = self.x.run("xdotool", "search", "--all", "--pid", str(self.process.pid),
                               "--name", "^Tavrelline$").split()
            # Only a window on the screen can be looked at.
            shown = [w for w in found if "IsViewable" in self.x.run("xwininfo", "-id", w)]
            return shown[-1] if shown else None

        self.window = wait_until(search, timeout, poll=0.02)
        if self.window is None:
            raise Failure(f"no window titled Tavrelline shown within {timeout} s")
        return self.window

    def shot(self):
        taken_at = time.monotonic()
        shot = pictures.grab_window(self.x.display, self.window)
        if shot is None:
            if not self.running():
                raise Failure(f"the game ended (code {self.process.returncode})")
            raise Failure("the game's window is gone")
        shot.taken_at = taken_at
        return shot

    def wait_shot(self, test, what, timeout=5.0, poll=0.03):
        """The first screenshot for which test holds; fails with `what` after
        timeout seconds, keeping the last screenshot."""
        last = None
        deadline = time.monotonic() + timeout
        while True:
            last = self.shot()
            if test(last):
                return last
            if time.monotonic() >= deadline:
                self.keep(last, what)
                raise Failure(f"{what}: not seen within {timeout} s")
            time.sleep(poll)

    def keep(self, shot, what):
        path = os.path.join(self.suite.artifacts, self.slug(what) + ".png")
        shot.save_png(path)
        return path

    def slug(self, what):
        text = f"{self.x.short_name} {self.label} {what}".lower()
        return re.sub(r"[^a-z0-9.]+", "-", text).strip("-")

    def focus(self):
        """Makes the game's window the one the keyboard goes to."""
        if self.x.with_wm:
            self.x.run("xdotool", "windowactivate", self.window)
        else:
            self.x.run("xdotool", "windowfocus", self.window)
        if not wait_until(lambda: self.x.run("xdotool", "getwindowfocus").strip() == self.window,
                          5):
            raise Failure("the game's window did not get the keyboard focus")

    # ---------------------------------------------------------------- keys

    def press(self, key, hold=0.08):
        """Presses a key, holds it for some frames and lets it go, as a player
        would; returns the moment it went down."""
        pressed_at = time.monotonic()
        self.x.run("xdotool", "keydown", key, "sleep", str(hold), "keyup", key)
        return pressed_at

    # ---------------------------------------------------------------- files

    def said(self):
        """What the game has written on its terminal so far."""
        try:
            with open(self.output_file, encoding="utf-8", errors="replace") as output:
                return output.read()
        except FileNotFoundError:
            return ""

    def told(self):
        """The game's own lines on its terminal, without SDL's."""
        return [line for line in self.said().splitlines() if line.startswith("tavrelline: ")]

    def log(self):
        try:
            with open(os.path.join(self.workdir, "Log.txt"), encoding="utf-8",
                      errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def audio(self):
        """What the game has played so far, as (samples a second, samples
        scaled to -1..1, all channels interleaved)."""
        rate, channels, kind = audio_format(self.log())
        with open(self.audio_file, "rb") as raw:
            data = raw.read()
        # The device writes samples in the machine's own byte order.
        samples = array.array(kind)
        samples.frombytes(data[:len(data) - len(data) % samples.itemsize])
        scale = {"h": 32768.0, "i": 2147483648.0, "f": 1.0}[kind]
        return rate * channels, [s / scale for s in samples]


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def audio_format(log):
    """The device format that Log.txt reports: rate, channels and the array
    type code of one sample."""
    line = next((line for line in log.splitlines() if " Hz" in line), "")
    rate = re.search(r"(\d+) Hz", line)
    channels = re.search(r"(\d+) channels?", line)
    if rate is None or channels is None:
        raise Failure("Log.txt does not name the audio format the game obtained")
    if "float" in line.lower():
        kind = "f"
    else:
        kind = "i" if "32-bit" in line else "h"
    return int(rate.group(1)), int(channels.group(1)), kind
