"""Edge docking of the real program on the 1280 x 800 screen: the main window (594 x 360) dragged by its
caption past the right edge or onto the top edge tucks itself away when the mouse leaves it, leaving one
column or row of pixels; the side bar stands beside it at the right edge, and a real click on the side bar or
the mouse on the remaining strip brings it back."""

import unittest

import harness as h
from harness import MAIN_CAPTION

SW = 1280
W, H = 594, 360
WS_EX_TOPMOST = 0x00000008
WM_SYSCOMMAND = 0x0112
SC_CLOSE = 0xF060
SC_MAXIMIZE = 0xF030
SIDE_BAR_TEXT = "澜\r\n\r\n汐\r\n\r\n音\r\n\r\n效"
AWAY = (200, 700)  # a mouse place outside the window wherever these tests put it


def main_window():
    return h.find_window(MAIN_CAPTION)


def side_bar():
    """The side bar: the program's caption-less 22 x 150 form window."""
    for w in h.windows("", pid=h._target["pid"]):
        x0, y0, x1, y1 = w["rect"]
        if w["class"] == "LanxiForm" and (x1 - x0, y1 - y0) == (22, 150):
            return w
    return None


def wait_rect(rect, what, timeout=5):
    """Waits for the main window to stand at rect (left, top, right, bottom); a tick is 100 ms."""
    def there():
        w = main_window()
        return w if w and w["rect"] == list(rect) else None
    try:
        return h.poll(there, timeout, 0.1, what)
    except AssertionError:
        raise AssertionError(f"{what}: the main window stands at {main_window()['rect']}, not {list(rect)}")


def wait_side_bar(visible, what, timeout=5):
    return h.poll(lambda: (lambda s: s if s and s["visible"] == visible else None)(side_bar()), timeout, 0.1, what)


def drag_caption(dx, dy):
    """Drags the main window by a point of its caption bar with the real mouse; returns its new rect."""
    x0, y0, _, _ = main_window()["rect"]
    grab = (x0 + 100, y0 + 15)
    h.drag(grab, dx, dy, main_window())
    return wait_rect((x0 + dx, y0 + dy, x0 + dx + W, y0 + dy + H), f"the drag by {dx}, {dy}")


def rect_at(left, top):
    return (left, top, left + W, top + H)


class DockingTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        h.move(*AWAY)
        self.program = self.start(fade=True)
        self.assertEqual(main_window()["rect"], list(rect_at(50, 50)))
        bar = side_bar()
        self.assertIsNotNone(bar, "no side bar window")
        self.assertFalse(bar["visible"])
        self.assertEqual(bar["rect"], [30, 170, 52, 320], "the side bar starts beside the main window")
        self.assertEqual(h.controls(hex(bar["hwnd"]))["按钮1"]["text"], SIDE_BAR_TEXT)

    def test_right_edge_hides_and_the_side_bar_brings_it_back(self):
        # Dragged so that its right edge passes the screen edge; the mouse is still on the caption.
        grabbed = drag_caption(1000, 100)
        top = grabbed["rect"][1]
        h.holds(lambda: main_window()["rect"] == list(rect_at(1050, top)) and not side_bar()["visible"], 0.5, 0.1,
                "no hiding while the mouse is over it")

        h.move(*AWAY)
        wait_rect(rect_at(SW - 1, top), "hiding at the right")
        bar = wait_side_bar(True, "the side bar to show")
        self.assertEqual(bar["rect"], [SW - 21, top + 120, SW + 1, top + 270])
        self.assertTrue(bar["exstyle"] & WS_EX_TOPMOST, "the side bar is always on top")
        self.assertFalse(main_window()["exstyle"] & WS_EX_TOPMOST)

        # A real click on the side bar: the window comes back with its right edge on the screen edge, and the
        # side bar, now under the mouse that is over the main window, hides at the next tick.
        h.click(SW - 10, top + 120 + 75)
        wait_rect(rect_at(SW - W, top), "the side bar click")
        wait_side_bar(False, "the side bar to hide")
        h.holds(lambda: main_window()["rect"] == list(rect_at(SW - W, top)), 0.5, 0.1,
                "the window staying while the mouse is on it")
        self.assertEqual(side_bar()["rect"], [SW - W - 20, top + 120, SW - W + 2, top + 270],
                         "the side bar followed the main window")

        # Away again, then the mouse on the last column of the screen within T .. T + 360 brings it back.
        h.move(*AWAY)
        wait_rect(rect_at(SW - 1, top), "hiding at the right again")
        wait_side_bar(True, "the side bar to show again")
        h.move(SW - 1, top + 360)
        wait_rect(rect_at(SW - W, top), "the mouse on the last column")
        wait_side_bar(False, "the side bar to hide after the mouse came back")
        self.assertTrue(main_window()["exstyle"] & WS_EX_TOPMOST, "a window that came back is always on top")

    def test_hidden_in_the_tray_while_hidden_at_the_right_keeps_the_side_bar_hidden(self):
        top = drag_caption(1000, 100)["rect"][1]
        h.move(*AWAY)
        wait_rect(rect_at(SW - 1, top), "hiding at the right")
        wait_side_bar(True, "the side bar to show")
        h.click_tray()  # a left click on the tray icon hides the main window
        h.poll(lambda: main_window() and not main_window()["visible"], 10, 0.1, "the main window to hide")
        wait_side_bar(False, "the side bar to hide with the main window")
        h.holds(lambda: not side_bar()["visible"] and main_window()["rect"] == list(rect_at(SW - 1, top)), 1.0, 0.1,
                "the side bar staying hidden while the main window is in the tray")

    def test_top_edge_hides_upward_and_comes_back_at_the_top_row(self):
        left = drag_caption(250, -50)["rect"][0]
        self.assertEqual(left, 300)
        h.move(*AWAY)
        wait_rect(rect_at(left, 1 - H), "hiding at the top")
        h.holds(lambda: not side_bar()["visible"], 0.3, 0.1, "no side bar at the top edge")
        self.assertFalse(main_window()["exstyle"] & WS_EX_TOPMOST)
        # Beyond the fixed hover width of 590 (but over the window's last pixels) nothing happens.
        h.move(left + 592, 0)
        h.holds(lambda: main_window()["rect"] == list(rect_at(left, 1 - H)), 0.5, 0.1,
                "the window staying hidden with the mouse beyond the hover width")
        h.move(left + 590, 0)
        wait_rect(rect_at(left, 0), "the mouse on the top row")
        self.assertTrue(main_window()["exstyle"] & WS_EX_TOPMOST, "a window that came back is always on top")
        self.assertFalse(side_bar()["visible"])

    def test_top_right_corner_hides_both_ways_at_once(self):
        drag_caption(1000, -50)
        h.move(*AWAY)
        wait_rect(rect_at(SW - 1, 1 - H), "hiding up and to the right")
        bar = wait_side_bar(True, "the side bar to show")
        self.assertEqual(bar["rect"], [SW - 21, 1 - H + 120, SW + 1, 1 - H + 270])
        # The corner pixel is all that is left; the mouse on it brings the window back in both directions.
        h.move(SW - 1, 0)
        wait_rect(rect_at(SW - W, 0), "the mouse in the corner")
        wait_side_bar(False, "the side bar to hide")

    def test_a_larger_window_hidden_at_the_top_comes_back_from_the_top_row(self):
        # 700 x 500: the fixed 590 x 360 hover area of a window hidden at the top lies wholly above the screen.
        h.place(main_window(), 300, 0, 700, 500)
        h.move(*AWAY)
        wait_rect((300, 1 - 500, 1000, 1), "hiding at the top")
        h.move(300 + 200, 0)
        wait_rect((300, 0, 1000, 500), "the mouse on the top row")

    def test_a_maximised_window_does_not_dock(self):
        h.post(MAIN_CAPTION, "", WM_SYSCOMMAND, SC_MAXIMIZE)
        maximised = h.poll(lambda: (lambda w: w if w and w["rect"][2] - w["rect"][0] >= SW else None)(main_window()),
                           10, 0.1, "the window to fill the screen's width")
        h.move(*AWAY)
        h.move(SW // 2, 790)
        h.holds(lambda: main_window()["rect"] == maximised["rect"] and not side_bar()["visible"], 1.0, 0.1,
                "a maximised window staying where it is, the side bar hidden")


class SideBarCloseTest(h.ProgramTestCase):

    def test_close_requests_on_the_side_bar_leave_it_and_docking_working(self):
        h.move(*AWAY)
        self.start(fade=True)
        bar = side_bar()
        self.assertIsNotNone(bar, "no side bar window")
        top = drag_caption(1000, 100)["rect"][1]
        h.move(*AWAY)
        wait_rect(rect_at(SW - 1, top), "hiding at the right")
        wait_side_bar(True, "the side bar to show")
        # WM_CLOSE as another program sends it, and the system command that Alt+F4 turns into. (The key itself
        # cannot be pressed on the side bar: it is shown without taking the focus, and a click on it is its
        # command, which takes the main window back.)
        for what, message, wparam in (("WM_CLOSE", h.WM_CLOSE, 0), ("Alt+F4: SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE)):
            with self.subTest(close=what):
                h.post(hex(bar["hwnd"]), "", message, wparam)
                # The close request is refused: the side bar stays, the same window, where it was.
                h.holds(lambda: (lambda s: s and s["hwnd"] == bar["hwnd"] and s["visible"])(side_bar()), 1.0, 0.1,
                        "the side bar staying after a close request")
        # Edge docking still works: back with a click on the side bar, away again when the mouse leaves.
        h.click(SW - 10, top + 120 + 75)
        wait_rect(rect_at(SW - W, top), "the side bar click")
        wait_side_bar(False, "the side bar to hide")
        h.move(*AWAY)
        wait_rect(rect_at(SW - 1, top), "hiding at the right again")
        self.assertEqual(wait_side_bar(True, "the side bar to show again")["hwnd"], bar["hwnd"])


if __name__ == "__main__":
    unittest.main()
