"""The opening animation on the real program: a layered window with per-pixel alpha whose face runs
through the animation's frames in order before the main window shows; and closing it with Alt+F4 (or a
close message) crashes nothing: the main window still comes up and the program keeps running."""

import glob
import os
import subprocess
import threading
import time

import numpy as np

import harness as h
from harness import MAIN_CAPTION

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = sorted(glob.glob(os.path.join(HERE, "..", "..", "resources", "art", "splash", "*.png")))
FW, FH = 324, 386


def over_black(path):
    raw = subprocess.run(["convert", path, "-background", "black", "-alpha", "remove", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return np.frombuffer(raw, np.uint8).reshape(FH, FW, 3).astype(np.int16)


class OpeningTest(h.ProgramTestCase):

    def splash(self, program):
        """The program's opening window: shown, without caption, of the frames' size."""
        def found():
            if not program.alive():
                raise AssertionError(f"the program ended (exit code {program.popen.returncode}) early")
            for w in h.windows(""):
                r = w["rect"]
                if w["visible"] and r[2] - r[0] == FW and r[3] - r[1] == FH:
                    return w
            return None
        window = h.poll(found, 30, 0.02, "the opening window")
        self.assertIn(h.unix_pid_of(window.get("xid")), set(h.process_tree(program.pid)), "it is the program's")
        return window

    def test_layered_window_shows_the_frames_in_order(self):
        frames = [over_black(p) for p in FRAMES]
        self.assertEqual(len(frames), 27)
        # The frames are centred on the screen; the screen is watched from the start, while the window
        # itself is looked up beside it (a probe takes longer than a frame).
        screen_w, screen_h = h.probe("info")[0]["screen"]
        x0, y0 = (screen_w - FW) // 2, (screen_h - FH) // 2
        program = self.start(wait=False)
        found = {}
        # The animation is over once the main window shows: the screen is watched until then (or until the
        # last frame was seen), not to the deadline, as the last frame may well slip between two reads.
        over = threading.Event()

        def find():
            try:
                window = found.setdefault("window", self.splash(program))
                h.poll(lambda: h.find_window(MAIN_CAPTION, True, pid=window["pid"]), 40, 0.1,
                       "the main window after the opening")
            except AssertionError:
                pass  # told below: no opening window found, or wait_main at the end
            finally:
                over.set()
        finder = threading.Thread(target=find)
        finder.start()
        seen = []
        deadline = time.monotonic() + 40
        while time.monotonic() < deadline and (not seen or seen[-1] < 27) and not over.is_set():
            shot = h.grab((x0, y0, x0 + FW, y0 + FH)).astype(np.int16)
            distances = [float(np.abs(shot - f).mean()) for f in frames]
            best = int(np.argmin(distances))
            if distances[best] < 12:
                seen.append(best + 1)
        finder.join()
        print(f"\n[frames seen on the screen, in order: {seen}]")
        window = found.get("window")
        self.assertIsNotNone(window, "the opening window was found")
        self.assertTrue(window["layered"], "the opening window is layered")
        self.assertIsNone(window["alpha"], "its face has per-pixel alpha, not one opacity for the window")
        # A screen read may take several ticks of the animation on a busy machine, so only some frames are caught.
        self.assertGreaterEqual(len(set(seen)), 2, f"more than one frame of the animation was shown: {seen}")
        self.assertEqual(seen, sorted(seen), "the frames come in order")
        self.wait_main(program)

    def test_closing_the_opening_window_crashes_nothing(self):
        for how in ("alt+F4", "WM_CLOSE"):
            with self.subTest(how):
                program = self.start(wait=False)
                window = self.splash(program)
                if how == "alt+F4":
                    h.focus(window)
                    h.key("alt+F4")
                else:
                    h.post(hex(window["hwnd"]), "", 0x0010)  # WM_CLOSE
                # The program refuses the close: the main window still comes up, and the program runs on.
                def settled():
                    if not program.alive():
                        raise AssertionError(f"the program ended (exit code {program.popen.returncode}) after "
                                             f"{how} on its opening window")
                    return "main" if h.find_window(MAIN_CAPTION, True, pid=window["pid"]) else None
                outcome = h.poll(settled, 40, 0.2, "the program to show its main window")
                h.holds(program.alive, 2, 0.2, "the program running on")
                crash = [w for w in h.windows() if w["visible"] and ("winedbg" in w["class"].lower() or
                                                                     "error" in w["caption"].lower())]
                self.assertFalse(crash, f"no crash dialog: {crash}")
                print(f"\n[{how} on the opening window: {outcome}]")
                self.stop_programs(program)
