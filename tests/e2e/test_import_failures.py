"""An import, a name or a drop that did not work is never passed off as one that did: a sound the mp3 folder
cannot take gives a message and no naming window, a name the settings files cannot take changes nothing, and
a file that looks like a sound but does not decode is refused. The folders and files are made immutable with
chattr (the machine runs the tests as root, for whom a read-only mode is no obstacle), and always made
writable again afterwards."""

import os
import subprocess
import unittest

import e2e_extras as x
import harness as h
import xdnd
from test_slot_tips import SlotTipCase

COPY_FAILED = "导入失败：无法把这个文件复制到 mp3 文件夹，按钮的音效没有改变"
NAME_NOT_SAVED = "名字没有保存：设置文件无法写入，按钮的音效和名字没有改变"
NOT_AUDIO = "无法播放这个文件，请拖入一个音频文件"


def junk_after(head, size=64 * 1024):
    """`head` followed by bytes no decoder makes a sound of."""
    out = bytearray(head)
    state = 12345
    while len(out) < size:
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(state >> 24)
    return bytes(out)


class ImportFailureTest(SlotTipCase):

    def immutable(self, *paths):
        """Makes the paths immutable until the test ends, whatever its outcome."""
        for path in paths:
            self.addCleanup(subprocess.run, ["chattr", "-i", path], capture_output=True)
        if subprocess.run(["chattr", "+i", *paths], capture_output=True).returncode != 0:
            h.cannot_run(self, "chattr +i is not available here")

    @staticmethod
    def mutable(*paths):
        subprocess.run(["chattr", "-i", *paths], capture_output=True, check=True)

    def drop(self, point, path):
        self.assertEqual(xdnd.drop_files([path], *point), "accepted", f"the drop at {point} was not taken")

    def slot_state(self, slot):
        return (h.ini_value(self.data("路径.ini"), "配置", str(slot)), h.ini_value(self.data("标题.ini"), "配置", str(slot)),
                x.control_state(f"按钮{slot}", h.MAIN_CAPTION, "text"))

    def assert_message_and_nothing_named(self, message, slot, before):
        box = x.wait_msgbox(message, timeout=20)
        self.assertEqual(len(box["buttons"]), 1, box["buttons"])
        self.assertFalse(h.find_window(x.NAMING_CAPTION, True), "the naming window opened after all")
        self.assertEqual(self.slot_state(slot), before, f"slot {slot} changed")
        x.dismiss_msgbox(box)
        h.holds(lambda: not h.find_window(x.NAMING_CAPTION, True), 1.0, 0.2, "no naming window after the message")

    def test_a_sound_the_mp3_folder_cannot_take_is_not_named(self):
        self.start()
        slot7 = h.center(self.load_buttons()["按钮7"]["rect"])
        source = h.tone("b660", (3, 660))
        sound_dir = os.path.join(self.folder, "mp3")
        import_file = os.path.join(sound_dir, ".mp3")
        before = self.slot_state(7)

        # A file left by an earlier import that cannot be replaced: it must not be named in the new one's place.
        with open(import_file, "wb") as f:
            f.write(x.read_bytes(os.path.join(sound_dir, "a440.wav")))
        self.immutable(import_file)
        self.drop(slot7, source)
        self.assert_message_and_nothing_named(COPY_FAILED, 7, before)
        self.mutable(import_file)
        os.remove(import_file)

        # The whole mp3 folder refuses new files.
        self.immutable(sound_dir)
        self.drop(slot7, source)
        self.assert_message_and_nothing_named(COPY_FAILED, 7, before)
        self.assertFalse(os.path.exists(import_file))

        # Once the folder takes files again, the same drop is imported.
        self.mutable(sound_dir)
        self.drop(slot7, source)
        h.wait_window(x.NAMING_CAPTION, True, 20)
        self.assertEqual(x.read_bytes(import_file), x.read_bytes(source))

    def test_a_name_the_settings_files_cannot_take_changes_nothing(self):
        self.start()
        slot7 = h.center(self.load_buttons()["按钮7"]["rect"])
        source = h.tone("b660", (3, 660))
        sound_dir = os.path.join(self.folder, "mp3")
        import_file = os.path.join(sound_dir, ".mp3")
        self.drop(slot7, source)
        h.wait_window(x.NAMING_CAPTION, True, 20)
        # 标题.ini holds the captions of slots 5 and 6; 路径.ini was written at start-up.
        before = self.slot_state(7)
        for refusing in ("标题.ini", "路径.ini"):
            with self.subTest(refusing=refusing):
                self.immutable(self.data(refusing))
                h.settext(x.NAMING_CAPTION, "编辑框1", "拖入音效")
                h.click_rect(h.control("按钮1", x.NAMING_CAPTION)["rect"])
                box = x.wait_msgbox(NAME_NOT_SAVED, timeout=20)
                # The box is modal: while it shows, the confirm is over, so the files are final now.
                self.assertEqual(self.slot_state(7), before, "slot 7 changed")
                self.assertEqual(x.read_bytes(import_file), x.read_bytes(source), "the sound went back to wait")
                self.assertFalse(os.path.exists(os.path.join(sound_dir, "拖入音效.mp3")), "the sound was left named")
                x.dismiss_msgbox(box)
                self.assertTrue(h.find_window(x.NAMING_CAPTION, True), "the naming window stays for another try")
                self.mutable(self.data(refusing))

        # Writable again: the same name is saved.
        h.click_rect(h.control("按钮1", x.NAMING_CAPTION)["rect"])
        h.wait_window(x.NAMING_CAPTION, False, 10)
        self.assertEqual(self.slot_state(7),
                         (self.program_dir() + "\\mp3\\拖入音效.mp3", "拖入音效", "拖入音效"))

    def test_a_file_that_looks_like_a_sound_but_does_not_decode_is_refused(self):
        self.start()
        slot7 = h.center(self.load_buttons()["按钮7"]["rect"])
        fakes = {"ogg-head.ogg": junk_after(b"OggS\x00\x02" + bytes(8)),
                 "wave-head.wav": junk_after(b"RIFF\x24\x10\x00\x00WAVEjunk")}
        before_slot = self.slot_state(7)
        before_files = x.tree_snapshot(self.folder)
        for name, content in fakes.items():
            with self.subTest(name):
                path = os.path.join(self.work, name)
                with open(path, "wb") as f:
                    f.write(content)
                self.drop(slot7, path)
                self.assert_message_and_nothing_named(NOT_AUDIO, 7, before_slot)
                self.assertEqual(x.tree_snapshot(self.folder), before_files, "a refused drop changed files")


if __name__ == "__main__":
    unittest.main()
