"""The skin menu "换皮肤" of the main window's caption, with the real mouse: each built-in style writes its
stored value to pf.ini and puts its own picture under the window (compared with the picture itself,
stretched the same way), and the next start shows it again; a picture of the user's own through the real
open-file dialog is copied byte for byte to data\\zdpf\\皮肤.jpg and survives a restart; cancelling changes
nothing; a copy that cannot be made leaves pf.ini as it was."""

import os
import shutil
import subprocess

import numpy as np

import e2e_extras as x
import harness as h
import test_frame as frame
from harness import MAIN_CAPTION

HERE = os.path.dirname(os.path.abspath(__file__))
SKINS = os.path.join(HERE, "..", "..", "resources", "art", "skins")
W, H = 594, 360
MENU = ["默认风格", "淡雅风格", "蓝色风格", "绿色风格", "紫色风格", "自定皮肤"]
STORED = ["底图", "淡雅风格", "蓝色风格", "绿色风格", "紫色风格", "自定义"]
FILES = ["default.jpg", "elegant.jpg", "blue.png", "green.jpg", "purple.jpg"]
# A plain part of the client area: below the caption, right of the tab bar, above the contact buttons.
PLAIN = (312, 36, 580, 60)


def stretched(path):
    """The picture stretched over the whole window, as RGB rows."""
    raw = subprocess.run(["convert", path, "-alpha", "remove", "-resize", f"{W}x{H}!", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return np.frombuffer(raw, np.uint8).reshape(H, W, 3)


def plain_area(window=None):
    window = window or frame.main_window()
    left, top = window["rect"][0], window["rect"][1]
    shot = h.screenshot((left + PLAIN[0], top + PLAIN[1], left + PLAIN[2], top + PLAIN[3]))
    return shot[:, :, :3].astype(np.int16)


def distance(shot, picture):
    part = picture[PLAIN[1]:PLAIN[3], PLAIN[0]:PLAIN[2]].astype(np.int16)
    return float(np.abs(shot - part).mean())


class SkinMenuTest(h.ProgramTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.pictures = [stretched(os.path.join(SKINS, f)) for f in FILES]

    def setUp(self):
        super().setUp()
        h.move(200, 700)
        self.program = self.start(fade=True)

    def choose(self, item):
        window = frame.main_window()
        h.focus(window)
        h.click(*h.center(frame.to_screen(window, frame.button_boxes()[0])))
        menu = h.poll(h.menus, 10, 0.1, "the skin menu")[0]
        h.click(*x.menu_item_point(menu, MENU.index(item), len(MENU)))
        h.poll(lambda: not h.menus(), 10, 0.1, "the skin menu to close")

    def stored(self):
        path = self.data("pf.ini")
        return h.ini_value(path, "配置", "1") if os.path.exists(path) else None

    def wait_picture(self, picture, others, what):
        """Waits until the plain area is the given picture, nearer to it than to any other."""
        def shows():
            shot = plain_area()
            near = distance(shot, picture)
            return near < 25 and all(near < distance(shot, o) - 5 for o in others)
        h.poll(shows, 10, 0.2, what)

    def test_each_style_is_shown_stored_and_restored(self):
        for i, name in enumerate(MENU[:5]):
            self.choose(name)
            h.poll(lambda: self.stored() == STORED[i], 10, 0.1, f"pf.ini to hold {STORED[i]!r}")
            others = [p for j, p in enumerate(self.pictures) if j != i]
            self.wait_picture(self.pictures[i], others, f"the {name} picture under the window")
        self.stop_programs()
        self.start(fade=True)
        self.wait_picture(self.pictures[4], self.pictures[:4], "the purple style again after a restart")

    def own_picture(self):
        path = os.path.join(self.work, "mine.png")
        subprocess.run(["convert", "-size", "400x300", "gradient:#20c040-#c02080", path], check=True)
        return path, stretched(path)

    def pick_in_dialog(self, path):
        dialog = h.poll(lambda: next((w for w in h.windows(cls="#32770") if w["visible"]), None), 20, 0.2,
                        "the open-file dialog")
        if path is None:
            h.key("Escape")
        else:
            edits = [c for c in h.probe("controls", hex(dialog["hwnd"])) if c["class"] == "Edit" and c["visible"]]
            h.click_rect(edits[-1]["rect"])
            x.type_keys(h.windows_path(path))
            h.key("Return")
        h.poll(lambda: not [w for w in h.windows(cls="#32770") if w["visible"] and w["hwnd"] == dialog["hwnd"]],
               10, 0.2, "the open-file dialog to close")

    def test_own_picture_is_copied_unchanged_and_survives_a_restart(self):
        path, picture = self.own_picture()
        self.choose("自定皮肤")
        self.pick_in_dialog(path)
        copy = self.data(os.path.join("zdpf", "皮肤.jpg"))
        h.poll(lambda: self.stored() == "自定义", 10, 0.1, "pf.ini to hold 自定义")
        with open(path, "rb") as a, open(copy, "rb") as b:
            self.assertEqual(a.read(), b.read(), "the copy holds the PNG's bytes unchanged")
        self.wait_picture(picture, self.pictures, "the user's picture under the window")
        os.remove(path)  # only the copy keeps it
        self.stop_programs()
        self.start(fade=True)
        self.wait_picture(picture, self.pictures, "the user's picture again after a restart")

    def test_cancelling_changes_nothing(self):
        self.choose("绿色风格")
        h.poll(lambda: self.stored() == "绿色风格", 10, 0.1, "pf.ini to hold 绿色风格")
        self.wait_picture(self.pictures[3], self.pictures[:3] + self.pictures[4:], "the green picture")
        before = open(self.data("pf.ini"), "rb").read()
        self.choose("自定皮肤")
        self.pick_in_dialog(None)
        # Where the dialog was is painted again; then the green picture stays.
        self.wait_picture(self.pictures[3], self.pictures[:3] + self.pictures[4:], "the green picture again")
        h.holds(lambda: distance(plain_area(), self.pictures[3]) < 25, 1.5, 0.2, "the green picture staying")
        self.assertEqual(open(self.data("pf.ini"), "rb").read(), before)

    def test_failed_copy_shows_the_picture_but_keeps_the_stored_style(self):
        self.choose("紫色风格")
        h.poll(lambda: self.stored() == "紫色风格", 10, 0.1, "pf.ini to hold 紫色风格")
        # A file where the folder would be: neither the folder nor the copy can be made.
        shutil.rmtree(self.data("zdpf"))
        with open(self.data("zdpf"), "wb") as blocker:
            blocker.write(b"x")
        path, picture = self.own_picture()
        self.choose("自定皮肤")
        self.pick_in_dialog(path)
        self.wait_picture(picture, self.pictures, "the user's picture under the window for this run")
        h.holds(lambda: self.stored() == "紫色风格", 1.5, 0.2, "pf.ini keeping 紫色风格")
        self.assertFalse(os.path.isdir(self.data("zdpf")))
        self.assertTrue(self.program.alive())
