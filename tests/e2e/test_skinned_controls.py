"""The skinned buttons and text boxes of the real program, seen on the screen: a sound button's caption in the
colour the program gives it with the skin showing at its rounded corners, its hover look drawn once on entry
and taken back on leave, the corners of the first page's sound buttons showing the picture beside them after
start-up and after each style of the skin menu, the song list's lines in red with its selection still shown
after a typed search, the hover look of the search box's and the song list's frames, and the hotkey window's
radio buttons drawn by the skin. The blue style is chosen for the button look so that the skin picture lies
behind the controls."""

import os
import unittest

import numpy as np

import e2e_extras as x
import harness as h
import test_frame as frame
import test_skin_menu as skin_menu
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


# The skin menu's five styles, in its order.
STYLES = ["默认风格", "淡雅风格", "蓝色风格", "绿色风格", "紫色风格"]
STYLES_STORED = ["底图", "淡雅风格", "蓝色风格", "绿色风格", "紫色风格"]
# Neighbours outside a button's corner pixel (dy, dx), for each corner.
OUTSIDE = {"top left": ((0, -1), (-1, 0), (-1, -1)), "top right": ((0, 1), (-1, 0), (-1, 1)),
           "bottom left": ((0, -1), (1, 0), (1, -1)), "bottom right": ((0, 1), (1, 0), (1, 1))}


def choose_style(item):
    """Picks a style from the skin menu of the caption button "换皮肤" with the real mouse."""
    window = frame.main_window()
    h.focus(window)
    h.click(*h.center(frame.to_screen(window, frame.button_boxes()[0])))
    menu = h.poll(h.menus, 10, 0.1, "the skin menu")[0]
    h.click(*x.menu_item_point(menu, skin_menu.MENU.index(item), len(skin_menu.MENU)))
    h.poll(lambda: not h.menus(), 10, 0.1, "the skin menu to close")


class SoundButtonCornersTest(h.ProgramTestCase):
    """The rounded corners of the sound buttons on the first page show the picture beside them, after start-up
    and after each of the five styles: neither the black of a background not drawn yet nor the previous
    style. A corner pixel lies outside the button's rounded shape, so it is the picture behind the button
    with the tab page's tint, as its neighbours outside the button are."""

    NAMES = [f"按钮{n}" for n in range(1, 21)]

    def buttons(self):
        def visible():
            found = h.controls()
            return [found[n] for n in self.NAMES] if all(n in found and found[n]["visible"] for n in self.NAMES) \
                else None
        return h.poll(visible, 20, 0.3, "the sound buttons of the first page")

    def wrong_corners(self):
        """Corners whose colour is far from every neighbour outside the button, with both colours."""
        buttons = self.buttons()
        shot = h.screenshot().astype(np.int16)
        wrong = []
        for b in buttons:
            if b.get("focused"):
                continue  # the focus glow covers the corners
            left, top, right, bottom = b["rect"]
            corners = {"top left": (top, left), "top right": (top, right - 1), "bottom left": (bottom - 1, left),
                       "bottom right": (bottom - 1, right - 1)}
            for name, (y, x0) in corners.items():
                pixel = shot[y, x0]
                nearest = min((shot[y + dy, x0 + dx] for dy, dx in OUTSIDE[name]),
                              key=lambda n: int(np.abs(n - pixel).max()))
                if int(np.abs(nearest - pixel).max()) > 24:
                    wrong.append(f"{b['name']} {name}: {pixel.tolist()} beside {nearest.tolist()}")
        return wrong

    def wait_corners(self, when):
        try:
            h.poll(lambda: not self.wrong_corners(), 15, 0.3, f"the corners to show the picture {when}")
        except AssertionError:
            self.fail(f"corners {when} not showing the picture beside them: {self.wrong_corners()}")

    def test_corners_show_the_picture_after_start_up_and_each_style(self):
        h.move(*AWAY)
        self.start(fade=True)
        self.wait_corners("after start-up")
        for item, stored in zip(STYLES, STYLES_STORED):
            choose_style(item)
            pf = self.data("pf.ini")
            h.poll(lambda: os.path.exists(pf) and h.ini_value(pf, "配置", "1") == stored, 10, 0.1, f"{item} stored")
            h.move(*AWAY)
            self.wait_corners(f"after {item}")


