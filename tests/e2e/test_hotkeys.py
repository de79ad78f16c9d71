"""Global hotkeys with real X input: a combination set in the hotkey window with real clicks and saved to
热键.ini, pressed while the main window is hidden and another Wine program has the keyboard; the stop record
read from the file; the saved hotkeys after a restart; the refusal of a combination already taken."""

import os
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

CTRL_S_STOPS = {"序": {"60": "18"}, "状态键": {"60": "1"}, "配置": {"60": "83"}}  # record 60: Ctrl+S → stop


class HotkeyCase(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        source = h.tone("a440", (6, 440))
        with open(source, "rb") as src, open(os.path.join(self.folder, "mp3", "a440.wav"), "wb") as dst:
            dst.write(src.read())
        h.write_ini(self.data("路径.ini"), {"配置": {"5": "a440.wav"}})
        h.write_ini(self.data("热键.ini"), CTRL_S_STOPS)

    def load_buttons(self):
        names = [f"按钮{n}" for n in range(1, 21)] + ["停止播放"]
        return h.poll(lambda: (lambda c: c if all(n in c and c[n]["visible"] for n in names) else None)(
            h.controls()), 15, 0.3, "the page 1 slot buttons")

    def open_hotkey_window(self, slot):
        x.slot_menu_command(slot, "设置快捷键")
        h.wait_window(x.HOTKEY_CAPTION, True, 10)
        return h.controls(x.HOTKEY_CAPTION)

    def set_combination(self, modifier_button, key_index):
        """Real clicks: a modifier radio button, then an entry of the key list."""
        controls = h.controls(x.HOTKEY_CAPTION)
        h.click_rect(controls[modifier_button]["rect"])
        h.poll(lambda: x.control_state(modifier_button, x.HOTKEY_CAPTION, "checked") == 1, 5, 0.1, "the radio button")
        x.choose_combo_item(x.HOTKEY_CAPTION, "组合框1", key_index)

    def click_hotkey_button(self, name):
        h.click_rect(h.control(name, x.HOTKEY_CAPTION)["rect"])

    def hotkeys(self):
        return h.read_ini(self.data("热键.ini"))

    def hide_main(self):
        h.post(MAIN_CAPTION, "", h.WM_CLOSE)
        h.poll(lambda: h.find_window(MAIN_CAPTION, False), 10, 0.2, "the main window to hide")

    def record(self, name):
        rec = h.Recording(os.path.join(self.work, f"{name}.raw")).start()
        self.addCleanup(rec.proc.stop)
        return rec

    def play_then_stop(self, rec, play, stop, what):
        """play() starts slot 5's six-second tone, stop() silences it; each waits for its effect in the
        recording, and the silence is held half a second. Returns (play moment, onset, stop moment, silence)."""
        played = play()
        onset = rec.wait_onset(played, what=f"{what}: slot 5 to be heard")
        rec.wait_covered(onset + 0.7)
        stopped = stop()
        silent = rec.wait_silence(stopped, what=f"{what}: playback to stop")
        rec.wait_covered(silent + 0.5)
        # The tone lasts six seconds: a silence that came only when it ran out is no stop.
        self.assertLess(silent, onset + 5.0, f"{what}: the sound was not stopped, it ran out")
        return played, onset, stopped, silent

    def press_and_stop(self, notepad, what, presses=2):
        """With notepad in front: ctrl+a plays slot 5, ctrl+s silences it; each heard."""
        x.focus_window(notepad)
        rec = self.record(what.replace(" ", "_"))
        times = [self.play_then_stop(rec, lambda: x.key_at("ctrl+a"), lambda: x.key_at("ctrl+s"), what)
                 for _ in range(presses)]
        rec.stop()
        for i, (played, onset, stopped, silent) in enumerate(times):
            with self.subTest(what=what, press=i):
                heard = rec.span(onset + 0.05, stopped)
                self.assertGreater(h.rms(heard), 0.05)
                self.assertAlmostEqual(h.dominant_frequency(heard), 440, delta=9)
                level = h.rms(rec.span(silent, silent + 0.4))
                self.assertLess(level, 0.003, f"{what}: ctrl+s did not stop playback (RMS {level:.4f})")


class HotkeyTest(HotkeyCase):

    def test_set_in_window_then_pressed_elsewhere_while_hidden_and_after_restart(self):
        self.start()
        buttons = self.load_buttons()
        self.open_hotkey_window(5)
        self.set_combination("单选框2", 0)  # CTRL + A
        self.click_hotkey_button("按钮1")
        h.wait_window(x.HOTKEY_CAPTION, False, 10)
        saved = self.hotkeys()
        self.assertEqual((saved["序"]["4"], saved["状态键"]["4"], saved["配置"]["4"]), ("0", "1", "65"))

        # Clicks on slot 5 and presses of its new hotkey, alternating in one recording, after a first play that
        # also loads the audio output and the file.
        click = lambda name: (lambda: h.click_rect(buttons[name]["rect"]))
        warm_up = self.record("warm_up")
        self.play_then_stop(warm_up, click("按钮5"), click("停止播放"), "the first click on slot 5")
        warm_up.stop()
        rec = self.record("clicks_and_keys")
        events = []
        for _ in range(3):
            events.append(("click", self.play_then_stop(rec, click("按钮5"), click("停止播放"), "a click")))
            # the main window has the keyboard now
            events.append(("key", self.play_then_stop(rec, lambda: x.key_at("ctrl+a"), lambda: x.key_at("ctrl+s"),
                                                      "a hotkey press")))
        rec.stop()
        for how, (at, onset, _, _) in events:
            with self.subTest(how=how, at=at):
                # The recording lines up with these times to some tens of ms only: look clearly before them.
                self.assertLess(h.rms(rec.span(at - 0.5, at - 0.15)), 0.003, "slot 5 was not stopped before")
                self.assertAlmostEqual(h.dominant_frequency(rec.span(onset + 0.05, onset + 0.6)), 440, delta=9)

        self.hide_main()
        _, notepad = x.start_notepad(self)
        self.press_and_stop(notepad, "hidden window")

        self.stop_programs()
        self.start()
        self.hide_main()
        x.wait_hotkeys_registered()
        self.assertFalse(h.find_window(x.HOTKEY_CAPTION, True), "the hotkey window is not opened at start-up")
        self.press_and_stop(notepad, "after restart")

    def test_a_combination_already_taken_is_refused(self):
        self.start()
        self.load_buttons()
        self.open_hotkey_window(5)
        self.set_combination("单选框2", 0)
        self.click_hotkey_button("按钮1")
        h.wait_window(x.HOTKEY_CAPTION, False, 10)
        # The same record reopened as it is, another record given the same keys, and Ctrl+S of record 60.
        cases = [("slot 5 unchanged", 5, None), ("slot 6 CTRL+A", 6, ("单选框2", 0)),
                 ("slot 7 CTRL+S", 7, ("单选框2", 18))]
        for what, slot, combination in cases:
            with self.subTest(what):
                before = x.read_bytes(self.data("热键.ini"))
                controls = self.open_hotkey_window(slot)
                if combination:
                    self.set_combination(*combination)
                else:
                    self.assertEqual(controls["单选框2"]["checked"], 1, "the saved modifier is shown")
                    self.assertEqual(controls["组合框1"]["cursel"], 0, "the saved key is shown")
                self.click_hotkey_button("按钮1")
                box = x.wait_msgbox("已存在相同热键")
                self.assertEqual(len(box["buttons"]), 1, box["buttons"])
                self.assertEqual(x.read_bytes(self.data("热键.ini")), before, "a refused combination was saved")
                x.dismiss_msgbox(box)
                self.assertTrue(h.find_window(x.HOTKEY_CAPTION)["visible"], "the window stays open after the refusal")
                self.click_hotkey_button("按钮2")
                h.wait_window(x.HOTKEY_CAPTION, False, 10)
                self.assertEqual(x.read_bytes(self.data("热键.ini")), before, "取消 saved something")


if __name__ == "__main__":
    unittest.main()
