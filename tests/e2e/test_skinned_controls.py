"""The skinned buttons and text boxes of the real program, seen on the screen: a sound button's caption in the
colour the program gives it with the skin showing at its rounded corners, its hover look drawn once on entry
and taken back on leave, and the song list still showing its selection after a typed search. The blue style
is chosen so that the skin picture lies behind the controls."""

import unittest

import numpy as np

import e2e_extras as x
import harness as h
import test_songs as songs
from harness import MAIN_CAPTION

AWAY = (200, 700)
SLOT_CAPTION = "开场音乐"


def caption_pixels(shot):
    """Pixels in the sound buttons' caption colour 0xFF8800 (blue 255, green 136, red 0), edges included."""
    r, g, b = (shot[..., i].astype(np.int16) for i in range(3))
    return int(((b >= 190) & (r <= 90) & (g >= 80) & (g <= 190)).sum())


def mean_difference(a, b):
    return float(np.abs(a.astype(np.int16) - b.astype(np.int16)).mean())


class SoundButtonLookTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        with open(self.data("pf.ini"), "wb") as f:
            f.write("[配置]\r\n1=蓝色风格\r\n".encode("gbk"))
        h.write_ini(self.data("标题.ini"), {"配置": {"1": SLOT_CAPTION}})
        h.move(*AWAY)
        self.start(fade=True)
        self.rect = h.poll(lambda: (lambda c: c["rect"] if c.get("visible") and c.get("text") == SLOT_CAPTION
                                    else None)(h.control("按钮1")), 20, 0.2, "the named sound button")

    def shot(self):
        return h.screenshot(self.rect)

    CORNERS = {"top left": (0, 0), "top right": (0, -1), "bottom left": (-1, 0), "bottom right": (-1, -1)}

    def wrong_corners(self):
        """Corners that do not show the blue skin picture, with their colours."""
        shot = self.shot()
        return {name: tuple(int(v) for v in shot[y, x0]) for name, (y, x0) in self.CORNERS.items()
                if int(shot[y, x0][2]) - int(shot[y, x0][0]) <= 40}

    def wait_drawn(self):
        """The button drawn in full: its caption in 0xFF8800 and the skin at its rounded corners (the window's
        background may still be on its way when the caption first shows)."""
        h.poll(lambda: caption_pixels(self.shot()) >= 12, 15, 0.2, "the caption drawn in 0xFF8800")
        try:
            h.poll(lambda: not self.wrong_corners(), 15, 0.2, "the skin at the corners")
        except AssertionError:
            self.fail(f"corners not showing the blue skin: {self.wrong_corners()}")

    def test_caption_in_its_colour_and_the_skin_at_the_corners(self):
        # The rounded corners leave the skin picture (light blue) in view, where a plain button has its grey
        # edge; the middle of the button is the painted face.
        self.wait_drawn()

    def test_hover_look_drawn_once_and_taken_back_on_leave(self):
        self.wait_drawn()
        plain = h.poll(lambda: (lambda s: [s] if mean_difference(s, self.shot()) == 0 else None)(self.shot()), 5,
                       0.2, "a still button")[0]
        h.move(*h.center(self.rect))
        hot = h.poll(lambda: (lambda s: [s] if mean_difference(s, plain) > 2.0 else None)(self.shot()), 5, 0.05,
                     "the hover look")[0]
        # Moving on inside the button draws nothing new.
        for dx in range(-20, 21, 4):
            h.move(h.center(self.rect)[0] + dx, h.center(self.rect)[1])
        h.holds(lambda: mean_difference(self.shot(), hot) < 0.5, 1.0, 0.1, "the hover look to stay as drawn")
        h.move(*AWAY)
        h.poll(lambda: mean_difference(self.shot(), plain) < 0.5, 10, 0.05, "the plain look back after leaving")


class SongListSelectionLookTest(songs.SongPageCase):

    def test_selection_still_shows_after_a_search(self):
        self.start()
        self.open_song_page()
        box = self.song_list()
        h.click_rect(h.control("编辑框1")["rect"])
        h.poll(lambda: self.search_text() == "", 5, 0.1, "the search box to empty on focus")
        x.type_keys("qt")
        h.poll(lambda: self.selected() == [2], 5, 0.1, "qt to select 晴天")
        _, y = self.item_point(2, box)
        other_y = self.item_point(5, box)[1]
        left, right = box["rect"][0] + 4, box["rect"][2] - 24

        def row(at):
            return h.screenshot((left, at - 3, right, at + 3)).astype(np.int16)

        # The selected row stands out from an unselected one by its highlight.
        h.poll(lambda: mean_difference(row(y), row(other_y)) > 30, 5, 0.1, "the selected row highlighted")


if __name__ == "__main__":
    unittest.main()
