"""The behaviours a player sees and hears, each checked on a fresh run of the
game. Every check takes the suite and the X server to run in, and raises
Failure for what it did not see."""

import contextlib
import math
import operator
import os
import re
import shutil
import signal
import subprocess
import time

import pictures
from game import Failure, Game, cpu_seconds
from game import audio_format
from looks import black_share
from xserver import wait_until

PLAY_SECONDS = 30.0
PLAY_TOLERANCE = 0.3
# The load under way is finished first; one of the slow sounds takes about
# 0.6 s on an idle machine, and all of them over 5 s.
LOAD_QUIT_BOUND = 2.5


def expect(condition, message):
    if not condition:
        raise Failure(message)


@contextlib.contextmanager
def started_on_title(suite, x, label, workdir=None):
    """A game started in a working folder with the assets, on its title
    screen, with the keyboard going to it; it ends with the with block."""
    with Game(suite, x, label, workdir or suite.workdir(x, label)) as game:
        game.start()
        game.find_window()
        game.wait_shot(lambda s: suite.looks.shows(s, "title.png"), "title picture", timeout=10)
        game.focus()
        yield game


def enter_play(suite, game):
    pressed_at = game.press("Return")
    shot = game.wait_shot(suite.looks.shows_hud, "play HUD after Enter", timeout=3)
    return pressed_at, shot


def delete_ends_with_0(game, where):
    game.press("Delete")
    code = game.exit_code()
    expect(code == 0, f"Delete {where}: exit code {code}, not 0")


# -------------------------------------------------------------------- title


def title_window_music_and_hard(suite, x):
    """The window, the title picture and music, the HARD toggle, Delete on the
    title; records how long the game takes to show its first title frame."""
    with Game(suite, x, "title", suite.workdir(x, "title")) as game:
        game.start()
        window = game.find_window()
        game.wait_shot(lambda s: suite.looks.shows(s, "title.png"), "title picture", timeout=10,
                       poll=0)
        suite.figure(x, "start-up to the first title frame", time.monotonic() - game.started_at,
                     "s")

        names = x.run("xprop", "-id", window, "WM_NAME", "_NET_WM_NAME")
        expect(names.count('"Tavrelline"') == 2, f"window caption is not Tavrelline: {names!r}")
        size = x.run("xwininfo", "-id", window)
        expect(re.search(r"Width: 640\b", size) and re.search(r"Height: 480\b", size),
               f"client area is not 640 x 480:\n{size}")

        title_music_is_audible(game)

        game.focus()
        game.press("h")
        shot = game.wait_shot(lambda s: suite.looks.title_hard_label(s)[0] >= 15,
                              "red HARD after H")
        game.keep(shot, "title with HARD")
        _, corner = suite.looks.title_hard_label(shot)
        expect(578 <= corner[0] <= 592 and 456 <= corner[1] <= 472,
               f"HARD drawn at {corner}, not near (580, 460)")
        game.press("h")
        game.wait_shot(suite.looks.title_without_hard, "HARD gone after a second H")
        delete_ends_with_0(game, "on the title")


def title_music_is_audible(game):
    found = wait_until(lambda: loudness(game, at_least=1.5), 6, poll=0.1)
    expect(found is not None, "less than 1.5 s of sound captured from the title")
    peak, rms = found
    expect(peak >= 0.03 and rms >= 0.005,
           f"the title music is silent (peak {peak:.4f}, rms {rms:.4f} of full scale)")


