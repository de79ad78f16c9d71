"""Devices that change while the program runs, and presses that must never hold the window. Two PulseAudio
null sinks are the outputs at the start (the environment's "test" sink and a second one); a third is added
while the program runs, as a headset plugged in mid-show. The host picks the second sink's item in "组合框1"
with real clicks: the tone then sounds on that sink alone, and the choice is saved by the endpoint id of that
item's device, which finds it again at the next start whatever number it is saved under. (Wine lists a
process's outputs once, so the added sink itself shows only to the next start; outputs that come and go under
a running program are the Windows tests' part, through the engine's phantom outputs.)
A click on a 5-minute MP3 never played before keeps the window from its messages no longer than a click on a
sound already decoded: the file is opened and its start decoded beside the window."""

import os
import shutil
import statistics
import subprocess
import time

import e2e_extras as x
import harness as h

SECOND, SECOND_NAME = "second", "SecondSink"
THIRD, THIRD_NAME = "third", "ThirdSink"
BM_CLICK = 0x00F5


def pactl(*args):
    return subprocess.run(["pactl", *args], capture_output=True, text=True, timeout=30)


def sink_present(name):
    return any(line.split("\t")[1:2] == [name] for line in pactl("list", "short", "sinks").stdout.splitlines())


def add_sink(name, description):
    if not sink_present(name):
        pactl("load-module", "module-null-sink", f"sink_name={name}", "norewinds=1", "rate=48000", "channels=2",
              f"sink_properties=device.description={description}")
    h.poll(lambda: sink_present(name), 10, 0.1, f"the sink {name} to appear")
    pactl("set-default-sink", "test")  # the environment's sink stays the default device


def remove_sink(name):
    for line in pactl("list", "short", "modules").stdout.splitlines():
        fields = line.split("\t")
        if len(fields) >= 3 and fields[1] == "module-null-sink" and f"sink_name={name}" in fields[2]:
            pactl("unload-module", fields[0])
    h.poll(lambda: not sink_present(name), 10, 0.1, f"the sink {name} to go")


class DevicesMidShowTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        with open(h.tone("a440", (6, 440)), "rb") as src, open(os.path.join(self.folder, "mp3", "a.wav"), "wb") as dst:
            dst.write(src.read())
        h.write_ini(self.data("路径.ini"), {"配置": {"1": "a.wav"}})

    def record(self, name, device):
        rec = h.Recording(os.path.join(self.work, f"{name}.raw"), device).start()
        self.addCleanup(lambda: rec.proc.stop())
        return rec

    def heard_on(self, rec, other, slot, timeout):
        """Clicks the slot until `rec` carries its sound; checks `other` stays silent meanwhile."""
        end = time.monotonic() + timeout
        while True:
            clicked = h.click_rect(slot)
            try:
                onset = rec.wait_onset(clicked, timeout=1.5, what="the click's sound")
                break
            except AssertionError:
                if time.monotonic() > end:
                    raise AssertionError(f"no click heard within {timeout} s")
        rec.wait_covered(onset + 0.8)
        other.wait_covered(onset + 0.8)
        self.assertAlmostEqual(h.dominant_frequency(rec.span(onset + 0.1, onset + 0.8)), 440, delta=9)
        self.assertLess(h.rms(other.span(onset + 0.1, onset + 0.8)), 0.003, "the sound played on the other sink too")
        return onset

    def test_a_pick_plays_on_that_sink_alone_and_is_found_again_by_its_id(self):
        add_sink(SECOND, SECOND_NAME)
        self.addCleanup(remove_sink, SECOND)
        self.addCleanup(remove_sink, THIRD)
        self.start(fade=True)
        slot = h.poll(lambda: h.controls().get("按钮1"), 15, 0.3, "slot button 1")["rect"]
        items = h.poll(lambda: h.control("组合框1").get("items"), 15, 0.3, "the device box's items")
        print(f"\n[device box: {items}]")
        target = [i for i, text in enumerate(items) if SECOND_NAME in text]
        self.assertTrue(target, f"no item for the second sink among {items}")
        add_sink(THIRD, THIRD_NAME)  # plugged in while the program runs

        x.choose_combo_item(h.MAIN_CAPTION, "组合框1", target[0])
        settings = self.data("配置.ini")
        saved_id = h.poll(lambda: h.ini_value(settings, "设置", "通道标识"), 10, 0.1, "the choice saved")
        self.assertEqual(h.ini_value(settings, "设置", "通道"), str(target[0] + 1))
        second = self.record("second", f"{SECOND}.monitor")
        main = self.record("main", "test.monitor")
        self.heard_on(second, main, slot, 20)

        # The id names the device: saved under the number of another item, the next start finds it by its id.
        others = [i for i, text in enumerate(items) if SECOND_NAME not in text]
        h.write_ini(settings, {"设置": {"通道": str(others[0] + 1), "通道标识": saved_id}})
        second.proc.stop()
        main.proc.stop()
        self.stop_programs()
        self.start(fade=True)
        slot = h.poll(lambda: h.controls().get("按钮1"), 15, 0.3, "slot button 1")["rect"]
        shown = h.poll(lambda: h.control("组合框1"), 15, 0.3, "the device box")
        self.assertIn(SECOND_NAME, shown["items"][shown["cursel"]], "the box does not show the saved device")
        second = self.record("second2", f"{SECOND}.monitor")
        main = self.record("main2", "test.monitor")
        self.heard_on(second, main, slot, 20)

    def answer_ms(self, name):
        """Posts a click to the slot button and times the window's answer to the message after it."""
        row = h._answer(h.probe("answer", h.window_arg(h.MAIN_CAPTION), name, BM_CLICK, 0, 0), f"click {name}")[0]
        self.assertTrue(row["ok"], "the window did not answer")
        return float(row["ms"])

    def test_a_click_on_a_long_mp3_never_played_holds_the_window_no_longer_than_a_cached_one(self):
        long_mp3 = h.tone("a440-5min", (300, 440), mp3=True)
        copies = []
        for i in range(5):
            name = f"long{i}.mp3"
            shutil.copyfile(long_mp3, os.path.join(self.folder, "mp3", name))
            copies.append(name)
        self.start(fade=True)
        h.poll(lambda: h.controls().get("按钮2"), 15, 0.3, "slot button 2")
        rec = self.record("main", "test.monitor")
        stop = h.control("停止播放")["rect"]
        # The cached sound: slot 1's file, loaded ahead at the start and clicked once already.
        clicked = time.monotonic()
        self.answer_ms("按钮1")
        rec.wait_onset(clicked, timeout=10, what="the cached sound")
        cached = []
        for _ in range(7):
            time.sleep(0.3)
            cached.append(self.answer_ms("按钮1"))
        h.click_rect(stop)
        fresh = []
        for name in copies:
            # Slot 2 names a file no press has played and the start-up did not load.
            mp3 = os.path.join(self.folder, "mp3")
            h.write_ini(self.data("路径.ini"), {"配置": {"1": h.windows_path(os.path.join(mp3, "a.wav")),
                                                       "2": h.windows_path(os.path.join(mp3, name))}})
            time.sleep(0.3)
            h.click_rect(stop)
            rec.wait_silence(time.monotonic(), what="silence before the click")
            clicked = time.monotonic()
            fresh.append(self.answer_ms("按钮2"))
            rec.wait_onset(clicked, timeout=10, what=f"the click on {name}")
        print(f"\n[window answer after a click: cached {statistics.median(cached):.2f} ms (max {max(cached):.2f}), "
              f"5-minute MP3 never played {statistics.median(fresh):.2f} ms (max {max(fresh):.2f})]")
        self.assertLess(statistics.median(fresh), statistics.median(cached) + 5.0,
                        "a click on a file not yet decoded holds the window longer than one on a cached sound")


if __name__ == "__main__":
    import unittest
    unittest.main()
