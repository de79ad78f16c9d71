""""清理系统垃圾" on a drive of its own: a Wine drive letter mapped to a sandbox folder of the test, with the
user's temporary folder (TEMP and TMP in the prefix's HKCU\\Environment, which Wine gives each program it starts)
set to a folder on that drive or to its root. The program empties the temporary folder and nothing else: a
canary file beside it, and one behind a link inside it, stay; a temporary folder at the drive's root is refused
with a notice, and nothing is deleted. The shipped "data\\qllj.bat", kept for a run by hand, refuses the root
too and never enters a link."""

import os
import stat
import string
import subprocess
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION
from test_main_menu import MENU_ITEMS, find_caption_button, item_rect

ENVIRONMENT = r"HKCU\Environment"


class TempCleanupTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.sandbox = os.path.join(self.work, "drive")
        os.makedirs(self.sandbox)
        devices = os.path.join(os.environ["WINEPREFIX"], "dosdevices")
        taken = {n[0].lower() for n in os.listdir(devices) if len(n) == 2 and n[1] == ":"}
        self.letter = next(c for c in "tsrqponmlkj" if c not in taken).upper()
        link = os.path.join(devices, self.letter.lower() + ":")
        os.symlink(self.sandbox, link)
        self.addCleanup(os.remove, link)
        for name in ("TEMP", "TMP"):
            self.addCleanup(self.put_back, name, self.reg_value(name))
        self.fill()

    def reg(self, *args):
        return subprocess.run([os.environ["WINE"], "reg", *args], capture_output=True, encoding="gbk",
                              errors="replace", stdin=subprocess.DEVNULL).stdout

    def reg_value(self, name):
        line = next((l for l in self.reg("query", ENVIRONMENT, "/v", name).splitlines() if "REG_" in l), None)
        return line.split("REG_SZ", 1)[1].strip() if line and "REG_SZ" in line else None

    def put_back(self, name, value):
        if value is None:
            self.reg("delete", ENVIRONMENT, "/v", name, "/f")
        else:
            self.reg("add", ENVIRONMENT, "/v", name, "/d", value, "/f")

    def set_temp(self, folder):
        for name in ("TEMP", "TMP"):
            self.reg("add", ENVIRONMENT, "/v", name, "/d", folder, "/f")
        self.assertEqual(self.reg_value("TMP"), folder)

    def path(self, relative):
        return os.path.join(self.sandbox, *relative.split("/"))

    def fill(self):
        """The drive: a canary at its root, a folder outside the temporary one, and a temporary folder with
        files, nested folders, a read-only file and a link to the outside folder."""
        for relative in ("canary.txt", "outside/canary.txt", "Temp/a.txt", "Temp/sub/deeper/b.txt",
                         "Temp/只读.txt", "Temp/sub/c.tmp"):
            os.makedirs(os.path.dirname(self.path(relative)), exist_ok=True)
            with open(self.path(relative), "w") as f:
                f.write("x")
        os.chmod(self.path("Temp/只读.txt"), stat.S_IRUSR)
        os.symlink(os.path.join("..", "outside"), self.path("Temp/link"))

    def files(self):
        found = set()
        for top, dirs, names in os.walk(self.sandbox):
            for n in names + [d for d in dirs if os.path.islink(os.path.join(top, d))]:
                found.add(os.path.relpath(os.path.join(top, n), self.sandbox).replace(os.sep, "/"))
        return found

    def clean_up_from_the_menu(self):
        h.click(*find_caption_button("主菜单"))
        menu = h.poll(h.menus, 10, 0.2, "the main menu")[0]
        h.click_rect(item_rect(menu, MENU_ITEMS, "清理系统垃圾"))
        box = h.poll(lambda: [b for b in h.msgboxes() if b["caption"] == "清理系统垃圾"], 30, 0.2,
                     "the clean-up's notice")[0]
        return box, "".join(box["texts"])

    def test_the_program_empties_the_temporary_folder_and_nothing_else(self):
        self.set_temp(f"{self.letter}:\\Temp")
        # The work is the program's own: a batch file of that name that came with a shared pack is not run.
        marker = self.data("ran.txt")
        with open(self.data("qllj.bat"), "wb") as f:
            f.write(b'@echo off\r\necho ran> "%~dp0ran.txt"\r\n')
        self.start(fade=True)
        box, text = self.clean_up_from_the_menu()
        self.assertIn(f"已清理临时文件夹“{self.letter}:\\Temp”", text)
        x.dismiss_msgbox(box)
        h.holds(lambda: not os.path.exists(marker), 1.5, 0.1, "data\\qllj.bat not being run")
        left = self.files()
        self.assertIn("canary.txt", left, "a file beside the temporary folder was deleted")
        self.assertIn("outside/canary.txt", left, "a file behind a link inside the temporary folder was deleted")
        self.assertTrue(os.path.isdir(self.path("Temp")), "the temporary folder itself was deleted")
        self.assertEqual({f for f in left if f.startswith("Temp/") and f != "Temp/link"}, set(),
                         "files of the temporary folder were left")

    def test_a_temporary_folder_at_the_drive_root_is_refused(self):
        self.set_temp(f"{self.letter}:\\")
        before = self.files()
        self.start(fade=True)
        box, text = self.clean_up_from_the_menu()
        self.assertIn("是整个磁盘的根目录", text)
        self.assertIn("没有删除任何文件", text)
        x.dismiss_msgbox(box)
        self.assertEqual(self.files(), before, "files were deleted")
        self.assertTrue(h.find_window(MAIN_CAPTION, True))

    def test_the_shipped_batch_file_refuses_the_root_and_never_enters_a_link(self):
        batch = h.windows_path(self.data("qllj.bat"))

        def run(temp):
            out = subprocess.run([os.environ["WINE"], "cmd", "/c", f"set TEMP={temp}&& {batch}"], input=b"\r\n",
                                 capture_output=True, timeout=60)
            return out.stdout.decode("gbk", errors="replace")

        before = self.files()
        self.assertIn("没有删除任何文件", run(f"{self.letter}:\\"))
        self.assertEqual(self.files(), before, "the batch file deleted files with TEMP at the drive's root")
        self.assertIn("OK", run(f"{self.letter}:\\Temp"))
        left = self.files()
        self.assertIn("canary.txt", left)
        self.assertIn("outside/canary.txt", left, "the batch file deleted a file behind a link")
        self.assertEqual({f for f in left if f.startswith("Temp/") and f != "Temp/link"}, set())


if __name__ == "__main__":
    unittest.main()