def loudness(game, at_least):
    """Peak and RMS (of full scale) of what the game has played, once it has
    played at least that many seconds; else None."""
    try:
        per_second, samples = game.audio()
    except (FileNotFoundError, Failure):
        return None
    if len(samples) < per_second * at_least:
        return None
    # The first tenth of a second may be the device warming up.
    heard = samples[per_second // 10:]
    return max(abs(s) for s in heard), math.sqrt(sum(s * s for s in heard) / len(heard))


def music_started(game):
    """Waits for the title music: the title scene is made, so the frame loop,
    which reads the keys, is about to run."""
    def started():
        found = loudness(game, at_least=0.2)
        return found is not None and found[0] >= 0.03

    expect(wait_until(started, 10, poll=0.05), "no title music within 10 s")


# --------------------------------------------------------------------- play


ARROWS = [
    # key, axis, sign of the scroll, the hero's strip afterwards
    ("Right", "x", +1, "hero_right.png"),
    ("Down", "y", +1, "hero_front.png"),
    ("Left", "x", -1, "hero_left.png"),
    ("Up", "y", -1, "hero_back.png"),
]


def play_screen_arrows_escape_delete(suite, x):
    """The first frame of play, Escape back to the title with HARD off, the
    arrows, and Delete during play."""
    looks = suite.looks
    with started_on_title(suite, x, "play") as game:
        game.press("h")
        game.wait_shot(lambda s: looks.title_hard_label(s)[0] >= 15, "red HARD after H")
        _, first = enter_play(suite, game)
        game.keep(first, "first play frame")
        expect(looks.hero_match(first, "hero_front.png") >= 0.9,
               "the hero's front picture is not centred on (320, 240)")
        expect(looks.timer_text(first) >= 30, "no white timer text at (500, 32)")
        expect(looks.play_hard_label(first) >= 10, "no red HARD in the HUD in HARD mode")
        back_to_title(suite, game)

        for key, axis, sign, strip in ARROWS:
            arrow_scrolls_field(suite, game, key, axis, sign, strip)

        enter_play(suite, game)
        delete_ends_with_0(game, "during play")


def back_to_title(suite, game):
    game.press("Escape")
    title = game.wait_shot(lambda s: suite.looks.shows(s, "title.png"), "title after Escape")
    expect(suite.looks.title_without_hard(title), "HARD still shown after Escape to the title")


# Rows of the field to follow: clear of the HUD and of the hero at the centre.
FIELD_POINTS = [(x, y) for y in range(76, 470, 12) for x in (8, 150, 440, 584)]
HOLD_SECONDS = 0.3
# The hero walks 4 pixels a frame; the key may be seen a few frames more or
# less than the hold lasts.
WALK = range(4 * (round(HOLD_SECONDS * 60) - 4), 4 * (round(HOLD_SECONDS * 60) + 4) + 1)


def arrow_scrolls_field(suite, game, key, axis, sign, strip):
    """Holding the arrow walks the hero 4 pixels a frame: the field runs the
    other way beneath it while it stays at the centre, turned that way. Each
    walk starts a fresh play, before the first enemy comes; as one may still
    land on the hero and knock it 20 pixels, one walk of three must be clean."""
    along_axis = 0 if axis == "x" else 1
    walks = []
    for _ in range(3):
        _, before = enter_play(suite, game)
        game.press(key, HOLD_SECONDS)
        after = game.shot()
        back_to_title(suite, game)
        shift, votes, found = pictures.field_shift(before, after, FIELD_POINTS)
        if shift is None or votes < 8 or votes * 2 <= found:
            walks.append("unclear")
            continue
        walks.append(shift)
        if shift[along_axis] * sign in WALK and shift[1 - along_axis] == 0:
            break
    else:
        game.keep(before, f"before {key}")
        game.keep(after, f"after {key}")
        raise Failure(f"{key} held {HOLD_SECONDS} s never moved the field {WALK.start} to "
                      f"{WALK.stop - 1} pixels the right way; it moved {walks}")
    facing, match = suite.looks.hero_facing(after)
    expect(facing == strip and match >= 0.6,
           f"after {key} the hero centred on (320, 240) is {facing} ({match:.0%}), not {strip}")


# -------------------------------------------------------------------- pause


def inactive_window_pauses(suite, x):
    """While another window has the focus nothing moves and the timer stands;
    with the focus back, play goes on from where it stood."""
    looks = suite.looks
    with Other(suite, x) as other:
        with started_on_title(suite, x, "pause") as game:
            pressed_at, first = enter_play(suite, game)
            opening = looks.timer_box(first)
            tick = game.wait_shot(lambda s: looks.timer_box(s) != opening, "timer counting down")
            ticked_at = tick.taken_at
            expect(0.8 <= ticked_at - pressed_at <= 1.4,
                   f"the first number stood {ticked_at - pressed_at:.2f} s, not 1 s")
            expect(looks.timer_text(tick) >= 30, "the timer text went away")
            counting = looks.timer_box(tick)

            left_at = time.monotonic()
            other.take_focus()
            time.sleep(0.2)
            frozen = game.shot()
            moved = wait_until(lambda: game.shot().rgb != frozen.rgb, 2.0, poll=0.05)
            expect(not moved, "the game went on moving while its window was inactive")
            expect(looks.timer_box(frozen) == counting, "the timer moved while inactive")

            back_at = time.monotonic()
            game.focus()
            game.wait_shot(lambda s: s.rgb != frozen.rgb, "play going on when active again",
                           timeout=1.0)
            going = game.wait_shot(lambda s: looks.timer_box(s) != counting, "timer going on", 2)
            active = (left_at - ticked_at) + (going.taken_at - back_at)
            expect(0.7 <= active <= 1.35,
                   f"the timer's second took {active:.2f} s of active time, not 1 s")
            delete_ends_with_0(game, "after a pause")


class Other:
    """Another top-level window to give the focus to, far from the game's;
    shown for the length of a with block."""

    TITLE = "not the game"
    FAR_OFF = "+1300+1000"

    def __init__(self, suite, x, geometry=FAR_OFF):
        self.suite = suite
        self.x = x
        self.geometry = geometry
        self.process = None
        self.window = None

    def __enter__(self):
        self.process = self.suite.processes.start(
            ["xmessage", "-title", self.TITLE, "-geometry", self.geometry, "another window"],
            env=self.x.env(),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.window = wait_until(self._find, 10, poll=0.05)
            expect(self.window is not None, "the other window did not show")
        except BaseException:
            self.suite.processes.stop(self.process)
            raise
        return self

    def __exit__(self, *_):
        self.suite.processes.stop(self.process)

    def _find(self):
        # xmessage names no process id on its window: its title tells it apart.
        found = self.x.run("xdotool", "search", "--name", f"^{self.TITLE}$").split()
        return found[0] if found else None

    def take_focus(self):
        action = "windowactivate" if self.x.with_wm else "windowfocus"
        self.x.run("xdotool", action, self.window)
        focused = wait_until(
            lambda: self.x.run("xdotool", "getwindowfocus").strip() == self.window, 5)
        expect(focused, "the other window did not get the focus")

    def move_to(self, left, top):
        """Moves the window there, above the others."""
        self.x.run("xdotool", "windowmove", self.window, str(left), str(top),
                   "windowraise", self.window)


def uncovered_pause_shows_its_frame(suite, x):
    """A paused window, covered by another and uncovered again, shows its last
    frame again rather than what covered it."""
    with Other(suite, x, geometry="420x320" + Other.FAR_OFF) as other:
        with started_on_title(suite, x, "uncover") as game:
            other.take_focus()
            expect(wait_until(lambda: "paused" in game.log(), 3), "the game did not pause")
            left, top = place_of(x, game.window)

            def on_screen():
                return pictures.grab_screen(x.display).crop(left, top, left + 640, top + 480)

            other.move_to(left + 100, top + 80)
            covered = wait_until(lambda: not suite.looks.shows(on_screen(), "title.png", 0.99), 3)
            expect(covered, "the other window never covered the game's")
            other.move_to(1300, 1000)
            uncovered = wait_until(lambda: suite.looks.shows(on_screen(), "title.png", 0.99), 2)
            if not uncovered:
                game.keep(on_screen(), "uncovered while paused")
            expect(uncovered, "the title was not shown again once uncovered")
            expect("active again" not in game.log(), "the game was no longer paused")
            game.focus()
            delete_ends_with_0(game, "after being uncovered")


def place_of(x, window):
    """The top-left corner of the window's client area on the screen."""
    info = x.run("xwininfo", "-id", window)
    return (int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1)),
            int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1)))


