"""The drawn window frame on the real program: the rounded window, the icon and title in the caption band,
the caption buttons with their tooltips and hover glow, the close button, moving and resizing with the real
mouse, and the secondary windows drawn by the same frame. The blue style is chosen in pf.ini so that the
caption has a picture under it."""

import os
import time
import unittest

import numpy as np

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

W, H = 594, 360
CAPTION = 30
AWAY = (200, 700)
# The main window's caption buttons, left to right, with their tooltips.
BUTTONS = [("skin menu", "换皮肤", 26), ("main menu", "主菜单", 26), ("minimise", "最小化", 26), ("maximise", "最大化", 26), ("close", "关闭", 38)]


def button_boxes(width=W):
    """Client-coordinate boxes (left, top, right, bottom) of the caption buttons, as the frame lays them out:
    the strip is as wide as the pictures plus one pixel between two plus three, and ends a pixel past the
    client area; the buttons are 27 pixels apart, 18 high, the close button's box 40 wide."""
    strip = sum(b[2] for b in BUTTONS) + len(BUTTONS) - 1 + 3
    x0 = width - strip + 1
    boxes = []
    for i, (_, _, _) in enumerate(BUTTONS):
        left = x0 + 2 + 27 * i - 1
        boxes.append((left, 1, left + (40 if i == len(BUTTONS) - 1 else 26), 19))
    return boxes


def main_window():
    return h.find_window(MAIN_CAPTION, True)


def to_screen(window, box):
    left, top = window["rect"][0], window["rect"][1]
    return (left + box[0], top + box[1], left + box[2], top + box[3])


def region(caption):
    rows = h.poll(lambda: h.probe("region", h.window_arg(caption)), 10, 0.2, f"the region of {caption!r}")
    if "error" in rows[0]:
        raise AssertionError(rows[0]["error"])
    return rows[0]


def tooltip_text():
    rows = h.probe("tooltips")
    return rows[0]["text"] if rows else None


def differs(a, b, threshold=12.0):
    return float(np.abs(a.astype(np.int16) - b.astype(np.int16)).mean()) > threshold


class FrameTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        with open(self.data("pf.ini"), "wb") as f:
            f.write("[配置]\r\n1=蓝色风格\r\n".encode("gbk"))
        h.move(*AWAY)
        self.program = self.start(fade=True)

    def test_rounded_window_with_icon_and_title_in_the_caption(self):
        r = region(MAIN_CAPTION)
        self.assertTrue(r["has_region"], "the main window has a region")
        self.assertEqual(r["corners"], [False] * 4, "the corners lie outside the rounded region")
        self.assertTrue(r["centre"])
        window = main_window()
        left, top = window["rect"][0], window["rect"][1]
        icon = h.screenshot((left + 9, top + 5, left + 26, top + 22)).astype(np.float32)
        self.assertGreater(icon.std(), 20, "the program icon is drawn at the left of the caption")
        # The title: a new window text is drawn at once, the old one is gone from the band.
        title_box = (left + 29, top + 6, left + 300, top + 26)
        with_title = h.screenshot(title_box)
        self.assertGreater(int((with_title.min(axis=2) > 235).sum()), 40, "white title text")
        h.settext(hex(window["hwnd"]), "", " ")
        without = h.poll(lambda: (lambda s: [s] if differs(s, with_title, 3.0) else None)(h.screenshot(title_box)), 5,
                         0.1, "the title to be drawn again without its text")[0]
        self.assertLess(int((without.min(axis=2) > 235).sum()), 10, "no title text is left in the band")
        h.settext(hex(window["hwnd"]), "", MAIN_CAPTION)
        h.poll(lambda: not differs(h.screenshot(title_box), with_title, 1.0), 5, 0.1, "the title to come back")

    def test_no_magenta_pixel_at_the_window_corners(self):
        # The off-screen picture is cleared to magenta outside the rounded shape; none of it may show where the
        # window region lets the picture through.
        window = main_window()
        left, top, right, bottom = window["rect"]
        for name, (x0, y0) in {"top left": (left, top), "top right": (right - 8, top),
                               "bottom left": (left, bottom - 8), "bottom right": (right - 8, bottom - 8)}.items():
            corner = h.screenshot((x0, y0, x0 + 8, y0 + 8)).astype(np.int16)
            r, g, b = corner[..., 0], corner[..., 1], corner[..., 2]
            magenta = (r - g > 60) & (b - g > 60)
            self.assertEqual(int(magenta.sum()), 0, f"magenta at the {name} corner: {corner[magenta].tolist()}")

    def test_caption_buttons_show_their_tooltips_and_glow_in_turn(self):
        window = main_window()
        boxes = [to_screen(window, b) for b in button_boxes()]
        strip = (boxes[0][0] - 3, boxes[0][1], boxes[-1][2], boxes[-1][3])

        def crop(shot, box):
            return shot[box[1]:box[3], box[0]:box[2]]

        plain = h.screenshot()
        # Every button different from the caption band beside it: a picture is drawn there.
        for (name, _, _), box in zip(BUTTONS, boxes):
            beside = (box[0] - 150, box[1], box[2] - 150, box[3])
            self.assertTrue(differs(crop(plain, box), crop(plain, beside), 4.0), f"the {name} button is drawn")

        for (name, tip, _), box in zip(BUTTONS, boxes):
            h.move(*h.center(box))
            h.poll(lambda: tooltip_text() == tip, 8, 0.2, f"the tooltip {tip!r} of the {name} button")

        # From the main-menu button to the minimise button: the first fades out, the second in.
        h.move(*AWAY)
        h.poll(lambda: not differs(crop(h.screenshot(), strip), crop(plain, strip), 2.0), 5, 0.2,
               "the caption buttons to be plain again")
        h.move(*h.center(boxes[1]))
        h.poll(lambda: differs(crop(h.screenshot(), boxes[1]), crop(plain, boxes[1])), 3, 0.05,
               "the main-menu button to glow")
        began = time.monotonic()
        h.move(*h.center(boxes[2]))

        def moved_on():
            shot = h.screenshot()
            return (differs(crop(shot, boxes[2]), crop(plain, boxes[2]))
                    and not differs(crop(shot, boxes[1]), crop(plain, boxes[1]), 2.0))
        h.poll(moved_on, 3, 0.05, "the glow to move from the main-menu button to the minimise button")
        print(f"\n[glow moved within {1000 * (time.monotonic() - began):.0f} ms (eight ticks of 20 ms, plus screenshots)]")

    def test_close_button_hides_the_window_to_the_tray(self):
        window = main_window()
        close = to_screen(window, button_boxes()[-1])
        h.click(*h.center(close))
        h.poll(lambda: h.find_window(MAIN_CAPTION, False), 10, 0.2, "the main window to hide")
        self.assertTrue(self.program.alive(), "closing hides the window; the program goes on")

    def test_press_elsewhere_released_over_close_does_nothing(self):
        window = main_window()
        close = to_screen(window, button_boxes()[-1])
        left, top, right, bottom = window["rect"]
        h.move(left + 300, top + 200)
        h.xdotool("mousedown", 1)
        h.xdotool("mousemove", "--sync", *h.center(close))
        h.xdotool("mouseup", 1)
        h.move(*AWAY)
        h.holds(lambda: main_window() is not None, 2, 0.2, "the main window staying shown")

    def wait_rect(self, rect, what):
        try:
            return h.poll(lambda: (lambda w: w if w and w["rect"] == list(rect) else None)(main_window()), 10, 0.2,
                          what)["rect"]
        except AssertionError:
            window = main_window()
            raise AssertionError(f"{what}: the main window stands at {window['rect']} (shown at "
                                 f"{h.x_rect(window.get('xid'))}), not {list(rect)}")

    def test_caption_moves_and_edges_resize_never_below_the_minimum(self):
        left, top, right, bottom = main_window()["rect"]
        h.drag((left + 250, top + 15), 60, 40, main_window())
        left, top, right, bottom = self.wait_rect((left + 60, top + 40, right + 60, bottom + 40), "the caption drag")
        # The right edge, the bottom edge, then the bottom-right corner far inwards.
        h.drag((right - 1, top + 150), 50, 0, main_window())
        right += 50
        self.wait_rect((left, top, right, bottom), "the right edge drag")
        h.drag((left + 200, bottom - 1), 0, 30, main_window())
        bottom += 30
        self.wait_rect((left, top, right, bottom), "the bottom edge drag")
        h.drag((right - 2, bottom - 2), -700, -500, main_window())
        self.wait_rect((left, top, left + 200, top + 150), "the corner drag down to the smallest size")

    def test_maximise_keeps_the_work_area_and_restore_brings_the_size_back(self):
        before = main_window()["rect"]
        h.move(*AWAY)

        def caption_buttons():
            left, top, right, _ = main_window()["rect"]
            return h.screenshot((right - 140, top, right, top + 30)).astype(np.int32)
        def standing_still():
            first, second = caption_buttons(), caption_buttons()
            return [first] if np.abs(first - second).max() <= 2 else None
        plain = h.poll(standing_still, 10, 0.2, "the caption buttons to stand still")[0]
        info = h.probe("info")[0]
        screen_w, screen_h = info["screen"]
        maximise = to_screen(main_window(), button_boxes()[3])

        def maximised_window():
            w = main_window()
            return w if w and w["rect"][2] - w["rect"][0] == screen_w else None

        def click_maximise():
            # On a loaded machine Wine now and then loses a click that comes at once after the pointer's move;
            # the click is tried again while the window is still not maximised (once maximised, that point
            # holds no caption button any more).
            h.click(*h.center(maximise))
            try:
                return h.poll(maximised_window, 5, 0.2, "the window to be maximised")
            except AssertionError:
                print("[the click on the maximise button was not taken; clicking again]")
                return None

        # The work area: the whole screen here, where no task bar takes a part of it.
        maximised = h.poll(click_maximise, 20, 0.2, "the window to be maximised by a click on its button")
        self.assertEqual(maximised["rect"][:2], [0, 0])
        self.assertLessEqual(maximised["rect"][3], screen_h)
        # Without a window manager Wine leaves the X window of a maximised window at its old size, so no
        # real click can reach the restore button there: its press and release are posted to the window.
        restore = h.center(button_boxes(screen_w)[3])
        lparam = restore[0] | (restore[1] << 16)
        h.move(*AWAY)  # outside the restored window
        h.post(hex(maximised["hwnd"]), "", 0x0201, 1, lparam)  # WM_LBUTTONDOWN
        h.post(hex(maximised["hwnd"]), "", 0x0202, 0, lparam)  # WM_LBUTTONUP
        self.wait_rect(tuple(before), "the restored window")
        # Drawn again at its old size: the caption buttons as before, the maximise box not left lit (a window
        # that only shrinks gets no paint from the system).
        try:
            h.poll(lambda: np.abs(caption_buttons() - plain).max() <= 8, 10, 0.2, "the caption buttons as before")
        except AssertionError:
            raise AssertionError(f"the caption buttons differ from before the maximise by up to "
                                 f"{np.abs(caption_buttons() - plain).max()} after the restore")

    def test_secondary_windows_have_the_frame_too(self):
        bar = None
        for w in h.windows("", pid=h._target["pid"]):
            x0, y0, x1, y1 = w["rect"]
            if w["class"] == "LanxiForm" and (x1 - x0, y1 - y0) == (22, 150):
                bar = w
        self.assertIsNotNone(bar, "no side bar")
        hotkey = h.find_window(x.HOTKEY_CAPTION)
        naming = h.find_window(x.NAMING_CAPTION)
        numbers = [main_window()["skin"], hotkey["skin"], naming["skin"], bar["skin"]]
        self.assertEqual(sorted(numbers), [1, 2, 3, 4], f"every window is drawn by the frame: {numbers}")
        x.slot_menu_command(1, "设置快捷键")
        shown = h.wait_window(x.HOTKEY_CAPTION, True, 10)
        r = region(hex(shown["hwnd"]))
        self.assertEqual(r["corners"], [False] * 4)
        left, top, right, _ = shown["rect"]
        shot = h.screenshot()
        # A close button only (the window has neither minimise nor maximise box): 41-pixel strip at the right.
        close = shot[top + 2:top + 18, right - 40:right - 1].astype(np.float32)
        caption = shot[top + 2:top + 18, left + 150:left + 189].astype(np.float32)
        self.assertGreater(float(np.abs(close - caption).mean()), 4.0, "the close button is drawn")


if __name__ == "__main__":
    unittest.main()
