"""Giving a slot its own sound and name with the real mouse and keyboard: the slot menu, the open-file dialog,
the naming window, the files it writes, the caption on the button (also after a restart), a name already taken,
a name that would leave the sound folder, and the new sound heard when the slot is clicked."""

import os
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

NAME = "欢迎 掌声"  # Chinese with a blank: both must survive the file name and the GBK settings files


class NamingTest(h.ProgramTestCase):

    def load_buttons(self):
        return x.page1_buttons()

    def import_for_slot(self, slot, source):
        return x.import_for_slot(self, slot, source)

    def enter_name(self, name):
        """Types the name into the naming window's box with real keys; fails when they do not arrive."""
        box = h.control("编辑框1", x.NAMING_CAPTION)
        h.click_rect(box["rect"])
        read = lambda: x.control_state("编辑框1", x.NAMING_CAPTION, "text")
        x.type_into(read, name)

    def confirm(self):
        h.click_rect(h.control("按钮1", x.NAMING_CAPTION)["rect"])

    def assert_refused(self, name, message, before):
        """Confirming `name` shows a message box (the given text, or any refusal) and changes no file."""
        self.enter_name(name)
        self.confirm()
        try:
            box = x.wait_msgbox(message) if message else x.wait_any_msgbox()
        except AssertionError:
            after = x.tree_snapshot(self.work_files())
            changed = sorted(set(before.items()) ^ set(after.items()))
            self.fail(f"confirming {name!r} showed no refusal; files changed: {changed}")
        self.assertEqual(len(box["buttons"]), 1, box["buttons"])
        if not message:
            self.assertTrue(box["texts"], "the refusal says nothing")
        # The box is modal: while it shows, the confirm handler is waiting in it, so the files are final now.
        self.assertEqual(x.tree_snapshot(self.work_files()), before, f"confirming {name!r} changed files")
        x.dismiss_msgbox(box)
        self.assertTrue(h.find_window(x.NAMING_CAPTION)["visible"], "the naming window stays open for another try")

    def work_files(self):
        """The folder above the program folder: a name that leaves mp3\\ could reach it."""
        return os.path.dirname(self.folder)

    def test_import_name_play_and_refusals(self):
        tone = h.tone("a440", (6, 440))
        other = h.tone("b660", (3, 660))
        self.start()
        buttons = self.load_buttons()
        sound_dir = os.path.join(self.folder, "mp3")

        # Slot 12: import, name, confirm.
        self.import_for_slot(12, tone)
        self.assertEqual(x.read_bytes(os.path.join(sound_dir, ".mp3")), x.read_bytes(tone),
                         "the picked file is copied to mp3\\.mp3 before it is named")
        self.enter_name(NAME)
        self.confirm()
        h.wait_window(x.NAMING_CAPTION, False, 10)
        named = os.path.join(sound_dir, NAME + ".mp3")
        self.assertTrue(os.path.exists(named), f"mp3\\ holds {os.listdir(sound_dir)}")
        self.assertEqual(x.read_bytes(named), x.read_bytes(tone))
        self.assertFalse(os.path.exists(os.path.join(sound_dir, ".mp3")), "the import file is moved, not copied")
        path_value = self.program_dir() + "\\mp3\\" + NAME + ".mp3"
        self.assertIn(b"12=" + path_value.encode("gbk"), x.ini_lines(self.data("路径.ini")))
        self.assertEqual(h.ini_value(self.data("路径.ini"), "配置", "12"), path_value)
        self.assertIn(b"12=" + NAME.encode("gbk"), x.ini_lines(self.data("标题.ini")))
        self.assertEqual(h.ini_value(self.data("标题.ini"), "配置", "12"), NAME)
        self.assertEqual(h.control("按钮12")["text"], NAME)

        # Clicking the named slot plays the imported sound.
        rec = h.Recording(os.path.join(self.work, "rec.raw")).start()
        self.addCleanup(rec.proc.stop)
        clicked = h.click_rect(buttons["按钮12"]["rect"])
        onset = rec.wait_onset(clicked, what="slot 12 to be heard")
        rec.wait_covered(onset + 0.7)
        rec.stop()
        heard = rec.span(onset + 0.05, onset + 0.6)
        self.assertGreater(h.rms(heard), 0.05)
        self.assertAlmostEqual(h.dominant_frequency(heard), 440, delta=9)
        h.click_rect(h.control("停止播放")["rect"])

        # Slot 13: the same name again is refused; so is a name that climbs out of mp3\.
        self.import_for_slot(13, other)
        self.assertEqual(h.control("编辑框1", x.NAMING_CAPTION)["text"], NAME,
                         "the name box keeps the last name typed")
        before = x.tree_snapshot(self.work_files())
        self.assert_refused(NAME, "名字已存在", before)
        self.assert_refused("..\\x", None, before)
        self.assertEqual(h.control("按钮13")["text"], "")
        self.assertIsNone(h.ini_value(self.data("标题.ini"), "配置", "13"))
        h.post(x.NAMING_CAPTION, "", h.WM_CLOSE)
        h.wait_window(x.NAMING_CAPTION, False, 10)

        # After a restart the captions come back from 标题.ini.
        self.stop_programs()
        self.start()
        h.poll(lambda: x.control_state("按钮12", MAIN_CAPTION, "text") == NAME, 10, 0.2,
               "slot 12's caption after the restart")
        self.assertEqual(h.control("按钮13")["text"], "")
        self.assertEqual(x.read_bytes(named), x.read_bytes(tone))

    def test_names_with_blanks_and_quotes_come_back_exactly_after_a_restart(self):
        tone = h.tone("a440", (6, 440))
        self.start()
        self.load_buttons()
        names = {2: " 欢迎", 3: "'掌声'"}
        for slot, name in names.items():
            self.import_for_slot(slot, tone)
            self.enter_name(name)
            self.confirm()
            h.wait_window(x.NAMING_CAPTION, False, 10)
            self.assertEqual(h.control(f"按钮{slot}")["text"], name)
        # Written inside double quotes, which a reader takes off again.
        self.assertIn(b'2=" ' + "欢迎".encode("gbk") + b'"', x.ini_lines(self.data("标题.ini")))
        self.assertIn(b"3=\"'" + "掌声".encode("gbk") + b"'\"", x.ini_lines(self.data("标题.ini")))

        self.stop_programs()
        self.start()
        for slot, name in names.items():
            h.poll(lambda: x.control_state(f"按钮{slot}", MAIN_CAPTION, "text") == name, 10, 0.2,
                   f"slot {slot}'s caption {name!r} after the restart")
            self.assertTrue(os.path.exists(os.path.join(self.folder, "mp3", name + ".mp3")))


if __name__ == "__main__":
    unittest.main()