# --------------------------------------------------------------- exits


def second_copy_exits_at_once(suite, x):
    """A second copy started in the first one's folder says why it leaves and
    leaves the first one's Log.txt as it was."""
    looks = suite.looks
    with started_on_title(suite, x, "first copy") as first:
        log = first.log()
        with Game(suite, x, "second copy", first.workdir) as second:
            second.start()
            code = second.exit_code(timeout=2)
            expect(code == 0, f"the second copy ended with code {code}, not 0")
            windows = x.run("xdotool", "search", "--name", "^Tavrelline$").split()
            expect(windows == [first.window], f"windows titled Tavrelline: {windows}")
            expect(second.told() == ["tavrelline: the game is already running"],
                   f"the second copy said {second.said()!r}")
        expect(first.running(), "the first copy ended when the second started")
        expect(first.log().startswith(log), "the second copy changed the first one's Log.txt")
        first.focus()
        first.press("h")
        first.wait_shot(lambda s: looks.title_hard_label(s)[0] >= 15,
                        "the first copy answering H after the second left")
        delete_ends_with_0(first, "on the first copy")
        whole = first.log()
        expect(whole.startswith(log) and "\0" not in whole and "end:" in whole,
               f"the first copy's Log.txt is not whole:\n{whole!r}")


def no_display_fails_and_says_so(suite, x):
    """With no display the game does not play on unseen: it ends at once,
    with a line on the terminal and a non-zero exit code."""
    dead = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    for display, why in ((None, "DISPLAY is not set"), (f":{dead}", "cannot be reached")):
        label = f"display {display or 'unset'}"
        with Game(suite, x, label, suite.workdir(x, label)) as game:
            env = {key: value for key, value in game.env().items() if key != "DISPLAY"}
            if display is not None:
                env["DISPLAY"] = display
            game.start(env)
            code = game.exit_code(timeout=5)
            took = time.monotonic() - game.started_at
            expect(code != 0, f"{label}: exit code 0")
            told = game.told()
            expect(len(told) == 1 and "tavrelline: cannot start: no display" in told[0]
                   and why in told[0], f"{label}: the game said {game.said()!r}")
            expect("not loaded" not in game.log(), f"{label}: Log.txt has a line for each asset")
            suite.figure(x, f"{label}: from start to exit", took, "s")


