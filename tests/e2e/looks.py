"""What the game's screens should look like, told from the game's own picture
files and its fixed layout: the title, the play HUD, the hero at the centre,
the timer, the HARD labels and the result panel."""

import os

import pictures
from pictures import count_pixels, is_red, is_white, match_fraction

GREY_HUD = (150, 150, 150)
HUD_ROWS = 64
TIMER_BOX = (500, 32, 640, 64)
TITLE_HARD_BOX = (570, 450, 640, 480)
PLAY_HARD_BOX = (426, 36, 490, 62)
RESULT_HARD_BOX = (396, 66, 470, 92)
RESULT_SCORES_BOX = (166, 66, 396, 92)
# Between the scores line and the first advice line: only the panel's black.
PANEL_CLEAR_BOX = (152, 92, 488, 128)
# The see-through black lets (255 - 150) / 255 of the picture through.
PANEL_SHADE = 105 / 255
HERO_TOP_LEFT = (320 - 32, 240 - 32)
HERO_STRIPS = ("hero_front.png", "hero_back.png", "hero_left.png", "hero_right.png")


class Looks:
    """The reference pictures, read once from the game's image folder."""

    def __init__(self, image_dir):
        self.image_dir = image_dir
        self._cache = {}

    def _png(self, name):
        if name not in self._cache:
            self._cache[name] = pictures.load_png(os.path.join(self.image_dir, name))
        return self._cache[name]

    def screen(self, name):
        """A whole-screen picture as the game shows it: drawn over black."""
        key = ("screen", name)
        if key not in self._cache:
            self._cache[key] = pictures.over_black(self._png(name))
        return self._cache[key]

    def cells(self, name):
        """The two 64 x 64 animation cells of a strip file."""
        strip = self._png(name)
        return [strip.crop(0, 0, 64, 64), strip.crop(64, 0, 128, 64)]

    # ------------------------------------------------------------------ title

    def shows(self, shot, name, share=0.95):
        return match_fraction(shot, self.screen(name), step=8) >= share

    def title_hard_label(self, shot):
        """The red pixels near (580, 460) that the title picture has not got:
        their count and the top-left corner of their bounds."""
        title = self.screen("title.png")
        left, top, right, bottom = TITLE_HARD_BOX
        found = [(x, y) for y in range(top, bottom) for x in range(left, right)
                 if is_red(shot.pixel(x, y))
                 and not pictures.close(shot.pixel(x, y), title.pixel(x, y), 40)]
        if not found:
            return 0, None
        return len(found), (min(x for x, _ in found), min(y for _, y in found))

    def title_without_hard(self, shot):
        return match_fraction(shot, self.screen("title.png"), box=TITLE_HARD_BOX, step=1) >= 0.99

    # ------------------------------------------------------------------- play

    def shows_hud(self, shot):
        """The grey panel over exactly the top 64 rows, where no bar, number,
        icon or text is drawn."""
        inside = [(x, y) for y in (0, 1, 2, 3, 61, 62, 63) for x in range(40, 496, 4)]
        grey = sum(pictures.close(shot.pixel(x, y), GREY_HUD, 3) for x, y in inside)
        below = [(x, HUD_ROWS) for x in range(0, 640, 4)]
        grey_below = sum(pictures.close(shot.pixel(x, y), GREY_HUD, 3) for x, y in below)
        return grey >= 0.98 * len(inside) and grey_below < 0.5 * len(below)

    def hero_match(self, shot, strip):
        """How well the better cell of the strip lies centred on (320, 240)."""
        best = 0.0
        for cell in self.cells(strip):
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    at = (HERO_TOP_LEFT[0] + dx, HERO_TOP_LEFT[1] + dy)
                    best = max(best, match_fraction(shot, cell, at=at, step=2, tolerance=16))
        return best

    def hero_facing(self, shot):
        """The hero strip that best fits the centre, and how well."""
        fits = {strip: self.hero_match(shot, strip) for strip in HERO_STRIPS}
        best = max(fits, key=fits.get)
        return best, fits[best]

    @staticmethod
    def timer_text(shot):
        return count_pixels(shot, TIMER_BOX, is_white)

    @staticmethod
    def timer_box(shot):
        return shot.crop(*TIMER_BOX).rgb

    @staticmethod
    def play_hard_label(shot):
        return count_pixels(shot, PLAY_HARD_BOX, is_red)

    # ----------------------------------------------------------------- result

    def result_name(self, shot):
        """Which result picture the window shows, or None."""
        for name in ("result_win.png", "result_lose.png"):
            if self.shows(shot, name):
                return name
        return None

    def shows_panel(self, shot, name):
        picture = self.screen(name)
        shaded = match_fraction(shot, picture, box=PANEL_CLEAR_BOX, step=4, tolerance=8,
                                scale=PANEL_SHADE)
        untouched = min(match_fraction(shot, picture, box=box, step=8)
                        for box in ((0, 0, 144, 480), (496, 0, 640, 480), (0, 266, 640, 480)))
        return shaded >= 0.95 and untouched >= 0.97

    @staticmethod
    def result_scores_text(shot):
        return count_pixels(shot, RESULT_SCORES_BOX, is_white)

    @staticmethod
    def result_hard_label(shot):
        return count_pixels(shot, RESULT_HARD_BOX, is_red)


def black_share(shot, step=8):
    points = [(x, y) for y in range(0, shot.height, step) for x in range(0, shot.width, step)]
    return sum(shot.pixel(x, y) == (0, 0, 0) for x, y in points) / len(points)
