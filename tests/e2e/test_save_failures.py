"""A program folder whose data folder cannot be written, as one under Program Files is for a program started
without administrator rights: the notice once the main window shows, the program running on, and a hotkey
confirm that says it could not be saved, keeps its window open and writes nothing."""

import os
import subprocess
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

DATA_NOTICE = "程序文件夹中的 data 文件夹无法写入"
HOTKEY_NOT_SAVED = "快捷键未能保存：无法写入 data 文件夹。"


def lock_folder(path):
    """Makes the folder and every file in it immutable (root ignores plain permissions)."""
    names = [os.path.join(path, n) for n in os.listdir(path)] + [path]
    return subprocess.run(["chattr", "+i", *names], capture_output=True).returncode == 0


def unlock_folder(path):
    if os.path.isdir(path):
        subprocess.run(["chattr", "-R", "-i", path], capture_output=True)


def box_saying(text):
    return [b for b in h.msgboxes() if any(text in t for t in b["texts"])]


class UnwritableDataTest(h.ProgramTestCase):

    def test_startup_notice_then_a_hotkey_that_cannot_be_saved_is_told(self):
        data = os.path.join(self.folder, "data")
        self.addCleanup(unlock_folder, data)
        if not lock_folder(data):
            h.cannot_run(self, "chattr +i is not available here")
        before = x.tree_snapshot(data)
        program = self.start()

        notice = h.poll(lambda: box_saying(DATA_NOTICE), 30, 0.2, "the start-up notice")[0]
        self.assertTrue(any("以管理员身份运行" in t for t in notice["texts"]), notice["texts"])
        self.assertEqual(len(notice["buttons"]), 1, notice["buttons"])
        x.dismiss_msgbox(notice)
        h.holds(lambda: program.alive() and not h.msgboxes(), 1.0, 0.2, "the notice to be said once")

        # Everything else works: the hotkey window opens from the slot menu and takes a combination.
        x.slot_menu_command(5, "设置快捷键")
        h.wait_window(x.HOTKEY_CAPTION, True, 10)
        controls = h.controls(x.HOTKEY_CAPTION)
        h.click_rect(controls["单选框2"]["rect"])  # CTRL
        h.poll(lambda: x.control_state("单选框2", x.HOTKEY_CAPTION, "checked") == 1, 5, 0.1, "CTRL checked")
        x.choose_combo_item(x.HOTKEY_CAPTION, "组合框1", 6)  # G
        h.click_rect(h.control("按钮1", x.HOTKEY_CAPTION)["rect"])

        told = h.poll(lambda: box_saying(HOTKEY_NOT_SAVED), 10, 0.1, "the hotkey not saved message")[0]
        # The box is modal: while it shows, confirm is waiting in it, so the files are final now.
        self.assertEqual(x.tree_snapshot(data), before, "a file of the locked data folder changed")
        x.dismiss_msgbox(told)
        self.assertTrue(h.find_window(x.HOTKEY_CAPTION)["visible"], "the hotkey window stays open")
        self.assertEqual(x.control_state("组合框1", x.HOTKEY_CAPTION, "cursel"), 6, "the choice is still there")
        self.assertTrue(program.alive())


if __name__ == "__main__":
    unittest.main()