def hang_up_ends_cleanly(suite, x):
    """A closed terminal (SIGHUP) ends the game as SIGTERM does: through its
    own loop, with its end line, and exit code 0."""
    with started_on_title(suite, x, "hang-up") as game:
        game.process.send_signal(signal.SIGHUP)
        code = game.exit_code()
        expect(code == 0, f"after SIGHUP: exit code {code}, not 0")
        expect(re.search(r"end: \d+ frames", game.log()), "Log.txt has no end line")


def log_txt_that_is_not_a_plain_file(suite, x):
    """A Log.txt that is a link (symbolic or hard) or a FIFO is left alone:
    the game plays without a log, says so once, and writes through no link."""
    for kind in ("link", "dangling link", "FIFO", "hard link"):
        label = f"log as a {kind}"
        workdir = suite.workdir(x, label)
        log = os.path.join(workdir, "Log.txt")
        target = os.path.join(workdir, "the player's file")
        if kind in ("link", "hard link"):
            with open(target, "w") as keep:
                keep.write("the player's own words\n")
        if kind == "FIFO":
            os.mkfifo(log)
        elif kind == "hard link":
            os.link(target, log)
        else:
            os.symlink(target, log)
        what = {"FIFO": "is not a plain file",
                "hard link": "has more than one hard link"}.get(kind, "is a link")
        with started_on_title(suite, x, label, workdir) as game:
            expect(game.told() == [f"tavrelline: Log.txt {what}; running without a log, so this "
                                   "folder is not locked against a second copy"],
                   f"{label}: the game said {game.said()!r}")
            delete_ends_with_0(game, label)
        if kind in ("link", "hard link"):
            with open(target) as kept:
                expect(kept.read() == "the player's own words\n", "the link's target was written")
        elif kind == "dangling link":
            expect(not os.path.exists(target), "the dangling link's target was made")