class SongListSelectionLookTest(songs.SongPageCase):

    def test_lines_drawn_in_red(self):
        # The song list's text colour is 0x0000FF: red. Its frame and scroll bar are left out of the count.
        self.start(fade=True)
        self.open_song_page()
        left, top, right, bottom = self.song_list()["rect"]
        area = (left + 4, top + 4, right - 22, bottom - 4)

        def counts():
            shot = h.screenshot(area).astype(np.int16)
            r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
            return int(((r >= 160) & (g <= 90) & (b <= 90)).sum()), int(((r <= 60) & (g <= 60) & (b <= 60)).sum())

        h.poll(lambda: counts()[0] >= 60, 10, 0.2, "the song titles drawn in red")
        self.assertEqual(counts()[1], 0, "no text in black")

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


def accent_share(shot):
    """How far the pixels lean to the skin's accent (teal: blue and green above red), on average."""
    return float((shot[..., 2].astype(np.int16) - shot[..., 0].astype(np.int16)).mean())


class TextBoxHoverLookTest(songs.SongPageCase):
    """The song page's search box and song list take the hover look on their frame (a wider border in the
    skin's teal accent, over the grey of the picture behind) while the mouse is over them, and give it back
    when it leaves."""

    def test_frame_takes_the_hover_look_and_gives_it_back(self):
        h.move(*AWAY)
        self.start()
        self.open_song_page()
        for name in ("编辑框1", "列表框1"):
            left, top, right, bottom = h.control(name)["rect"]
            # The left side of the frame ring (both have a 2 px sunken edge), away from the corners.
            strip = (left, top + 3, left + 2, bottom - 3)
            h.poll(lambda: abs(accent_share(h.screenshot(strip))) < 10, 5, 0.1, f"{name}'s plain look")
            h.move((left + right) // 2, (top + bottom) // 2)
            h.poll(lambda: accent_share(h.screenshot(strip)) > 40, 5, 0.05, f"{name}'s hover look")
            h.move(*AWAY)
            h.poll(lambda: abs(accent_share(h.screenshot(strip))) < 10, 10, 0.05,
                   f"{name}'s plain look back after leaving")


RADIOS = ["单选框1", "单选框2", "单选框3", "单选框4"]  # SHIFT, CTRL, AIL, 无


def teal_pixels(shot):
    """Pixels of the skin's radio dot, whose rim is teal (red 0, green 128, blue 128)."""
    r, g, b = (shot[..., i].astype(np.int16) for i in range(3))
    return int(((r <= 60) & (g >= 90) & (b >= 90) & (np.abs(g - b) <= 30)).sum())


class HotkeyRadioLookTest(h.ProgramTestCase):
    """The hotkey window's four radio buttons are drawn by the skin: the checked one shows the skin's teal dot,
    the others none; a click moves the check and the dot."""

    def dots(self):
        controls = h.controls(x.HOTKEY_CAPTION)
        return [teal_pixels(h.screenshot(controls[name]["rect"])) for name in RADIOS]

    def wait_dot_on(self, index, what):
        h.poll(lambda: (lambda d: d[index] >= 4 and sum(d) == d[index])(self.dots()), 10, 0.2, what)

    def test_checked_radio_button_shows_the_skins_dot(self):
        h.move(*AWAY)
        self.start(fade=True)
        x.slot_menu_command(1, "设置快捷键")
        h.wait_window(x.HOTKEY_CAPTION, True, 10)
        # A slot without a hotkey opens with "无" checked.
        h.poll(lambda: [x.control_state(n, x.HOTKEY_CAPTION, "checked") for n in RADIOS] == [0, 0, 0, 1], 5, 0.1,
               "无 checked")
        h.move(*AWAY)
        self.wait_dot_on(3, "the skin's dot on 无")
        h.click_rect(h.control("单选框2", x.HOTKEY_CAPTION)["rect"])
        h.poll(lambda: [x.control_state(n, x.HOTKEY_CAPTION, "checked") for n in RADIOS] == [0, 1, 0, 0], 5, 0.1,
               "CTRL checked alone")
        h.move(*AWAY)
        self.wait_dot_on(1, "the skin's dot on CTRL alone")


if __name__ == "__main__":
    unittest.main()
