"""The sound card taken away and given back while the program runs: the PulseAudio sink the program plays on
is removed and loaded again, as a USB card unplugged and plugged back in. With no device chosen (the default
device), the program opens the device again by itself and the next clicks are heard, with no pick in the
device list; while the card is away, clicks are silent and the window answers."""

import os
import subprocess
import time

import harness as h

# The sink of scripts/wine-env.sh, as that file loads it.
SINK_ARGS = ["sink_name=test", "norewinds=1", "rate=48000", "channels=2",
             "sink_properties=device.description=TestSink"]


def pactl(*args):
    return subprocess.run(["pactl", *args], capture_output=True, text=True, timeout=30)


def sink_module():
    """The index of the module that holds the test sink, or None."""
    for line in pactl("list", "short", "modules").stdout.splitlines():
        fields = line.split("\t")
        if len(fields) >= 3 and fields[1] == "module-null-sink" and "sink_name=test" in fields[2]:
            return fields[0]
    return None


def sink_present():
    return any(line.split("\t")[1:2] == ["test"] for line in pactl("list", "short", "sinks").stdout.splitlines())


def remove_sink():
    module = sink_module()
    if module is not None:
        pactl("unload-module", module)
    h.poll(lambda: not sink_present(), 10, 0.1, "the sink to go")


def restore_sink():
    if not sink_present():
        pactl("load-module", "module-null-sink", *SINK_ARGS)
    h.poll(sink_present, 10, 0.1, "the sink to return")
    pactl("set-default-sink", "test")


class DeviceReturnTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        # Whatever happens here, the tests after this one find the sink as the environment made it.
        self.addCleanup(restore_sink)
        with open(h.tone("a440", (6, 440)), "rb") as src, open(os.path.join(self.folder, "mp3", "a.wav"), "wb") as dst:
            dst.write(src.read())
        h.write_ini(self.data("路径.ini"), {"配置": {"1": "a.wav"}})

    def record(self, name):
        rec = h.Recording(os.path.join(self.work, f"{name}.raw")).start()
        self.addCleanup(lambda: rec.proc.stop())
        return rec

    def click_until_heard(self, rec, slot_rect, timeout):
        """Clicks the slot, waits a moment for its sound, clicks again while none comes; the time of the
        first click heard and how many clicks it took."""
        end = time.monotonic() + timeout
        clicks = 0
        while True:
            clicked = time.monotonic()
            h.click_rect(slot_rect)
            clicks += 1
            try:
                rec.wait_onset(clicked, timeout=1.0, what="the click's sound")
                return clicked, clicks
            except AssertionError:
                if time.monotonic() > end:
                    raise AssertionError(f"no click heard within {timeout} s of the sound card's return")

    def test_sound_returns_with_the_card_and_no_device_chosen(self):
        self.start(fade=True)
        slot = h.poll(lambda: h.controls().get("按钮1"), 15, 0.3, "slot button 1")["rect"]
        rec = self.record("before")
        clicked, _ = self.click_until_heard(rec, slot, 20)  # the device opened at start-up plays
        rec.proc.stop()

        remove_sink()
        # Away: clicks are silent and cost nothing; the window and its controls still answer.
        for _ in range(3):
            h.click_rect(slot)
            h.poll(lambda: h.controls().get("按钮1"), 10, 0.3, "the window to answer while the card is away")

        restore_sink()
        returned = time.monotonic()
        rec = self.record("after")
        heard, clicks = self.click_until_heard(rec, slot, 20)
        print(f"\n[first click heard {heard - returned:.2f} s after the sound card's return, click {clicks}]")
        rec.wait_covered(heard + 0.5)
        self.assertGreater(h.rms(rec.span(heard + 0.1, heard + 0.5)), 0.05)
        self.assertAlmostEqual(h.dominant_frequency(rec.span(heard + 0.1, heard + 0.5)), 440, delta=9)
        self.assertFalse(os.path.exists(self.data("配置.ini")), "a device choice was written")


if __name__ == "__main__":
    import unittest
    unittest.main()