def second_copy_from_another_environment(suite, x):
    """A second copy started in the first one's folder with another
    XDG_RUNTIME_DIR, as a desktop launcher and a shell may have, is refused
    all the same: the first copy holds the folder's Log.txt."""
    with started_on_title(suite, x, "first in the folder") as first:
        log = first.log()
        runtime = os.path.join(first.workdir, "another runtime dir")
        os.makedirs(runtime, mode=0o700)
        with Game(suite, x, "second from elsewhere", first.workdir) as second:
            second.start(dict(second.env(), XDG_RUNTIME_DIR=runtime))
            code = second.exit_code(timeout=2)
            expect(code == 0, f"the second copy ended with code {code}, not 0")
            expect(second.told() == ["tavrelline: the game is already running"],
                   f"the second copy said {second.said()!r}")
        expect(first.running(), "the first copy ended when the second started")
        expect(first.log().startswith(log), "the second copy changed the first one's Log.txt")
        first.focus()
        delete_ends_with_0(first, "on the first copy")
        whole = first.log()
        expect(whole.count("start:") == 1 and whole.count("end:") == 1,
               f"Log.txt is not the first copy's alone:\n{whole}")


def failed_log_write_is_told_once(suite, x):
    """A log write that fails, as on a full disk (here a limit on the file's
    size), is told once on the terminal, and the game plays on."""
    label = "log write fails"
    with Game(suite, x, label, suite.workdir(x, label)) as game:
        # The limit would stop the captured sound too; an ignored SIGXFSZ
        # turns a write past it into an error, as a full disk gives one.
        game.start(dict(game.env(), SDL_AUDIODRIVER="dummy"),
                   wrapper=["bash", "-c", 'trap "" XFSZ; exec prlimit --fsize=150 -- "$0"'])
        game.find_window()
        game.wait_shot(lambda s: suite.looks.shows(s, "title.png"), "title picture", timeout=10)
        game.focus()
        delete_ends_with_0(game, label)
        expect(game.told() == ["tavrelline: Log.txt cannot be written (File too large); the log "
                               "ends here"], f"the game said {game.said()!r}")
        expect(game.log().startswith("      0.") and len(game.log()) == 150,
               f"Log.txt does not hold the lines that fitted:\n{game.log()!r}")


def sigterm_while_loading_ends_at_once(suite, x):
    """SIGTERM sent while the game loads sounds that are slow to decode (legal
    ones, two minutes each at a rate that must be converted) ends the game
    after the load under way, with exit code 0, not after every load."""
    label = "slow sounds"
    workdir = suite.workdir(x, label)
    slow = os.path.join(x.scratch, "slow.ogg")
    subprocess.run(["sox", "-n", "-r", "32000", "-c", "2", "-C", "0", slow, "synth", "120",
                    "pinknoise", "vol", "0.3"], check=True, capture_output=True)
    os.unlink(os.path.join(workdir, "sounds"))
    for folder, _, files in os.walk(os.path.join(suite.source, "sounds")):
        into = os.path.join(workdir, os.path.relpath(folder, suite.source))
        os.makedirs(into, exist_ok=True)
        for name in files:
            if name.endswith(".ogg"):
                shutil.copy(slow, os.path.join(into, name))
    with Game(suite, x, label, workdir) as game:
        game.start()
        expect(wait_until(lambda: "audio:" in game.log(), 10), "the loads did not begin")
        time.sleep(0.5)
        sent = time.monotonic()
        game.process.send_signal(signal.SIGTERM)
        code = game.exit_code(timeout=15)
        took = time.monotonic() - sent
        log = game.log()
        expect(code == 0, f"after SIGTERM while loading: exit code {code}, not 0")
        expect(took < LOAD_QUIT_BOUND,
               f"ended {took:.2f} s after SIGTERM, not within {LOAD_QUIT_BOUND} s")
        expect("asked to quit while loading" in log,
               f"the loads were over before SIGTERM; they need slower sounds:\n{log}")
        expect("end: 0 frames" in log, f"frames were shown after SIGTERM:\n{log}")
        suite.figure(x, "SIGTERM while loading slow sounds: to the exit", took, "s")


def closing_the_window_exits_0(suite, x):
    with started_on_title(suite, x, "close") as game:
        x.run("wmctrl", "-i", "-c", hex(int(game.window)))
        code = game.exit_code()
        expect(code == 0, f"closing the window: exit code {code}, not 0")


# ------------------------------------------------------------ broken assets


