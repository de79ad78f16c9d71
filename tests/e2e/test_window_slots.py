"""The naming and hotkey windows keep the slot whose menu command opened them: a right click on another slot
whose menu is dismissed, while one of them is open, changes nothing of what confirming it does; a new
"自定义音效" for another slot takes the naming window over, with its own file only."""

import os
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION


class WindowSlotTest(h.ProgramTestCase):

    def move_aside(self, caption):
        """Puts a shown window of the program beside the main window, so that no slot button is under it."""
        window = h.find_window(caption, True)
        left, top, right, bottom = window["rect"]
        h.place(window, 700, 60, right - left, bottom - top)
        h.poll(lambda: h.find_window(caption, True)["rect"][:2] == [700, 60], 10, 0.1, f"{caption} moved aside")

    def dismiss_menu_of(self, slot, buttons):
        """A right click on the slot with the real mouse, and Esc on the menu it opens."""
        h.click(*h.center(buttons[f"按钮{slot}"]["rect"]), button=3)
        h.poll(h.menus, 10, 0.1, f"slot {slot}'s menu")
        h.key("Escape")
        h.poll(lambda: not h.menus(), 10, 0.1, f"slot {slot}'s menu to close")

    def slot_files(self, slot):
        return (h.ini_value(self.data("路径.ini"), "配置", str(slot)),
                h.ini_value(self.data("标题.ini"), "配置", str(slot)))

    def name_and_confirm(self, name):
        box = h.control("编辑框1", x.NAMING_CAPTION)
        h.click_rect(box["rect"])
        x.type_into(lambda: x.control_state("编辑框1", x.NAMING_CAPTION, "text"), name)
        h.click_rect(h.control("按钮1", x.NAMING_CAPTION)["rect"])
        h.wait_window(x.NAMING_CAPTION, False, 10)

    def test_naming_window_keeps_its_slot(self):
        first = h.tone("a440", (2, 440))
        second = h.tone("b660", (2, 660))
        self.start()
        buttons = x.page1_buttons()
        sound_dir = os.path.join(self.folder, "mp3")
        slot3_before = self.slot_files(3)

        x.import_for_slot(self, 12, first)
        self.move_aside(x.NAMING_CAPTION)
        self.dismiss_menu_of(3, buttons)
        self.name_and_confirm("十二号")
        self.assertEqual(self.slot_files(12), (self.program_dir() + "\\mp3\\十二号.mp3", "十二号"))
        self.assertEqual(x.read_bytes(os.path.join(sound_dir, "十二号.mp3")), x.read_bytes(first))
        self.assertEqual(h.control("按钮12")["text"], "十二号")
        self.assertEqual(self.slot_files(3), slot3_before, "slot 3's menu was dismissed: slot 3 must not change")
        self.assertEqual(h.control("按钮3")["text"], "")

        # A new import for slot 3 while the naming window is open for slot 14: the window is slot 3's now, with
        # the new file; slot 14's import is dropped, never named into slot 3.
        slot14_before = self.slot_files(14)
        x.import_for_slot(self, 14, first)
        x.import_for_slot(self, 3, second)
        self.name_and_confirm("三号")
        self.assertEqual(self.slot_files(3), (self.program_dir() + "\\mp3\\三号.mp3", "三号"))
        self.assertEqual(x.read_bytes(os.path.join(sound_dir, "三号.mp3")), x.read_bytes(second))
        self.assertEqual(self.slot_files(14), slot14_before)
        self.assertFalse(os.path.exists(os.path.join(sound_dir, ".mp3")), "no import is left to be named")

    def test_hotkey_window_keeps_its_record(self):
        self.start()
        buttons = x.page1_buttons()
        x.slot_menu_command(5, "设置快捷键", buttons)
        h.wait_window(x.HOTKEY_CAPTION, True, 10)
        self.move_aside(x.HOTKEY_CAPTION)
        controls = h.controls(x.HOTKEY_CAPTION)
        h.click_rect(controls["单选框2"]["rect"])  # CTRL
        h.poll(lambda: x.control_state("单选框2", x.HOTKEY_CAPTION, "checked") == 1, 5, 0.1, "CTRL checked")
        x.choose_combo_item(x.HOTKEY_CAPTION, "组合框1", 1)  # B
        self.dismiss_menu_of(7, buttons)
        h.click_rect(h.control("按钮1", x.HOTKEY_CAPTION)["rect"])
        h.wait_window(x.HOTKEY_CAPTION, False, 10)
        saved = h.read_ini(self.data("热键.ini"))
        self.assertEqual([saved.get(s, {}).get("4") for s in ("序", "状态键", "配置")], ["1", "1", "66"],
                         "slot 5's record 4 gets the combination")
        self.assertEqual([saved.get(s, {}).get("6") for s in ("序", "状态键", "配置")], [None, None, None],
                         "slot 7's menu was dismissed: its record 6 must not change")


if __name__ == "__main__":
    unittest.main()
