"""The program folder under a folder whose name GBK cannot spell ("Zoë"): the captions of 标题.ini come up,
路径.ini is re-based onto the folder and its slots play, the saved hotkeys fire, nothing is reported unwritable,
and what the host sets is saved there."""

import os
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

CTRL_A_PLAYS_SLOT_5 = {"序": {"4": "0"}, "状态键": {"4": "1"}, "配置": {"4": "65"}}


class AnyFolderTest(h.ProgramTestCase):

    folder_name = os.path.join("Zoë", "澜汐音效台")

    def setUp(self):
        super().setUp()
        source = h.tone("a440", (6, 440))
        with open(source, "rb") as src, open(os.path.join(self.folder, "mp3", "a440.wav"), "wb") as dst:
            dst.write(src.read())
        # As a program folder moved here from elsewhere would hold them.
        h.write_ini(self.data("路径.ini"), {"配置": {"5": "D:\\旧的位置\\mp3\\a440.wav"}})
        h.write_ini(self.data("标题.ini"), {"配置": {"5": "掌声"}})
        h.write_ini(self.data("热键.ini"), CTRL_A_PLAYS_SLOT_5)

    def record(self, name):
        rec = h.Recording(os.path.join(self.work, f"{name}.raw")).start()
        self.addCleanup(rec.proc.stop)
        return rec

    def assert_heard(self, play, what):
        rec = self.record(what.replace(" ", "_"))
        played = play()
        onset = rec.wait_onset(played, what=f"{what}: slot 5 to be heard")
        rec.wait_covered(onset + 0.7)
        rec.stop()
        heard = rec.span(onset + 0.05, onset + 0.6)
        self.assertGreater(h.rms(heard), 0.05, what)
        self.assertAlmostEqual(h.dominant_frequency(heard), 440, delta=9, msg=what)

    def test_captions_slot_sounds_and_hotkeys_work_under_a_folder_gbk_cannot_spell(self):
        self.assertIn("ë", self.program_dir())
        self.start()
        buttons = x.page1_buttons()
        h.poll(lambda: x.control_state("按钮5", MAIN_CAPTION, "text") == "掌声", 10, 0.2, "slot 5's caption")

        # Re-based at start-up: the file name kept, the folder now this one (as GBK spells it).
        h.poll(lambda: (h.ini_value(self.data("路径.ini"), "配置", "5") or "").endswith("澜汐音效台\\mp3\\a440.wav"),
               10, 0.2, "slot 5's path re-based onto this folder")
        self.assertEqual(h.ini_value(self.data("路径.ini"), "配置", "1"),
                         self.program_dir().replace("ë", "?") + "\\mp3\\")

        # The folders can be written: no notice says otherwise.
        h.holds(lambda: not h.msgboxes(), 2, 0.2, "no message box at start-up")

        self.assert_heard(lambda: h.click_rect(buttons["按钮5"]["rect"]), "a click")
        h.click_rect(h.control("停止播放")["rect"])

        # The saved Ctrl+A fires while another program has the keyboard.
        x.wait_hotkeys_registered()
        notepad_program, notepad = x.start_notepad(self)
        x.focus_window(notepad)
        self.assert_heard(lambda: x.key_at("ctrl+a"), "the hotkey")
        notepad_program.stop()

        # What the host sets goes to this folder's files: a hotkey confirmed in the hotkey window.
        x.slot_menu_command(6, "设置快捷键", buttons)
        h.wait_window(x.HOTKEY_CAPTION, True, 10)
        controls = h.controls(x.HOTKEY_CAPTION)
        h.click_rect(controls["单选框2"]["rect"])
        h.poll(lambda: x.control_state("单选框2", x.HOTKEY_CAPTION, "checked") == 1, 5, 0.1, "CTRL checked")
        x.choose_combo_item(x.HOTKEY_CAPTION, "组合框1", 1)  # B
        h.click_rect(h.control("按钮1", x.HOTKEY_CAPTION)["rect"])
        h.wait_window(x.HOTKEY_CAPTION, False, 10)
        self.assertEqual(h.ini_value(self.data("热键.ini"), "配置", "5"), "66")
        self.assertEqual(h.msgboxes(), [], "the save was reported as failed")


if __name__ == "__main__":
    unittest.main()