def missing_image_folder(suite, x):
    workdir = suite.workdir(x, "no images", images=False)
    with Game(suite, x, "no images", workdir) as game:
        game.start()
        game.find_window()
        shot = game.wait_shot(lambda s: black_share(s) >= 0.99, "an empty title screen")
        log = wait_until(lambda: game.log() if "orb.png" in game.log() else None, 5)
        expect(log is not None, "Log.txt does not name the missing images")
        unnamed = [name for name in suite.image_files if f"image/{name}" not in log]
        expect(not unnamed, f"Log.txt does not name {unnamed}")
        told = game.told()
        expect(len(told) == 1 and f"no folder image/ in {workdir}" in told[0],
               f"the game said {told} of the missing folder, not one line")
        # Nothing on the screen tells that the game reads keys yet.
        music_started(game)
        game.focus()
        enter_play(suite, game)
        game.keep(shot, "empty title")
        delete_ends_with_0(game, "without images")


def truncated_strip(suite, x):
    looks = suite.looks
    workdir = suite.workdir(x, "cut strip", images=cut_strip(suite, "hero_front.png"))
    with started_on_title(suite, x, "cut strip", workdir) as game:
        log = game.log()
        expect("image/hero_front.png" in log, "Log.txt does not name image/hero_front.png")
        others = [name for name in suite.image_files
                  if name != "hero_front.png" and f"image/{name}" in log]
        expect(not others, f"Log.txt names images that loaded: {others}")
        _, shot = enter_play(suite, game)
        expect(looks.hero_match(shot, "hero_front.png") < 0.5,
               "the hero's front picture is drawn although its file is cut short")
        game.press("Right", 0.2)
        facing, match = looks.hero_facing(game.shot())
        expect(facing == "hero_right.png" and match >= 0.6,
               "the hero's other pictures are not drawn")
        delete_ends_with_0(game, "with a cut strip")


