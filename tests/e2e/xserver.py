"""The virtual X server (and window manager) the suite runs the game in, and the
book of every process the suite starts, so that each one ends, whatever
happens to the suite."""

import ctypes
import os
import select
import signal
import subprocess
import time

_PR_SET_PDEATHSIG = 1
# Looked up before any fork: the child only makes the call.
_LIBC = ctypes.CDLL(None)


def _end_with_parent():
    # Should the suite itself be killed outright, the kernel still stops what
    # it started.
    _LIBC.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class Processes:
    """Starts processes and ends them: each by its own id, never by name."""

    def __init__(self):
        self._started = []

    def start(self, args, **options):
        process = subprocess.Popen(args, preexec_fn=_end_with_parent, **options)
        self._started.append(process)
        return process

    def stop(self, process, grace=3.0):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(grace)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def stop_all(self):
        while self._started:
            self.stop(self._started.pop())


def wait_until(test, timeout, poll=0.05):
    """test()'s first true result within timeout seconds, else None."""
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(poll)


class XServer:
    """An Xvfb on a free display, with openbox on it when asked."""

    WIDTH = 1600
    HEIGHT = 1200

    def __init__(self, processes, scratch, with_wm):
        self.processes = processes
        self.with_wm = with_wm
        self.scratch = scratch
        self.display = None
        # The game's lock against a second copy lives here: one per server, so
        # that runs on different servers never meet.
        self.runtime_dir = os.path.join(scratch, "runtime")
        self._server = None
        self._wm = None

    @property
    def name(self):
        return "with openbox" if self.with_wm else "without a window manager"

    @property
    def short_name(self):
        return "openbox" if self.with_wm else "bare-x"

    def env(self):
        return {"DISPLAY": self.display, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}

    def start(self):
        os.makedirs(self.runtime_dir, mode=0o700, exist_ok=True)
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.scratch, "xvfb.log"), "wb")
        self._server = self.processes.start(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.WIDTH}x{self.HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log, stdin=subprocess.DEVNULL)
        os.close(write_end)
        number = self._read_display(read_end)
        os.close(read_end)
        if number is None:
            raise RuntimeError("Xvfb did not start (see xvfb.log)")
        self.display = f":{number}"
        if self.with_wm:
            self._start_wm()

    def _read_display(self, fd):
        text = b""
        deadline = time.monotonic() + 15
        while not text.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.2)
            if ready:
                chunk = os.read(fd, 64)
                if not chunk:
                    break
                text += chunk
            elif self._server.poll() is not None:
                break
        return int(text) if text.strip().isdigit() else None

    def _start_wm(self):
        home = os.path.join(self.scratch, "wm-home")
        os.makedirs(home, exist_ok=True)
        env = dict(self.env(), HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home)
        log = open(os.path.join(self.scratch, "openbox.log"), "wb")
        self._wm = self.processes.start(["openbox"], env=env, stdout=log, stderr=log,
                                        stdin=subprocess.DEVNULL)
        if not wait_until(self._wm_ready, 15):
            raise RuntimeError("openbox did not take over the screen (see openbox.log)")

    def _wm_ready(self):
        done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                              capture_output=True, text=True)
        return "window id" in done.stdout

    def stop(self):
        for process in (self._wm, self._server):
            if process is not None:
                self.processes.stop(process)

    def run(self, *args, timeout=10):
        """An X tool's standard output; empty when it fails."""
        done = subprocess.run(list(args), env=self.env(), capture_output=True, text=True,
                              timeout=timeout)
        return done.stdout if done.returncode == 0 else ""
