"""The keyboard where the host types: the naming window opens with the caret in its name box, so a name typed
with real keys right away, with no click, and Enter name the slot; the name may end in dots. The hotkey window
opens with the focus on its key list, so a letter key picks that key. Esc leaves either window as its close
box does, and in an open drop-down list only closes the list."""

import os
import unittest

import e2e_extras as x
import harness as h

NAME = "cheers 2..."  # ends in dots: the file is "cheers 2....mp3", a valid name inside mp3\


class KeyboardFocusTest(h.ProgramTestCase):

    def test_a_name_typed_at_once_and_enter_name_the_slot(self):
        tone = h.tone("a440", (2, 440))
        self.start()
        x.page1_buttons()
        x.import_for_slot(self, 3, tone)
        h.wait_window(x.NAMING_CAPTION, True, 10)
        h.poll(lambda: (h.find_window(x.NAMING_CAPTION, True) or {}).get("foreground"), 10, 0.1,
               "the naming window in front")
        # No click: the keys go where the window put the focus.
        x.type_keys(NAME)
        h.key("Return")
        h.poll(lambda: h.ini_value(self.data("标题.ini"), "配置", "3") == NAME, 10, 0.2,
               f"标题.ini key 3 = {NAME!r}")
        h.wait_window(x.NAMING_CAPTION, False, 10)
        self.assertTrue(os.path.exists(os.path.join(self.folder, "mp3", NAME + ".mp3")),
                        os.listdir(os.path.join(self.folder, "mp3")))
        self.assertEqual(h.control("按钮3")["text"], NAME)

    def test_the_hotkey_window_opens_with_its_key_list_focused(self):
        self.start()
        x.page1_buttons()
        x.slot_menu_command(4, "设置快捷键")
        h.wait_window(x.HOTKEY_CAPTION, True, 10)
        h.poll(lambda: (h.find_window(x.HOTKEY_CAPTION, True) or {}).get("foreground"), 10, 0.1,
               "the hotkey window in front")
        # A letter key in a list that has the focus picks the entry of that letter: "C" is entry 2.
        h.key("c")
        h.poll(lambda: x.control_state("组合框1", x.HOTKEY_CAPTION, "cursel") == 2, 10, 0.1,
               "the key list to pick C")

    def in_front(self, caption):
        h.poll(lambda: (h.find_window(caption, True) or {}).get("foreground"), 10, 0.1, f"{caption} in front")

    def test_esc_leaves_the_naming_and_hotkey_windows_as_their_close_boxes_do(self):
        tone = h.tone("a440", (2, 440))
        self.start()
        x.page1_buttons()
        x.import_for_slot(self, 3, tone)
        self.in_front(x.NAMING_CAPTION)
        x.type_keys("不要")
        h.key("Escape")
        h.wait_window(x.NAMING_CAPTION, False, 10)
        self.assertFalse(h.find_window(x.NAMING_CAPTION)["exstyle"] & 0x8, "the window stays topmost")
        self.assertIsNone(h.ini_value(self.data("标题.ini"), "配置", "3"), "Esc named the slot")
        self.assertTrue(os.path.exists(os.path.join(self.folder, "mp3", ".mp3")), "the import waits for a name")

        x.slot_menu_command(4, "设置快捷键")
        self.in_front(x.HOTKEY_CAPTION)
        h.key("c")
        h.poll(lambda: x.control_state("组合框1", x.HOTKEY_CAPTION, "cursel") == 2, 10, 0.1, "C chosen")
        # Esc in the open list closes the list only; the next one leaves the window, saving nothing.
        h.click_rect(h.control("组合框1", x.HOTKEY_CAPTION)["rect"])
        h.poll(lambda: [w for w in h.windows(cls="ComboLBox") if w["visible"]], 10, 0.1, "the drop-down list")
        h.key("Escape")
        h.poll(lambda: not [w for w in h.windows(cls="ComboLBox") if w["visible"]], 10, 0.1, "the list to close")
        self.assertTrue(h.find_window(x.HOTKEY_CAPTION)["visible"], "Esc in the list closed the window")
        h.key("Escape")
        h.wait_window(x.HOTKEY_CAPTION, False, 10)
        self.assertFalse(os.path.exists(self.data("热键.ini")) and
                         h.ini_value(self.data("热键.ini"), "配置", "3"), "Esc saved the hotkey")


if __name__ == "__main__":
    unittest.main()