def cut_strip(suite, name):
    def fill(image_dir, source_dir):
        for file in suite.image_files:
            if file != name:
                os.symlink(os.path.join(source_dir, file), os.path.join(image_dir, file))
        with open(os.path.join(source_dir, name), "rb") as whole:
            data = whole.read()
        with open(os.path.join(image_dir, name), "wb") as cut:
            cut.write(data[:len(data) // 2])
    return fill


# ------------------------------------------------------- the whole 30 s play


def whole_play(suite, x, leave_by_delete):
    """HARD, then a play left alone to its end: its length, the result
    picture, the panel on I and off on a second I; then either Delete on the
    result, or Enter back to the title with HARD off. Records the frame rate
    and the CPU the game used."""
    looks = suite.looks
    with started_on_title(suite, x, "whole play") as game:
        game.press("h")
        game.wait_shot(lambda s: looks.title_hard_label(s)[0] >= 15, "red HARD after H")
        pressed_at, _ = enter_play(suite, game)
        cpu_from, cpu_at = cpu_seconds(game.process.pid), time.monotonic()

        # Play must last: look now and then until near its end, then closely.
        while time.monotonic() - pressed_at < PLAY_SECONDS - PLAY_TOLERANCE - 0.2:
            shot = game.shot()
            if not looks.shows_hud(shot):
                game.keep(shot, "play ended early")
                raise Failure(f"play ended after {time.monotonic() - pressed_at:.2f} s")
            time.sleep(0.5)
        result = game.wait_shot(lambda s: looks.result_name(s) is not None, "result picture",
                                timeout=2 * PLAY_TOLERANCE + 0.5, poll=0.0)
        lasted = result.taken_at - pressed_at
        suite.figure(x, "CPU of the game per second of play",
                     (cpu_seconds(game.process.pid) - cpu_from) / (time.monotonic() - cpu_at), "s")
        suite.figure(x, "play, from Enter to the result picture", lasted, "s")
        expect(abs(lasted - PLAY_SECONDS) <= PLAY_TOLERANCE,
               f"play lasted {lasted:.2f} s, not {PLAY_SECONDS} +- {PLAY_TOLERANCE}")
        name = looks.result_name(result)
        game.keep(result, "result")

        game.press("i")
        panel = game.wait_shot(lambda s: looks.shows_panel(s, name), "see-through panel on I")
        game.keep(panel, "result panel")
        expect(looks.result_scores_text(panel) >= 20, "no white scores line on the panel")
        expect(looks.result_hard_label(panel) >= 10, "no red HARD on the panel in HARD mode")
        game.press("i")
        game.wait_shot(lambda s: looks.shows(s, name, share=0.99), "panel gone on a second I")

        if leave_by_delete:
            delete_ends_with_0(game, "on the result")
        else:
            game.press("Return")
            title = game.wait_shot(lambda s: looks.shows(s, "title.png"), "title after Enter")
            expect(looks.title_without_hard(title), "HARD still on after the result")
            delete_ends_with_0(game, "on the title after a play")
        frame_rate_is_60(suite, x, game.log())


def frame_rate_is_60(suite, x, log):
    found = re.search(r"(\d+) frames in ([\d.]+) s", log)
    expect(found, "Log.txt has no line with the frames presented and the time")
    frames, seconds = int(found.group(1)), float(found.group(2))
    rate = frames / seconds if seconds > 0 else 0.0
    suite.figure(x, f"frame rate ({frames} frames in {seconds:.2f} s)", rate, "per s")
    expect(abs(rate - 60) <= 0.5, f"{rate:.2f} frames a second, not 60 +- 0.5")


# ---------------------------------------------------------- the bare loop


def bare_sdl_cpu(suite, x):
    """CPU per second of the bare SDL loop, to set the game's beside."""
    out = open(os.path.join(suite.scratch, "bare.txt"), "wb")
    bare = suite.processes.start([suite.bare, "6"], env=x.env(), stdout=out, stderr=out)
    try:
        found = wait_until(lambda: x.run("xdotool", "search", "--all", "--pid", str(bare.pid),
                                         "--name", "bare").strip(), 10, poll=0.02)
        expect(found, "the bare SDL loop showed no window")
        time.sleep(0.5)  # past its start-up
        cpu_from, at = cpu_seconds(bare.pid), time.monotonic()
        time.sleep(4.0)  # the measured stretch
        per_second = (cpu_seconds(bare.pid) - cpu_from) / (time.monotonic() - at)
        suite.figure(x, "CPU of the bare SDL loop per second", per_second, "s")
        expect(bare.wait(10) == 0, "the bare SDL loop failed")
    finally:
        suite.processes.stop(bare)


# ------------------------------------------------------------ the sound


FULL_SCALE = 32767 / 32768


def busy_round_never_clips(suite, x):
    """A round played for the most sound: the play music alone on the title
    (M switches to it), then play, where the hero walks a square through the
    items and stands still in the enemies' swarm, the damage thud restarting
    on its three play buffers, and last the time-up sound over the result
    music. No captured sample may reach full scale, and the busy play must
    stand out above the music alone. Records the capture's peak, the loudness
    (RMS) of the music alone and of the busiest second of play, and the
    count of samples at full scale."""
    with started_on_title(suite, x, "busy round") as game:
        game.press("m")
        time.sleep(0.5)
        music_from = captured(game)
        time.sleep(3.0)
        music_to = captured(game)
        play_from, per_second, samples = play_a_busy_round(suite, game)
        delete_ends_with_0(game, "after a busy round")

    peak = max(abs(s) for s in samples)
    full = sum(1 for s in samples if abs(s) >= FULL_SCALE)
    music = decibels(rms(samples[music_from:music_to]))
    busiest = decibels(busiest_second(samples[play_from:], per_second))
    suite.figure(x, "busy round: peak of the capture", decibels(peak), "dBFS")
    suite.figure(x, "busy round: RMS of the play music alone", music, "dBFS")
    suite.figure(x, "busy round: RMS of the busiest second of play", busiest, "dBFS")
    suite.figure(x, "busy round: samples at full scale", full, "")
    expect(full == 0, f"{full} captured samples at full scale: the mix clips")
    expect(busiest >= music + 3, f"the busiest second ({busiest:.1f} dBFS) is hardly louder than "
                                 f"the music alone ({music:.1f} dBFS): no effects were heard")


def play_a_busy_round(suite, game):
    """From the title, a round played for the most sound: the hero walks a
    square through the items, then stands in the enemies' swarm, and the
    time-up sound plays over the first of the result music. Returns where the
    play began in the capture, the capture's samples a second, and the
    capture."""
    enter_play(suite, game)
    play_from = captured(game)
    for key in ("Right", "Down", "Left", "Up") * 2:
        game.press(key, 1.0)
    game.wait_shot(lambda s: suite.looks.result_name(s) is not None, "result picture",
                   timeout=PLAY_SECONDS)
    time.sleep(1.5)
    per_second, samples = game.audio()
    return play_from, per_second, samples


def captured(game):
    """How many samples the game has played so far."""
    return len(game.audio()[1])


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else 0.0


def decibels(level):
    return 20 * math.log10(level) if level > 0 else float("-inf")


def busiest_second(samples, per_second):
    """The RMS of the loudest second, looked for in steps of a tenth."""
    step = per_second // 10
    tenths = [sum(s * s for s in samples[at:at + step])
              for at in range(0, len(samples) - step + 1, step)]
    loudest = max((sum(tenths[at:at + 10]) for at in range(len(tenths) - 9)), default=0.0)
    return math.sqrt(loudest / (10 * step))


SINE_HZ = 200.0
# What Vorbis and rounding leave on a quiet stretch of the sine.
SINE_NOISE = 64 / 32768
# A voice faded out instead of cut steepens the sum a little for a few
# milliseconds; a cut makes a step some twenty-five times the sine's own.
MOST_STEEPNESS = 1.5


def busy_round_never_clicks(suite, x):
    """The busy round again, with every sound of the game replaced by a smooth
    200 Hz sine: M halts the title tune mid-wave, and in play the damage
    sound's starts keep taking over its three play buffers. A sum of such
    sines, at any level, moves between neighbouring samples no more than the
    sine's slope at that level, so a larger step anywhere in the capture is a
    click made by the mixer. Records the largest step on the title (where M
    is pressed) and in play, and the steepest stretch as a multiple of what
    the sound around it could make by itself."""
    workdir = suite.workdir(x, "never clicks")
    os.remove(os.path.join(workdir, "sounds"))
    sines = os.path.join(os.path.dirname(suite.bare), "sine_sounds")
    subprocess.run([sines, os.path.join(suite.source, "assetlist", "asset-files.txt"), workdir],
                   check=True, timeout=60)
    with started_on_title(suite, x, "never clicks", workdir) as game:
        music_started(game)
        time.sleep(0.5)
        game.press("m")
        time.sleep(1.0)
        play_from, per_second, samples = play_a_busy_round(suite, game)
        rate, channels, _ = audio_format(game.log())
        delete_ends_with_0(game, "after a round of sines")

    play_from -= play_from % channels
    title_step, _ = steps_beyond_the_sine(samples[:play_from], channels, rate)
    play_step, _ = steps_beyond_the_sine(samples[play_from:], channels, rate)
    _, steepness = steps_beyond_the_sine(samples, channels, rate)
    suite.figure(x, "round of sines: largest step on the title", title_step * 32768, "")
    suite.figure(x, "round of sines: largest step in play", play_step * 32768, "")
    suite.figure(x, "round of sines: steepest step / the sine's own", steepness, "")
    expect(steepness <= MOST_STEEPNESS,
           f"a step {steepness:.1f} times the steepest the sines around it make: the mix clicks "
           f"(largest step {title_step * 32768:.0f} on the title, {play_step * 32768:.0f} in play)")


def steps_beyond_the_sine(samples, channels, rate):
    """The largest step between neighbouring samples of a channel, and the
    largest step as a multiple of the steepest that a sum of SINE_HZ sines
    can make at the level heard within a wave of it."""
    slope = 2 * math.sin(math.pi * SINE_HZ / rate)
    wave = round(rate / SINE_HZ)
    largest, steepest = 0.0, 0.0
    for channel in range(channels):
        heard = samples[channel::channels]
        steps = list(map(abs, map(operator.sub, heard[1:], heard[:-1])))
        peaks = [max(map(abs, heard[at:at + wave])) for at in range(0, len(heard), wave)]
        for block, at in enumerate(range(0, len(steps), wave)):
            step = max(steps[at:at + wave])
            level = max(peaks[max(block - 1, 0):block + 2])
            largest = max(largest, step)
            steepest = max(steepest, step / (slope * level + SINE_NOISE))
    return largest, steepest
