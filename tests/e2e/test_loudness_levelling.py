"""音量均衡 on the real program: two tones 14 dB apart are heard 14 dB apart with the switch off and alike with
it on, the switch is chosen from the menu of a right click on the volume slider and kept after a restart
(with the sounds' measurements, so the first presses after it are levelled), the slot's tip tells the
loudness and the gain, the first press of a newly imported sound is levelled already, and a choice that
cannot be saved is told and changes nothing."""

import math
import os
import re
import subprocess
import time
import unittest

import e2e_extras as x
import harness as h

ITEM = "音量均衡"
NOT_SAVED = "音量均衡的设置未能保存"
# Two tones 14 dB apart: 440 Hz at -6 dBFS and 660 Hz at -20 dBFS, stereo.
TONES = {"响亮.wav": (440, -6), "轻声.wav": (660, -20)}
SLOTS = {"1": "响亮.wav", "2": "轻声.wav"}
AWAY = (1270, 790)  # a point of the bare screen, outside the program's windows
TIP_LINE = re.compile(r"响度 −(\d+\.\d) LUFS，均衡 ([+−])(\d+\.\d) dB")


def make_tone(path, hz, gain_db, seconds=3):
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", str(seconds), "sine", str(hz),
                    "gain", str(gain_db)], check=True)


def db(level):
    return 20 * math.log10(max(level, 1e-9))


