"""The engine's own widgets on the real program: the volume slider drawn by the skin follows the real mouse
(hover thumb, drag) and sets the volume that is heard; a skinned message box is rounded, fades in, shows its
red close pill under the mouse and closes from it."""

import time
import unittest

import numpy as np

import harness as h
from harness import MAIN_CAPTION
from test_playback import PlaybackCase

MESSAGE_BOX_CAPTION = "皮肤消息框"
MESSAGE_BOX_CHECK = "LanxiShowSkinnedMessageBoxCheck"  # registered window message the main window answers
AWAY = (200, 700)


def accent_columns(shot):
    """Columns of a slider screenshot where the accent value line is drawn (blue well above red)."""
    img = shot.astype(np.int16)
    accent = (img[:, :, 2] - img[:, :, 0]) > 60
    return set(np.nonzero(accent.any(axis=0))[0].tolist())


def changed_pixels(a, b):
    return int((np.abs(a.astype(np.int16) - b.astype(np.int16)).max(axis=2) > 40).sum())


def blue_style(case):
    """The blue style in pf.ini, so that the skin picture lies under the widgets."""
    with open(case.data("pf.ini"), "wb") as f:
        f.write("[配置]\r\n1=蓝色风格\r\n".encode("gbk"))


class SliderTest(PlaybackCase):

    def test_slider_follows_the_mouse_and_sets_the_volume(self):
        blue_style(self)
        h.move(*AWAY)
        self.start(fade=True)
        self.load_buttons()
        slider = self.buttons["滑块条1"]
        left, top, right, bottom = slider["rect"]
        self.assertEqual(slider["pos"], 100)
        plain = h.poll(lambda: (lambda s: [s] if accent_columns(s) else None)(h.screenshot(slider["rect"])), 10, 0.2,
                       "the accent line of the slider at 100")[0]
        full_line = max(accent_columns(plain)) - min(accent_columns(plain))
        self.assertGreater(full_line, (right - left) // 2, "at 100 the accent line runs along the channel")

        # Hovered: the dot grows into the 11-pixel thumb (some 60 pixels change); away again: back to the dot.
        h.move(right - 8, (top + bottom) // 2)
        hovered = h.poll(lambda: (lambda s: [s] if changed_pixels(s, plain) >= 30 else None)(
            h.screenshot(slider["rect"])), 5, 0.1, "the hover thumb")[0]
        # The thumb is where the look changed: that is where the mouse takes hold of it.
        diff = np.abs(hovered.astype(np.int16) - plain.astype(np.int16)).max(axis=2) > 40
        columns = np.nonzero(diff.any(axis=0))[0]
        thumb_x = left + int(columns.min() + columns.max()) // 2
        h.move(*AWAY)
        h.poll(lambda: changed_pixels(h.screenshot(slider["rect"]), plain) <= 3, 5, 0.1,
               "the thumb to shrink back to the dot")

        rec = self.record()
        opening = lambda s: h.dominant_frequency(s) > 800
        t0 = self.click_slot(11)
        start0 = rec.wait_block(t0, opening, what="the opening of slot 11")
        rec.wait_covered(start0 + 0.9)
        full = h.rms(rec.span(start0 + 0.4, start0 + 0.9))
        self.assertGreater(full, 0.05, "slot 11 was not heard")

        # Drag the thumb from the right end to the middle with the real mouse.
        middle = (top + bottom) // 2
        h.move(thumb_x, middle)
        h.xdotool("mousedown", 1)
        h.xdotool("mousemove", "--sync", (left + right) // 2 + 10, middle)
        h.xdotool("mousemove", "--sync", (left + right) // 2, middle)
        h.xdotool("mouseup", 1)
        t_drag = time.monotonic()
        pos = h.poll(lambda: (lambda p: p if 15 <= p <= 85 else None)(h.control("滑块条1")["pos"]), 5, 0.1,
                     "the slider to follow the drag")
        h.move(*AWAY)
        moved = h.poll(lambda: (lambda s: [s] if accent_columns(s) and
                                max(accent_columns(s)) - min(accent_columns(s)) < full_line * 0.9 else None)(
            h.screenshot(slider["rect"])), 5, 0.1, "the accent line to shorten with the drag")[0]
        line = max(accent_columns(moved)) - min(accent_columns(moved))
        self.assertAlmostEqual(line / full_line, pos / 100, delta=0.2, msg=f"line {line} of {full_line} at {pos}")

        target = pos / 100
        settled = rec.wait_block(t_drag, lambda s: abs(h.rms(s) / full - target) < 0.05, block=0.05,
                                 what=f"the level to follow the slider to {pos}")
        rec.wait_covered(settled + 0.5)
        level = h.rms(rec.span(settled, settled + 0.5)) / full
        rec.stop()
        print(f"\n[slider dragged to {pos}: level ratio {level:.3f}, accent line {line} of {full_line} px]")
        self.assertAlmostEqual(level, target, delta=0.05)


class MessageBoxTest(h.ProgramTestCase):

    def show_box(self):
        """Shows the box, sampled from its first moment; returns the box and its opacity samples."""
        main = h.find_window(MAIN_CAPTION, True)
        watch = h.watch(MESSAGE_BOX_CAPTION, 3000, 5, appear=True)
        h.probe("regpost", hex(main["hwnd"]), MESSAGE_BOX_CHECK)
        box = h.poll(lambda: h.find_window(MESSAGE_BOX_CAPTION, True), 20, 0.1, "the skinned message box")
        return box, [s.get("alpha") for s in watch.result() if s.get("visible")]

    def test_message_box_is_rounded_fades_in_and_closes_from_its_pill(self):
        blue_style(self)
        h.move(*AWAY)
        self.start(fade=True)
        box, seen = self.show_box()
        final = h.poll(lambda: (lambda w: w if w and w["alpha"] == 250 else None)(
            h.find_window(MESSAGE_BOX_CAPTION, True)), 10, 0.05, "the message box to fade in to 250")
        print(f"\n[message box opacity sampled while shown: {seen}]")
        self.assertTrue(final["layered"])
        self.assertGreater(final["skin"], 0, "the box is a skinned window")
        self.assertTrue(all(a is not None and a <= 250 for a in seen), "shown only through its opacity")
        self.assertTrue(any(0 < a < 250 for a in seen), "the box fades in: shown between clear and full")
        self.assertEqual(seen, sorted(seen), "the opacity only rises while fading in")
        region = h.probe("region", hex(final["hwnd"]))[0]
        self.assertTrue(region["has_region"])
        self.assertEqual(region["corners"], [False] * 4, "the corners lie outside the rounded region")

        left, top, right, bottom = final["rect"]
        pill = (right - 36 + 7, top + 4, right - 8, top + 19)

        def red(shot):
            img = shot.astype(np.int16)
            return int(((img[:, :, 0] - img[:, :, 1]) > 50).sum())

        before = red(h.screenshot(pill))
        h.move(right - 18, top + 11)
        h.poll(lambda: red(h.screenshot(pill)) > before + 20, 5, 0.1, "the red close pill")
        h.move(left + 20, top + 12)
        h.poll(lambda: red(h.screenshot(pill)) <= before + 5, 5, 0.1, "the pill to go when the mouse moves on")
        h.click(right - 18, top + 11)
        h.poll(lambda: h.find_window(MESSAGE_BOX_CAPTION) is None, 10, 0.1, "the box to close from its close box")
        self.assertIsNotNone(h.find_window(MAIN_CAPTION, True), "the program goes on")


if __name__ == "__main__":
    unittest.main()
