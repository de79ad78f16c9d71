"""The monitor output (监听): a second output device that plays every sound at the same moment as the main
one. Two PulseAudio null sinks stand for the two devices: the environment's "test" sink is the main output
(the default device) and a second sink, "monitor", is chosen as the monitor through the real right click on
"组合框1" and its menu. Both sinks are recorded at once. The monitor sink runs at 44.1 kHz and the main one
at 48 kHz, so the monitor converts the sounds, kept at the main device's rate, as it plays them."""

import os
import subprocess
import time

import e2e_extras as x
import harness as h

MONITOR_SINK = "monitor"
MONITOR_NAME = "MonitorSink"
MONITOR_ARGS = [f"sink_name={MONITOR_SINK}", "norewinds=1", "rate=44100", "channels=2",
                f"sink_properties=device.description={MONITOR_NAME}"]
KEY = "监听标识"


def pactl(*args):
    return subprocess.run(["pactl", *args], capture_output=True, text=True, timeout=30)


def monitor_module():
    for line in pactl("list", "short", "modules").stdout.splitlines():
        fields = line.split("\t")
        if len(fields) >= 3 and fields[1] == "module-null-sink" and f"sink_name={MONITOR_SINK}" in fields[2]:
            return fields[0]
    return None


def monitor_present():
    return any(line.split("\t")[1:2] == [MONITOR_SINK] for line in pactl("list", "short", "sinks").stdout.splitlines())


def add_monitor_sink():
    if not monitor_present():
        pactl("load-module", "module-null-sink", *MONITOR_ARGS)
    h.poll(monitor_present, 10, 0.1, "the monitor sink to appear")
    pactl("set-default-sink", "test")  # the main output stays the default device


def remove_monitor_sink():
    module = monitor_module()
    if module is not None:
        pactl("unload-module", module)
    h.poll(lambda: not monitor_present(), 10, 0.1, "the monitor sink to go")


class MonitorOutputTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        add_monitor_sink()
        self.addCleanup(remove_monitor_sink)
        with open(h.tone("a440", (6, 440)), "rb") as src, open(os.path.join(self.folder, "mp3", "a.wav"), "wb") as dst:
            dst.write(src.read())
        h.write_ini(self.data("路径.ini"), {"配置": {"1": "a.wav"}})

    def record(self, name, device):
        rec = h.Recording(os.path.join(self.work, f"{name}.raw"), device).start()
        self.addCleanup(lambda: rec.proc.stop())
        return rec

    def choose_monitor_by_menu(self):
        """Right-clicks "组合框1" and picks the monitor sink's item in the menu that pops up; returns the
        menu's item texts."""
        box = h.poll(lambda: h.controls().get("组合框1"), 15, 0.3, "the device box")["rect"]

        def menu_shown():
            found = [m for m in h.menus() if m.get("items")]
            if found:
                return found[0]
            return None

        def pop_up():
            h.click(*h.center(box), button=3)
            try:
                return h.poll(menu_shown, 3, 0.1, "the monitor menu")
            except AssertionError:
                return None

        menu = h.poll(pop_up, 30, 0.2, "the monitor menu after a right click")
        texts = [item["text"] for item in menu["items"]]
        self.assertEqual(texts[0], "不监听")
        target = [i for i, text in enumerate(texts) if MONITOR_NAME in text]
        self.assertTrue(target, f"no item for the monitor sink among {texts}")
        point = x.menu_item_point(menu, target[0], len(texts))

        def choose():
            # A click lost by Wine on a loaded machine leaves the menu open: it is clicked again while it is.
            h.click(*point)
            try:
                return h.poll(lambda: not [m for m in h.menus() if m.get("items")], 5, 0.1, "the menu to close")
            except AssertionError:
                print("[the click on the monitor's menu item was not taken; clicking again]")
                return None

        h.poll(choose, 20, 0.2, "the menu to close after a click on its item")
        return texts

    def onsets_of_a_click(self, main, monitor, slot, timeout):
        """Clicks the slot until both sinks carry its sound; the two onsets of that click."""
        end = time.monotonic() + timeout
        while True:
            clicked = h.click_rect(slot)
            try:
                heard_main = main.wait_onset(clicked, timeout=1.5, what="the click on the main sink")
                heard_monitor = monitor.wait_onset(clicked, timeout=1.5, what="the click on the monitor sink")
                return clicked, heard_main, heard_monitor
            except AssertionError:
                if time.monotonic() > end:
                    raise AssertionError(f"a click was not heard on both sinks within {timeout} s")

    def stop_and_wait_silence(self, stop, main, monitor):
        stopped = h.click_rect(stop)
        main.wait_silence(stopped, what="the main sink to fall silent")
        monitor.wait_silence(stopped, what="the monitor sink to fall silent")
        return stopped

    def assert_tone(self, rec, t0, t1, what):
        rec.wait_covered(t1)
        self.assertGreater(h.rms(rec.span(t0, t1)), 0.05, f"{what}: too quiet")
        self.assertAlmostEqual(h.dominant_frequency(rec.span(t0, t1)), 440, delta=9, msg=f"{what}: pitch")

    def test_monitor_plays_stops_is_kept_and_survives_its_sink_going(self):
        self.start(fade=True)
        slot = h.poll(lambda: h.controls().get("按钮1"), 15, 0.3, "slot button 1")["rect"]
        stop = h.poll(lambda: h.controls().get("停止播放"), 15, 0.3, "the stop button")["rect"]

        texts = self.choose_monitor_by_menu()
        print(f"\n[monitor menu: {texts}]")
        saved = h.poll(lambda: h.ini_value(self.data("配置.ini"), "设置", KEY), 10, 0.1, "the monitor choice saved")
        self.assertTrue(saved)
        self.assertIsNone(h.ini_value(self.data("配置.ini"), "设置", "通道"), "the main device choice was written")

        main = self.record("main", "test.monitor")
        monitor = self.record("monitor", f"{MONITOR_SINK}.monitor")
        # The monitor opens beside the window: clicks until it carries a click, then silence on both.
        self.onsets_of_a_click(main, monitor, slot, 20)
        self.stop_and_wait_silence(stop, main, monitor)
        # Several clicks, each after silence: a busy machine may make one sound server stream late now and
        # then, so the median of the differences is what is held to the figure.
        apart = []
        for _ in range(5):
            clicked = h.click_rect(slot)
            on_main = main.wait_onset(clicked, timeout=5, what="the click on the main sink")
            on_monitor = monitor.wait_onset(clicked, timeout=5, what="the click on the monitor sink")
            apart.append(on_monitor - on_main)
            print(f"\n[click -> onset: main {1000 * (on_main - clicked):.1f} ms, monitor "
                  f"{1000 * (on_monitor - clicked):.1f} ms, monitor - main {1000 * (on_monitor - on_main):+.1f} ms]")
            self.assert_tone(main, on_main + 0.1, on_main + 0.5, "main")
            self.assert_tone(monitor, on_monitor + 0.1, on_monitor + 0.5, "monitor")
            self.stop_and_wait_silence(stop, main, monitor)
        median = sorted(apart)[len(apart) // 2]
        print(f"\n[onset monitor - main, median of {len(apart)}: {1000 * median:+.1f} ms]")
        self.assertLess(abs(median), 0.015)
        clicked = h.click_rect(slot)
        main.wait_onset(clicked, timeout=5, what="the click before the stop")
        monitor.wait_onset(clicked, timeout=5, what="the click before the stop, on the monitor")

        # "停止播放" silences both.
        stopped = h.click_rect(stop)
        main.wait_silence(stopped, what="the main sink to fall silent")
        monitor.wait_silence(stopped, what="the monitor sink to fall silent")
        main.wait_covered(stopped + 0.6)
        monitor.wait_covered(stopped + 0.6)
        self.assertLess(h.rms(main.span(stopped + 0.3, stopped + 0.6)), 0.003)
        self.assertLess(h.rms(monitor.span(stopped + 0.3, stopped + 0.6)), 0.003)
        main.proc.stop()
        monitor.proc.stop()

        # Kept after a restart: the next start plays on both without a new choice.
        self.stop_programs()
        self.start(fade=True)
        slot = h.poll(lambda: h.controls().get("按钮1"), 15, 0.3, "slot button 1")["rect"]
        main = self.record("main2", "test.monitor")
        monitor = self.record("monitor2", f"{MONITOR_SINK}.monitor")
        clicked, on_main, on_monitor = self.onsets_of_a_click(main, monitor, slot, 20)
        print(f"\n[after a restart, monitor - main {1000 * (on_monitor - on_main):+.1f} ms]")
        self.assert_tone(monitor, on_monitor + 0.1, on_monitor + 0.5, "monitor after a restart")

        # The monitor's sink goes while the sound plays: the main output plays on.
        monitor.proc.stop()
        remove_monitor_sink()
        gone = time.monotonic()
        self.assert_tone(main, gone + 0.2, gone + 1.5, "main after the monitor sink went")
        h.poll(lambda: h.controls().get("按钮1"), 10, 0.3, "the window to answer")
        self.assertEqual(h.ini_value(self.data("配置.ini"), "设置", KEY), saved, "the choice was forgotten")


if __name__ == "__main__":
    import unittest
    unittest.main()