class LevellingCase(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        for name, (hz, gain_db) in TONES.items():
            make_tone(os.path.join(self.folder, "mp3", name), hz, gain_db)
        h.write_ini(self.data("路径.ini"), {"配置": dict(SLOTS)})

    def settings(self):
        path = self.data("配置.ini")
        return open(path, "rb").read().decode("gbk") if os.path.exists(path) else ""

    def buttons(self):
        names = ["按钮1", "按钮2", "滑块条1"]
        return h.poll(lambda: (lambda c: c if all(n in c and c[n]["visible"] for n in names) else None)(
            h.controls()), 15, 0.3, "the slot buttons and the volume slider")

    def choose_levelling(self):
        """Right-clicks the volume slider and clicks the first item of the menu that pops up."""
        slider = self.buttons()["滑块条1"]["rect"]

        def pop_up():
            h.click(*h.center(slider), button=3)
            try:
                return h.poll(lambda: ([m for m in h.menus() if m.get("items")] or [None])[0], 3, 0.1, "the menu")
            except AssertionError:
                return None

        menu = h.poll(pop_up, 30, 0.2, "the volume slider's menu after a right click")
        texts = [item["text"] for item in menu["items"]]
        self.assertEqual(texts[0], ITEM, texts)
        point = x.menu_item_point(menu, 0, len(texts))

        def choose():
            h.click(*point)
            try:
                return h.poll(lambda: not [m for m in h.menus() if m.get("items")], 5, 0.1, "the menu to close")
            except AssertionError:
                return None

        h.poll(choose, 20, 0.2, "the menu to close after a click on its item")

    def heard(self, rec, slot):
        """Presses a slot and returns the level (dBFS RMS) of a second of its tone, once it has started."""
        button = self.buttons()[f"按钮{slot}"]["rect"]
        pressed = time.monotonic()
        h.click_rect(button)
        onset = rec.wait_onset(pressed, 10, f"slot {slot} to be heard")
        rec.wait_covered(onset + 1.4)
        return db(h.rms(rec.span(onset + 0.3, onset + 1.3)))

    def tip_lines(self, name, wanted, timeout=40):
        """Rests the real mouse on a button until its tooltip's lines satisfy `wanted`; returns them. Each try
        comes back from outside the window onto another pixel of the button, which the program sees as a move."""
        rect = h.control(name)["rect"]
        point = h.center(rect)
        seen = []

        def shown():
            h.move(*AWAY)
            h.rest_on(rect)
            for text in h.poll(lambda: [r["text"] for r in h.probe("tooltips")] or None, 3, 0.2, "a tooltip"):
                seen.append(text)
                if wanted(text.split("\r\n")):
                    return text.split("\r\n")
            return None
        try:
            return h.poll(lambda: self._try(shown), timeout, 0.3, f"the tooltip of {name}")
        except AssertionError:
            # Where the mouse's messages went tells a tip that never came from one the probe missed.
            state = {k: v for k, v in h.control(name).items() if k in ("captured", "capture", "inmenu")}
            self.fail(f"the tooltip of {name} never showed what was wanted; last seen: {seen[-3:]} "
                      f"({len(seen)} tooltips seen); {name}: {state}; under the mouse: {h.probe('at', *point)}")
        finally:
            h.move(*AWAY)

    @staticmethod
    def _try(probe):
        try:
            return probe()
        except AssertionError:
            return None

    def record(self, name):
        rec = h.Recording(os.path.join(self.work, f"{name}.raw"), "test.monitor").start()
        self.addCleanup(lambda: rec.proc.stop())
        return rec


class LevellingTest(LevellingCase):

    def test_tones_14_db_apart_are_heard_alike_with_the_switch_on_and_it_is_kept(self):
        program = self.start()
        rec = self.record("off")
        loud, quiet = self.heard(rec, 1), self.heard(rec, 2)
        self.assertAlmostEqual(loud - quiet, 14.0, delta=1.0, msg=f"switch off: {loud:.1f} and {quiet:.1f} dB")
        self.assertNotIn(ITEM, self.settings(), "nothing is written while the host chose nothing")

        self.choose_levelling()
        h.poll(lambda: f"{ITEM}=真" in self.settings(), 10, 0.1, "the switch saved on")
        loud, quiet = self.heard(rec, 1), self.heard(rec, 2)
        self.assertLess(abs(loud - quiet), 1.5, f"switch on: {loud:.1f} and {quiet:.1f} dB")
        self.assertAlmostEqual(loud, -18 - 3, delta=2.0, msg="a stereo sine at -18 LUFS is about -21 dBFS RMS")
        h.poll(lambda: os.path.exists(self.data("响度.txt")), 10, 0.1, "the measurements kept")
        # The tip tells the loudness and the gain: about -6.5 LUFS, brought down by about 11.5 dB.
        lines = self.tip_lines("按钮1", lambda lines: lines[0] == "响亮.wav" and bool(TIP_LINE.fullmatch(lines[-1])))
        lufs, sign, gain = TIP_LINE.fullmatch(lines[-1]).groups()
        self.assertAlmostEqual(-float(lufs), -6.5, delta=1.0, msg=lines)
        self.assertEqual(sign, "−", lines)
        self.assertAlmostEqual(float(gain), 18 - float(lufs), delta=0.11, msg=lines)

        self.stop_programs(program)
        program = self.start()
        self.assertIn(f"{ITEM}=真", self.settings())
        rec = self.record("restarted")
        # The first presses after the start are levelled already.
        loud, quiet = self.heard(rec, 1), self.heard(rec, 2)
        self.assertLess(abs(loud - quiet), 1.5, f"after the restart: {loud:.1f} and {quiet:.1f} dB")

        # Off again: as they are.
        self.choose_levelling()
        h.poll(lambda: f"{ITEM}=假" in self.settings(), 10, 0.1, "the switch saved off")
        self.tip_lines("按钮1", lambda lines: lines == ["响亮.wav"])
        loud, quiet = self.heard(rec, 1), self.heard(rec, 2)
        self.assertAlmostEqual(loud - quiet, 14.0, delta=1.0, msg=f"off again: {loud:.1f} and {quiet:.1f} dB")
        self.assertTrue(program.alive())


class LevellingNotSavedTest(LevellingCase):

    def test_a_choice_that_cannot_be_saved_is_told_and_changes_nothing(self):
        data = os.path.join(self.folder, "data")
        self.addCleanup(lambda: subprocess.run(["chattr", "-R", "-i", data], capture_output=True))
        program = self.start()
        self.buttons()
        names = [os.path.join(data, n) for n in os.listdir(data)] + [data]
        if subprocess.run(["chattr", "+i", *names], capture_output=True).returncode != 0:
            h.cannot_run(self, "chattr +i is not available here")
        before = x.tree_snapshot(data)
        self.choose_levelling()
        told = h.poll(lambda: [b for b in h.msgboxes() if any(NOT_SAVED in t for t in b["texts"])], 10, 0.1,
                      "the choice not saved message")[0]
        self.assertEqual(x.tree_snapshot(data), before, "a file of the locked data folder changed")
        x.dismiss_msgbox(told)
        rec = self.record("unsaved")
        loud, quiet = self.heard(rec, 1), self.heard(rec, 2)
        self.assertAlmostEqual(loud - quiet, 14.0, delta=1.0, msg="the switch stayed off")
        self.assertTrue(program.alive())


class LevellingImportTest(LevellingCase):

    def test_the_first_press_of_a_newly_imported_sound_is_levelled(self):
        h.write_ini(self.data("配置.ini"), {"设置": {ITEM: "真"}})
        # A minute long, so that the press cannot find its own decode's measurement before its first buffer:
        # only the measurement made while the host named it can level it.
        source = os.path.join(self.work, "新的声音.wav")
        make_tone(source, 550, -28, seconds=60)
        self.start()
        self.buttons()
        x.import_for_slot(self, 3, source)
        h.poll(lambda: (h.find_window(x.NAMING_CAPTION, True) or {}).get("foreground"), 10, 0.1,
               "the naming window in front")
        x.type_keys("新音效")
        h.key("Return")
        h.wait_window(x.NAMING_CAPTION, False, 10)
        rec = self.record("imported")
        loud, imported = self.heard(rec, 1), self.heard(rec, 3)
        self.assertLess(abs(loud - imported), 1.5, f"the imported sound's first press: {imported:.1f} dB, "
                                                   f"slot 1 {loud:.1f} dB")


if __name__ == "__main__":
    unittest.main()
