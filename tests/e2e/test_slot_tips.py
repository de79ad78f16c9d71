"""What each sound button tells while the mouse rests on it: the slot's name, its hotkey in the hotkey window's
words and, when another program already holds that combination, that it does not work, each time the mouse
comes back onto it; the tip follows a hotkey confirmed in the hotkey window and a name confirmed in the naming
window. And a file dropped on a sound button: imported for that slot, named, heard; several files, a folder,
a file that is no sound refused."""

import os
import shutil
import unittest

import e2e_extras as x
import harness as h
import xdnd
from harness import MAIN_CAPTION

REFUSED = "热键被其他程序占用，未生效"
AWAY = (1270, 790)  # a point of the bare screen, outside the program's windows
MOD_ALT = 0x0001    # the system's own modifier flag, as another program registers it
VK_F5 = 0x74


class SlotTipCase(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        shutil.copy(h.tone("a440", (6, 440)), os.path.join(self.folder, "mp3", "a440.wav"))
        h.write_ini(self.data("路径.ini"), {"配置": {"5": "a440.wav", "6": "a440.wav"}})
        h.write_ini(self.data("标题.ini"), {"配置": {"5": "掌声", "6": "笑声"}})
        # Slot 5: CTRL+A; slot 6: AIL+F5 (the hotkey window's word for Alt); slot 8: CTRL+A too, by hand.
        h.write_ini(self.data("热键.ini"), {"序": {"4": "0", "5": "30", "7": "0"},
                                            "状态键": {"4": "1", "5": "4", "7": "1"},
                                            "配置": {"4": "65", "5": "116", "7": "65"}})
        h.move(*AWAY)

    def load_buttons(self):
        names = [f"按钮{n}" for n in range(1, 21)] + ["停止播放"]
        return h.poll(lambda: (lambda c: c if all(n in c and c[n]["visible"] for n in names) else None)(
            h.controls()), 15, 0.3, "the page 1 slot buttons")

    def tip_of(self, name, expected, timeout=40):
        """Rests the real mouse on a button until its tooltip shows `expected`. A tooltip that shows another
        text (the one before a change) or none for a while is called up afresh by leaving the button and
        coming back, onto another pixel of it (see harness.rest_on)."""
        rect = h.control(name)["rect"]
        h.rest_on(rect)
        seen = []

        def shown():
            texts = [r["text"] for r in h.probe("tooltips")]
            seen.append(texts)
            if expected in texts:
                return True
            if texts or len(seen) % 6 == 0:
                h.move(*AWAY)
                h.rest_on(rect)
            return False
        try:
            h.poll(shown, timeout, 0.3, f"the tooltip of {name}")
        except AssertionError:
            self.fail(f"the tooltip of {name} never said {expected!r}; last seen: {seen[-3:]}")
        h.move(*AWAY)


class SlotTipTest(SlotTipCase):

    def hold_hotkey(self, modifiers, key):
        """Another program that holds a combination, started before the program."""
        out = os.path.join(self.work, "holder.out")
        with open(out, "wb") as f:
            holder = h.Process([os.environ["WINE"], os.environ["LANXI_PROBE"], "holdhotkey", str(modifiers), str(key)],
                               pid_file=os.path.join(self.work, "holder.pid"), cwd=h.build_dir(), stdout=f)
        self.addCleanup(holder.stop)

        def answer():
            with open(out, "rb") as f:
                text = f.read().decode("utf-8", "replace").replace(" ", "")
            if '"held":false' in text:
                raise AssertionError("the system refused the combination to the holder")
            return '"held":true' in text
        h.poll(answer, 60, 0.2, "the other program to hold its hotkey")

    def test_tips_tell_name_hotkey_and_refusal_and_follow_a_confirmed_hotkey(self):
        self.hold_hotkey(MOD_ALT, VK_F5)
        self.start()
        self.load_buttons()
        cases = [("按钮5", "掌声\r\n热键：CTRL+A"), ("按钮6", "笑声\r\n热键：AIL+F5\r\n" + REFUSED),
                 ("按钮7", "右键设置音效"), ("按钮8", "右键设置音效\r\n热键：CTRL+A\r\n与按钮5的热键相同，未生效")]
        for name, tip in cases:
            with self.subTest(name):
                self.tip_of(name, tip)
        captions = {n: h.control(n)["text"] for n in ("按钮5", "按钮6", "按钮7")}
        self.assertEqual(captions, {"按钮5": "掌声", "按钮6": "笑声", "按钮7": ""}, "the captions stay as they were")

        # A free combination confirmed for slot 6 in the hotkey window: its F5 kept, with CTRL instead.
        x.slot_menu_command(6, "设置快捷键")
        h.wait_window(x.HOTKEY_CAPTION, True, 10)
        self.assertEqual(x.control_state("组合框1", x.HOTKEY_CAPTION, "cursel"), 30, "F5 is preselected")
        h.click_rect(h.control("单选框2", x.HOTKEY_CAPTION)["rect"])
        h.poll(lambda: x.control_state("单选框2", x.HOTKEY_CAPTION, "checked") == 1, 5, 0.1, "CTRL checked")
        h.click_rect(h.control("按钮1", x.HOTKEY_CAPTION)["rect"])
        h.wait_window(x.HOTKEY_CAPTION, False, 10)
        self.assertEqual(h.ini_value(self.data("热键.ini"), "状态键", "5"), "1")
        self.tip_of("按钮6", "笑声\r\n热键：CTRL+F5")
        self.tip_of("按钮5", "掌声\r\n热键：CTRL+A")

    def test_the_tip_shows_each_time_the_mouse_comes_back_onto_the_button(self):
        self.start()
        rect = self.load_buttons()["按钮5"]["rect"]
        for visit in range(1, 4):
            h.rest_on(rect)
            h.poll(lambda: "掌声\r\n热键：CTRL+A" in [r["text"] for r in h.probe("tooltips")], 10, 0.2,
                   f"the tip of 按钮5 on visit {visit}")
            h.move(*AWAY)
            h.poll(lambda: not h.probe("tooltips"), 10, 0.2, f"the tip gone after visit {visit}")


class SlotDropTest(SlotTipCase):

    def drop(self, point, *paths):
        """Drags files from outside onto a screen point and drops them there; the program's window takes them."""
        self.assertEqual(xdnd.drop_files(list(paths), *point), "accepted", f"the drop at {point} was not taken")

    def assert_refused(self, point, paths, message, before):
        self.drop(point, *paths)
        box = x.wait_msgbox(message)
        self.assertEqual(len(box["buttons"]), 1, box["buttons"])
        self.assertFalse(h.find_window(x.NAMING_CAPTION, True), "a refused drop opened the naming window")
        self.assertEqual(x.tree_snapshot(self.folder), before, "a refused drop changed files")
        x.dismiss_msgbox(box)

    def test_a_file_dropped_on_a_button_is_imported_named_and_heard(self):
        self.start()
        buttons = self.load_buttons()
        slot7 = h.center(buttons["按钮7"]["rect"])
        source = h.tone("b660", (3, 660))
        note = os.path.join(self.work, "note.txt")
        with open(note, "w") as f:
            f.write("not a sound\n")
        folder = os.path.join(self.work, "sounds")
        os.makedirs(folder)
        before = x.tree_snapshot(self.folder)

        # Beside the buttons nothing happens: the refusal of the drop that follows it, handled in turn after it,
        # is the only message box, and no file changed.
        self.drop(h.center(buttons["停止播放"]["rect"]), source)
        self.assert_refused(slot7, [source, note], "一次只能拖入一个音频文件", before)
        self.assertFalse(h.msgboxes(), "the drop beside the buttons showed a message")
        self.assert_refused(slot7, [folder], "不能拖入文件夹，请拖入一个音频文件", before)
        self.assert_refused(slot7, [note], "无法播放这个文件，请拖入一个音频文件", before)

        self.drop(slot7, source)
        h.wait_window(x.NAMING_CAPTION, True, 10)
        sound_dir = os.path.join(self.folder, "mp3")
        self.assertEqual(x.read_bytes(os.path.join(sound_dir, ".mp3")), x.read_bytes(source))
        h.settext(x.NAMING_CAPTION, "编辑框1", "拖入音效")
        h.click_rect(h.control("按钮1", x.NAMING_CAPTION)["rect"])
        h.wait_window(x.NAMING_CAPTION, False, 10)
        self.assertEqual(h.ini_value(self.data("路径.ini"), "配置", "7"), self.program_dir() + "\\mp3\\拖入音效.mp3")
        self.assertEqual(h.ini_value(self.data("标题.ini"), "配置", "7"), "拖入音效")
        self.assertEqual(h.control("按钮7")["text"], "拖入音效")
        self.tip_of("按钮7", "拖入音效")

        rec = h.Recording(os.path.join(self.work, "rec.raw")).start()
        self.addCleanup(rec.proc.stop)
        clicked = h.click(*slot7)
        onset = rec.wait_onset(clicked, what="slot 7 to be heard")
        rec.wait_covered(onset + 0.7)
        rec.stop()
        heard = rec.span(onset + 0.05, onset + 0.6)
        self.assertGreater(h.rms(heard), 0.05)
        self.assertAlmostEqual(h.dominant_frequency(heard), 660, delta=12)


if __name__ == "__main__":
    unittest.main()
