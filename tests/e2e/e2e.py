"""The real game in a real window: starts its own virtual X servers, one bare
and one with openbox, runs the built game in them with its pictures and
sounds, drives it with real key presses, and checks what a player would see
and hear. Prints the performance figures at the end.

Usage: e2e.py GAME BARE_SDL_LOOP [--source DIR] [--artifacts DIR]
"""

import argparse
import os
import re
import shutil
import signal
import sys
import tempfile
import time
import traceback

import checks
from game import Failure
from looks import Looks
from xserver import Processes, XServer

EVERY_SERVER = [
    checks.title_window_music_and_hard,
    checks.play_screen_arrows_escape_delete,
    checks.inactive_window_pauses,
    checks.uncovered_pause_shows_its_frame,
    checks.second_copy_exits_at_once,
    checks.missing_image_folder,
    checks.truncated_strip,
]
WITH_WM_ONLY = [checks.closing_the_window_exits_0]
# What the window manager changes nothing in: one server will do.
FIRST_SERVER_ONLY = [
    checks.busy_round_never_clips,
    checks.busy_round_never_clicks,
    checks.no_display_fails_and_says_so,
    checks.hang_up_ends_cleanly,
    checks.log_txt_that_is_not_a_plain_file,
    checks.second_copy_from_another_environment,
    checks.failed_log_write_is_told_once,
    checks.sigterm_while_loading_ends_at_once,
]


class Suite:
    def __init__(self, game, bare, source, artifacts, scratch):
        self.game = game
        self.bare = bare
        self.source = source
        self.artifacts = artifacts
        self.scratch = scratch
        self.processes = Processes()
        self.looks = Looks(os.path.join(source, "image"))
        # The names of the game's picture files in image/.
        self.image_files = [os.path.basename(path) for _, path in read_asset_list(source)
                            if path.startswith("image/")]
        self.failures = []
        self._figures = []

    def workdir(self, x, label, images=True):
        """A fresh working folder for one run of the game: the sounds, and the
        images as asked (True: the game's own, False: none, or a function
        that fills the folder)."""
        base = os.path.join(x.scratch, re.sub(r"[^a-z0-9]+", "-", label.lower()))
        path, n = base, 1
        while os.path.exists(path):
            n += 1
            path = f"{base}-{n}"
        os.makedirs(path)
        os.symlink(os.path.join(self.source, "sounds"), os.path.join(path, "sounds"))
        if images is True:
            os.symlink(os.path.join(self.source, "image"), os.path.join(path, "image"))
        elif images:
            os.makedirs(os.path.join(path, "image"))
            images(os.path.join(path, "image"), os.path.join(self.source, "image"))
        return path

    def figure(self, x, label, value, unit):
        self._figures.append((x.name, label, value, unit))

    def figures(self):
        return list(self._figures)

    def run(self, x, check, *args):
        name = check.__name__.replace("_", " ")
        started = time.monotonic()
        problem = None
        try:
            check(self, x, *args)
        except Failure as failure:
            problem = str(failure)
        except Exception:  # a fault of the suite, reported as such
            problem = "suite error:\n" + traceback.format_exc()
        took = time.monotonic() - started
        if problem is None:
            print(f"ok    {x.name}: {name} ({took:.1f} s)", flush=True)
        else:
            self.failures.append(f"{x.name}: {name}")
            print(f"FAIL  {x.name}: {name} ({took:.1f} s)\n      {problem}", flush=True)


def main():
    args = parse_args()
    for tool in ("Xvfb", "openbox", "xdotool", "xwd", "xprop", "xwininfo", "wmctrl", "xmessage"):
        if shutil.which(tool) is None:
            print(f"e2e: {tool} is missing (scripts/install-deps.sh installs it)")
            return 1
    shutil.rmtree(args.artifacts, ignore_errors=True)
    os.makedirs(args.artifacts)
    scratch = tempfile.mkdtemp(prefix="tavrelline-e2e-")
    suite = Suite(os.path.abspath(args.game), os.path.abspath(args.bare),
                  os.path.abspath(args.source), args.artifacts, scratch)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    servers = []
    try:
        preload(suite)
        for with_wm in (False, True):
            folder = os.path.join(scratch, "openbox" if with_wm else "bare-x")
            os.makedirs(folder)
            servers.append(XServer(suite.processes, folder, with_wm))
            servers[-1].start()
        run_all(suite, servers)
    finally:
        for server in servers:
            server.stop()
        suite.processes.stop_all()
        shutil.rmtree(scratch, ignore_errors=True)
    print_figures(suite)
    print(f"screenshots and logs: {args.artifacts}")
    if suite.failures:
        print(f"{len(suite.failures)} end-to-end check(s) failed:")
        for failure in suite.failures:
            print(f"  {failure}")
        return 1
    print("every end-to-end check passed")
    return 0


def read_asset_list(source):
    """The game's picture and sound files as (kind, path) pairs, from the list
    that the tests and the asset generator share."""
    with open(os.path.join(source, "assetlist", "asset-files.txt")) as listing:
        return [tuple(line.split()) for line in listing
                if line.strip() and not line.startswith("#")]


def parse_args():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("bare")
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(here)))
    parser.add_argument("--artifacts")
    args = parser.parse_args()
    if args.artifacts is None:
        args.artifacts = os.path.join(os.path.dirname(os.path.abspath(args.game)),
                                      "e2e-artifacts")
    return args


def preload(suite):
    """Reads the reference pictures before anything is timed."""
    for name in ("title.png", "result_win.png", "result_lose.png"):
        suite.looks.screen(name)
    for strip in ("hero_front.png", "hero_back.png", "hero_left.png", "hero_right.png"):
        suite.looks.cells(strip)


def run_all(suite, servers):
    for x in servers:
        # A result is left by Delete on one server and by Enter on the other.
        suite.run(x, checks.whole_play, x.with_wm)
        for check in EVERY_SERVER + (WITH_WM_ONLY if x.with_wm else []):
            suite.run(x, check)
        if x is servers[0]:
            for check in FIRST_SERVER_ONLY:
                suite.run(x, check)
        suite.run(x, checks.bare_sdl_cpu)


def print_figures(suite):
    """Prints the figures, and keeps them in figures.txt beside the
    screenshots, since ctest shows a passing test's output only when asked."""
    figures = suite.figures()
    lines = [f"  {server}: {label}: {value:.3f} {unit}" for server, label, value, unit in figures]
    cpu = {}
    for server, label, value, _ in figures:
        if label.startswith("CPU"):
            cpu.setdefault(server, {})["bare" if "bare" in label else "game"] = value
    for server, pair in cpu.items():
        if len(pair) == 2 and pair["bare"] > 0:
            lines.append(f"  {server}: CPU of the game / the bare SDL loop: "
                         f"{pair['game'] / pair['bare']:.2f}")
    text = "figures:\n" + "\n".join(lines) + "\n"
    print(text, end="")
    with open(os.path.join(suite.artifacts, "figures.txt"), "w") as out:
        out.write(text)


if __name__ == "__main__":
    sys.exit(main())
