"""Sound slot playback heard at the PulseAudio sink: real X clicks on the slot buttons, the stop button, the
volume slider driven by keys, and the output device list with its saved choice."""

import os
import subprocess
import time
import unittest

import harness as h
from harness import MAIN_CAPTION



def slot_files():
    """File name in mp3\\ -> source, for the slots used below."""
    return {
        "提示音 440.wav": h.tone("a440", (6, 440)),
        "b660.wav": h.tone("b660", (3, 660)),
        "标记.wav": h.tone("marker", (0.4, 880), (2.6, 440)),  # its start is recognisable: restart check
        "a440.mp3": h.tone("a440", (6, 440), mp3=True),
        "长音.wav": h.tone("marked_long440", (0.3, 880), (19.7, 440)),  # outlasts a slow slider adjustment
    }


SLOTS = {"5": "提示音 440.wav", "6": "b660.wav", "7": "标记.wav", "8": "坏文件.mp3", "9": "a440.mp3",
         "10": "不存在.wav", "11": "长音.wav"}


class PlaybackCase(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.prepare(self.folder)

    def prepare(self, folder):
        mp3 = os.path.join(folder, "mp3")
        for name, source in slot_files().items():
            with open(source, "rb") as src, open(os.path.join(mp3, name), "wb") as dst:
                dst.write(src.read())
        with open(os.path.join(mp3, "坏文件.mp3"), "wb") as f:
            f.write("这不是声音文件\r\n".encode("gbk") * 200)
        # Bare names: start-up re-bases them onto this folder's mp3\.
        h.write_ini(self.data("路径.ini", folder), {"配置": dict(SLOTS)})

    def record(self, device="test.monitor", name="rec"):
        rec = h.Recording(os.path.join(self.work, f"{name}.raw"), device).start()
        self.addCleanup(lambda: rec.proc.stop())
        return rec

    def click_slot(self, n):
        return h.click_rect(self.buttons[f"按钮{n}"]["rect"])

    def load_buttons(self):
        names = [f"按钮{n}" for n in range(1, 21)] + ["停止播放", "滑块条1", "组合框1"]
        all_controls = h.poll(lambda: (lambda c: c if all(n in c and c[n]["visible"] for n in names) else None)(
            h.controls()), 15, 0.3, "the page 1 slot buttons, the stop button and the slider")
        self.buttons = all_controls
        return all_controls

    def assert_tone(self, rec, t0, t1, hz, what):
        segment = rec.span(t0, t1)
        self.assertGreater(h.rms(segment), 0.05, f"{what}: nothing heard")
        freq = h.dominant_frequency(segment)
        self.assertAlmostEqual(freq, hz, delta=hz * 0.02, msg=f"{what}: heard {freq:.1f} Hz, not {hz} Hz")

    def assert_silent(self, rec, t0, t1, what):
        # The recording lines up with the clicks only to some tens of ms, and a window of silence usually ends
        # at the next click: stop short of it, or that click's sound (instant when prefetched) leaks in.
        level = h.rms(rec.span(t0, t1 - 0.15))
        self.assertLess(level, 0.003, f"{what}: sound where silence was expected (RMS {level:.4f})")


class SlotPlaybackTest(PlaybackCase):

    def test_clicks_play_switch_restart_and_stop(self):
        program = self.start()
        self.load_buttons()
        rec = self.record()
        t, heard = {}, {}
        # Each click waits for what it should bring about (read from the recording as it grows, with a
        # deadline), plus enough of it to analyse; a silence is held for a while before the next click.
        t["stop0"] = h.click_rect(self.buttons["停止播放"]["rect"])  # nothing to stop yet
        rec.wait_covered(t["stop0"] + 0.5)
        quiet_until = time.monotonic()
        t["a"] = self.click_slot(5)
        heard["a"] = rec.wait_onset(t["a"], what="slot 5 to be heard")
        rec.wait_covered(heard["a"] + 0.6)
        t["b"] = self.click_slot(6)
        heard["b"] = rec.wait_block(t["b"], lambda s: h.band_level(s, 660) > h.band_level(s, 440),
                                    what="slot 6 to take over from slot 5")
        rec.wait_covered(heard["b"] + 0.6)
        for click in ("m1", "m2"):
            t[click] = self.click_slot(7)
            heard[click] = rec.wait_block(t[click], lambda s: h.dominant_frequency(s) > 800,
                                          what=f"the opening of slot 7 after click {click}")
            rec.wait_covered(heard[click] + 0.9)  # the 880 Hz opening (0.4 s) and some of the 440 Hz after it
        t["bad"] = self.click_slot(8)
        heard["bad"] = rec.wait_silence(t["bad"], what="silence after slot 8 (not a sound file)")
        rec.wait_covered(heard["bad"] + 0.6)
        t["mp3"] = self.click_slot(9)
        heard["mp3"] = rec.wait_onset(t["mp3"], what="slot 9 (MP3) to be heard")
        rec.wait_covered(heard["mp3"] + 0.6)
        t["stop1"] = h.click_rect(self.buttons["停止播放"]["rect"])
        heard["stop1"] = rec.wait_silence(t["stop1"], what="silence after 停止播放")
        rec.wait_covered(heard["stop1"] + 0.5)
        t["stop2"] = h.click_rect(self.buttons["停止播放"]["rect"])
        rec.wait_covered(t["stop2"] + 0.5)
        t["missing"] = self.click_slot(10)
        rec.wait_covered(t["missing"] + 0.7)
        # "路径.ini" is read at every click: a value edited by hand counts at once.
        paths = h.read_ini(self.data("路径.ini"))["配置"]
        paths["10"] = self.program_dir() + "\\mp3\\b660.wav"
        h.write_ini(self.data("路径.ini"), {"配置": paths})
        t["edited"] = self.click_slot(10)
        heard["edited"] = rec.wait_onset(t["edited"], what="slot 10 after its path was edited")
        rec.wait_covered(heard["edited"] + 0.6)
        t["end"] = time.monotonic()
        rec.stop()

        self.assert_silent(rec, rec.start_time + 0.05, quiet_until, "before any click")
        # Slot 5: its 440 Hz tone starts after the click.
        onset = rec.onset(t["a"])
        self.assertLess(onset, t["b"], "slot 5 was heard only after the next click")
        self.assert_tone(rec, onset + 0.05, t["b"], 440, "slot 5")

        # Slot 6 while 5 plays: after the switch only 660 Hz, and never both at once.
        switch = first_block(rec, t["b"], t["m1"], lambda s: h.band_level(s, 660) > h.band_level(s, 440))
        self.assertIsNotNone(switch, "slot 6 did not take over from slot 5")
        self.assert_tone(rec, switch + 0.03, t["m1"], 660, "slot 6")
        after = rec.span(switch + 0.03, t["m1"])
        self.assertLess(h.band_level(after, 440), 0.03 * h.band_level(after, 660), "slot 5 still heard under 6")
        # 40 ms blocks keep the two tones' main lobes apart; the block or two around the switch may hold both.
        both = count_blocks(rec, t["b"], t["m1"], lambda s: h.rms(s) > 0.05 and
                            min(h.tone_share(s, 440), h.tone_share(s, 660)) > 0.2, block=0.04)
        self.assertLessEqual(both, 2, "slots 5 and 6 were heard together")

        # Slot 7 twice: each click starts it again from its 880 Hz opening.
        for first, until in (("m1", "m2"), ("m2", "bad")):
            start = first_block(rec, t[first], t[until], lambda s: h.dominant_frequency(s) > 800)
            self.assertIsNotNone(start, f"the opening of slot 7 was not heard after click {first}")
            self.assert_tone(rec, start + 0.05, start + 0.35, 880, f"slot 7 opening ({first})")
            self.assert_tone(rec, start + 0.5, t[until], 440, f"slot 7 after its opening ({first})")

        # A slot whose file is no sound: silence (it also stopped slot 7), and the program keeps running.
        self.assert_silent(rec, heard["bad"], t["mp3"], "slot 8 (not a sound file)")
        onset = rec.onset(t["mp3"])
        self.assertIsNotNone(onset, "slot 9 (MP3) was not heard")
        self.assert_tone(rec, onset + 0.05, t["stop1"], 440, "slot 9 (MP3)")

        # 停止播放 silences; pressed again it changes nothing. A missing file stays silent too.
        self.assert_silent(rec, heard["stop1"], t["missing"], "after 停止播放")
        self.assert_silent(rec, t["missing"], t["edited"], "slot 10 (missing file)")
        onset = rec.onset(t["edited"])
        self.assertIsNotNone(onset, "slot 10 was not heard after its path was edited")
        self.assert_tone(rec, onset + 0.05, t["end"], 660, "slot 10 after the edit")
        self.assertTrue(program.alive())
        self.assertIsNotNone(h.find_window(MAIN_CAPTION, True))
        self.assertFalse(h.msgboxes(), "playback failures are silent")

    def test_volume_slider_at_50_halves_the_level(self):
        self.start()
        self.load_buttons()
        slider = self.buttons["滑块条1"]
        self.assertEqual(slider["pos"], 100)
        rec = self.record()
        opening = lambda s: h.dominant_frequency(s) > 800  # slot 11 opens with 0.3 s of 880 Hz, then 440 Hz
        t0 = self.click_slot(11)
        start0 = rec.wait_block(t0, opening, what="the opening of slot 11")
        rec.wait_covered(start0 + 0.9)
        full = h.rms(rec.span(start0 + 0.4, start0 + 0.9))
        self.assertGreater(full, 0.05, "slot 11 was not heard")
        set_slider_by_keys(self, slider, 50)
        t_keys = time.monotonic()
        # The slider reads 50 now; the new level reaches the sink a device period or so later. Wait for the
        # level to come near half, then it must stay there.
        near_half = lambda s: abs(h.rms(s) / full - 0.5) < 0.05
        settled = rec.wait_block(t_keys, near_half, block=0.05, what="the level to come down to half")
        rec.wait_covered(settled + 0.5)
        live = h.rms(rec.span(settled, settled + 0.5))
        t1 = self.click_slot(11)  # the next play takes the new volume too
        start1 = rec.wait_block(t1, opening, what="slot 11 to start again")
        rec.wait_covered(start1 + 0.9)
        later = h.rms(rec.span(start1 + 0.4, start1 + 0.9))  # the restarted sound only
        rec.stop()
        print(f"\nlevels: full {full:.4f}, moved while playing {live:.4f}, next play {later:.4f}")
        for what, level in (("the playing sound", live), ("the next play", later)):
            with self.subTest(what):
                self.assertAlmostEqual(level / full, 0.5, delta=0.05, msg=f"{what}: level ratio {level / full:.3f}")

    def test_program_in_a_moved_folder_plays_its_slots(self):
        self.stop_programs(self.start())
        moved = os.path.join(self.work, "搬走 以后", "澜汐音效台")
        os.makedirs(os.path.dirname(moved))
        os.rename(self.folder, moved)
        self.start(moved)
        self.load_buttons()
        rec = self.record()
        t0 = self.click_slot(5)
        onset = rec.wait_onset(t0, what="slot 5 of the moved folder to be heard")
        rec.wait_covered(onset + 0.7)
        rec.stop()
        self.assert_tone(rec, onset + 0.05, onset + 0.6, 440, "slot 5 after the move")


class DeviceTest(PlaybackCase):
    """Extra null sinks give the device list more than one real device; each is recorded on its own."""

    SINKS = {"e2e_sink_b": "E2eSinkB", "e2e_sink_c": "E2eSinkC"}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.modules = []
        for name, description in cls.SINKS.items():
            out = subprocess.run(["pactl", "load-module", "module-null-sink", f"sink_name={name}", "rate=48000",
                                  "channels=2", "norewinds=1", f"sink_properties=device.description={description}"],
                                 capture_output=True, text=True, timeout=20)
            if out.returncode == 0:
                cls.modules.append(out.stdout.strip())
        if len(cls.modules) != len(cls.SINKS):
            cls.tearDownClass()
            h.cannot_run(None, "could not add PulseAudio sinks")

    @classmethod
    def tearDownClass(cls):
        for module in cls.modules:
            subprocess.run(["pactl", "unload-module", module], capture_output=True, timeout=20)
        cls.modules = []

    def monitor_of(self, item_text):
        """The sink a device list entry plays to: ours by description; the default entry plays to 'test'."""
        for name, description in self.SINKS.items():
            if description in item_text:
                return name + ".monitor"
        return "test.monitor"

    def heard_on(self, item_text):
        """Clicks slot 5 and checks it is heard on the entry's sink and on no other."""
        target = self.monitor_of(item_text)
        monitors = ["test.monitor"] + [n + ".monitor" for n in self.SINKS]
        recs = {m: self.record(m, m.replace(".", "_")) for m in monitors}
        t0 = self.click_slot(5)
        onset = recs[target].wait_onset(t0, what=f"slot 5 to be heard on {target} ({item_text!r})")
        for rec in recs.values():
            rec.wait_covered(max(onset + 0.7, t0 + 1.0))
            rec.stop()
        self.assert_tone(recs[target], onset + 0.05, onset + 0.6, 440, f"slot 5 on {item_text}")
        others = max(h.rms(r.span(t0, t0 + 1.0)) for m, r in recs.items() if m != target)
        self.assertLess(others, 0.003, "slot 5 was heard on another device too")

    def sink_entries(self, items):
        """Indexes of the list entries that name the extra sinks (not the default device, not the test sink)."""
        found = [i for i, text in enumerate(items) if any(d in text for d in self.SINKS.values())]
        self.assertEqual(len(found), len(self.SINKS), f"the extra sinks are not both in the device list: {items}")
        return found

    def test_chosen_device_is_saved_and_opened_at_next_start(self):
        self.start()
        box = self.load_buttons()["组合框1"]
        items = box["items"]
        self.assertGreaterEqual(len(items), 3, f"expected the default entry and three sinks, got {items}")
        self.assertEqual(box["cursel"], 0, "the first entry is shown selected at the first start")
        self.assertIsNone(h.ini_value(self.data("配置.ini"), "设置", "通道"),
                          "nothing is written before the user picks a device")
        # An extra sink, never the entry shown first: a program that ignores the choice cannot pass.
        index = next(i for i in self.sink_entries(items) if i != 0)
        # With nothing saved the program plays on the system's default device (the "test" sink), whatever
        # the list shows first; that sound stops when another device is picked.
        before = self.record("test.monitor", "before_choice")
        t0 = self.click_slot(11)  # 20 s long: it is still playing when the choice stops it
        before.wait_onset(t0, what="slot 11 to be heard on the default device")
        t_choosing = time.monotonic()
        choose_combo_item(self, box, index)
        silent = before.wait_silence(t_choosing, what="the old device to fall silent after the choice")
        # Wine's PulseAudio output may let a last buffer of the closed stream out a moment after it fell
        # silent: from half a second on, the old device must stay silent.
        before.wait_covered(silent + 1.25)
        before.stop()
        self.assert_silent(before, silent + 0.5, silent + 1.25, "the old device after the choice")
        h.poll(lambda: h.ini_value(self.data("配置.ini"), "设置", "通道") == str(index + 1), 10, 0.2,
               f"通道={index + 1} in 配置.ini")
        self.assertEqual(h.control("组合框1")["cursel"], index)
        self.heard_on(items[index])

        self.stop_programs()
        self.start()
        box = self.load_buttons()["组合框1"]
        self.assertEqual(box["items"], items, "the device names changed between two starts")
        self.assertEqual(box["cursel"], index, "the saved device is shown selected after a restart")
        self.assertEqual(box["items"][box["cursel"]], items[index])
        self.heard_on(items[index])
        self.assertEqual(h.ini_value(self.data("配置.ini"), "设置", "通道"), str(index + 1))

    def test_device_number_with_trailing_text_opens_that_device(self):
        # The list's order is the engine's (sorted, the same at every start): a first run shows where the
        # extra sinks are, and the saved number names one that is neither the first entry nor the default
        # device, so a program that ignores "通道" fails.
        self.start()
        items = self.load_buttons()["组合框1"]["items"]
        self.stop_programs()
        index = next(i for i in self.sink_entries(items) if i != 0)
        h.write_ini(self.data("配置.ini"), {"设置": {"通道": f"{index + 1}abc"}})
        with open(self.data("配置.ini"), "rb") as f:
            before = f.read()
        self.start()
        box = self.load_buttons()["组合框1"]
        self.assertEqual(box["items"], items, "the device names changed between two starts")
        self.assertEqual(box["cursel"], index)
        self.heard_on(box["items"][index])
        with open(self.data("配置.ini"), "rb") as f:
            self.assertEqual(f.read(), before, "opening the saved device writes nothing")


def first_block(rec, t0, t1, test, block=0.02):
    """Monotonic time of the first block between t0 and t1 for which test(samples) holds."""
    t = t0
    while t + block <= t1:
        if test(rec.span(t, t + block)):
            return t
        t += block
    return None


def count_blocks(rec, t0, t1, test, block=0.02):
    n, t = 0, t0
    while t + block <= t1:
        n += bool(test(rec.span(t, t + block)))
        t += block
    return n


def set_slider_by_keys(case, slider, target):
    """Focuses the slider with a click on its thumb (at the top of its range, the right end) and moves it with
    Page Up / arrow keys until it reads `target`."""
    h.focus(h.find_window(MAIN_CAPTION, True))
    left, top, right, bottom = slider["rect"]
    h.click(right - 6, (top + bottom) // 2)
    pos = h.control("滑块条1")["pos"]
    for _ in range(6):
        if pos == target:
            break
        step = h.control("滑块条1")["pagesize"] or 20
        pages, lines = divmod(abs(pos - target), step)
        keys = (["Prior"] * pages + ["Left"] * lines) if pos > target else (["Next"] * pages + ["Right"] * lines)
        h.key(*keys)
        # The keys are handled after xdotool returns: wait for the position they lead to, then judge the move.
        try:
            new = h.poll(lambda: (lambda p: [p] if p == target else None)(h.control("滑块条1")["pos"]), 5, 0.1,
                         f"the slider at {target}")[0]
        except AssertionError:
            new = h.control("滑块条1")["pos"]
        if new == pos:
            case.fail(f"the slider did not move with the keys (still at {pos})")
        # A trackbar lowers its position with Page Up and Left, raises it with Page Down and Right: a move
        # the other way, or past the target, is the slider's fault.
        if (new - target) * (pos - target) < 0 or abs(new - target) > abs(pos - target):
            case.fail(f"the keys {keys} moved the slider from {pos} to {new}, away from {target}")
        pos = new
    case.assertEqual(pos, target, "the slider could not be set with the keys")


def choose_combo_item(case, box, index):
    """Opens the drop-down list with a real click and clicks the item."""
    h.focus(h.find_window(MAIN_CAPTION, True))
    h.click_rect(box["rect"])
    lists = h.poll(lambda: [w for w in h.windows(cls="ComboLBox") if w["visible"]], 10, 0.2, "the drop-down list")
    left, top, right, bottom = lists[0]["rect"]
    height = box.get("itemheight") or 16
    y = top + 1 + height * index + height // 2
    case.assertLess(y, bottom, "the item is outside the visible part of the list")
    h.click((left + right) // 2, y)


if __name__ == "__main__":
    unittest.main()
