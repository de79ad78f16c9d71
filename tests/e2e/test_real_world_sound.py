"""Sound as hosts meet it: an MP3 behind a large cover picture, the volume of the first buffer of a click, and
an output device that goes away while the program plays, heard at the PulseAudio sinks."""

import os
import struct
import subprocess
import sys
import time
import unittest

import numpy as np

import harness as h
from harness import MAIN_CAPTION
from test_playback import PlaybackCase, choose_combo_item, set_slider_by_keys


def id3_tag_with_cover(picture_bytes):
    """An ID3v2.3 tag holding a title and a JPEG-like cover picture of picture_bytes bytes."""
    def frame(frame_id, body):
        return frame_id + struct.pack(">I", len(body)) + b"\0\0" + body
    picture = bytes([0xFF, 0xD8, 0xFF, 0xE0]) + bytes((i * 131 + (i >> 8)) & 0xFF for i in range(picture_bytes - 4))
    body = frame(b"TIT2", b"\x03cover tone") + frame(b"APIC", b"\0image/jpeg\0\x03\0" + picture) + b"\0" * 512
    size = len(body)
    synchsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\x03\x00\x00" + synchsafe + body


def working_set_kb(program):
    """Resident memory of the program's Windows process (the largest process of its tree), in KB."""
    best = 0
    for pid in h.process_tree(program.pid):
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        best = max(best, int(line.split()[1]))
        except OSError:
            pass
    return best


class RealWorldSoundCase(PlaybackCase):

    def prepare(self, folder):
        super().prepare(folder)
        mp3 = os.path.join(folder, "mp3")
        with open(h.tone("a440", (6, 440), mp3=True), "rb") as f:
            audio = f.read()
        with open(os.path.join(mp3, "封面.mp3"), "wb") as f:
            f.write(id3_tag_with_cover(200 * 1024) + audio)
        paths = h.read_ini(self.data("路径.ini", folder))["配置"]
        paths["12"] = "封面.mp3"
        h.write_ini(self.data("路径.ini", folder), {"配置": paths})


class CoverPictureTest(RealWorldSoundCase):

    def test_mp3_behind_a_200_kb_cover_picture_is_heard(self):
        self.start()
        self.load_buttons()
        rec = self.record()
        t0 = self.click_slot(12)
        onset = rec.wait_onset(t0, what="slot 12 (MP3 behind a 200 KB cover picture) to be heard")
        rec.wait_covered(onset + 0.7)
        rec.stop()
        self.assert_tone(rec, onset + 0.05, onset + 0.6, 440, "slot 12")


class FirstBufferVolumeTest(RealWorldSoundCase):

    def test_every_click_starts_at_the_slider_volume_with_both_cores_busy(self):
        self.start()
        self.load_buttons()
        set_slider_by_keys(self, self.buttons["滑块条1"], 10)
        self.assertEqual(h.control("滑块条1")["pos"], 10)
        # Background load on both cores, below the program as the system's audio scheduling puts a player's
        # sound above other work.
        busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"], preexec_fn=lambda: os.nice(19))
                for _ in range(2)]
        for p in busy:
            self.addCleanup(p.wait)
            self.addCleanup(p.kill)
        rec = self.record()
        block = h.RATE // 200  # 5 ms
        loudest, dropouts, unheard = [], 0, 0
        click = 0
        while len(loudest) < 20:
            click += 1
            self.assertLess(unheard, 10, "too many clicks without a steady sound to compare with")
            t0 = self.click_slot(5)
            onset = rec.wait_block(t0, lambda s: h.rms(s) > 0.004, block=0.005,
                                   what=f"click {click} on slot 5 to be heard")
            rec.wait_covered(onset + 0.6)
            start = rec.index(onset)
            s = rec.samples[start:]
            # The first sample of the sound, within the first block that heard it.
            first = start + int(np.nonzero(np.abs(s[:block * 2]) > 0.002)[0][0])
            level = lambda i: h.rms(rec.samples[first + i * block:first + (i + 1) * block])
            # The steady level: a quarter to half a second in, the level of the blocks that were let out whole
            # (the 90th percentile, above the gaps the output may leave).
            steady = float(np.percentile([level(i) for i in range(50, 100)], 90))
            if steady < 0.01:
                unheard += 1  # the output let out next to nothing there: nothing to compare with, click again
                continue
            levels = [level(i) / steady for i in range(40)]
            loudest.append(max(levels))
            # Wine's PulseAudio output under load lets a buffer out late now and then: a gap of silence, never a
            # louder block. Gaps are counted and shown; a block above the volume set fails.
            dropouts += sum(1 for x in levels if x < 0.8)
            self.assertTrue(all(x <= 1.2 for x in levels),
                            f"click {click}: 5 ms levels from the onset, relative to the steady level: "
                            f"{[round(x, 2) for x in levels]}")
        rec.stop()
        print(f"\nloudest 5 ms block per click relative to the steady level: {[round(x, 3) for x in loudest]}; "
              f"{dropouts} of {20 * 40} blocks below 80 % (output gaps); {unheard} clicks without a steady level")


class LostDeviceTest(RealWorldSoundCase):
    """A second null sink is chosen in 组合框1 and removed while a slot plays on it."""

    SINK, DESCRIPTION = "e2e_lost", "E2eLostSink"

    def setUp(self):
        super().setUp()
        out = subprocess.run(["pactl", "load-module", "module-null-sink", f"sink_name={self.SINK}", "rate=48000",
                              "channels=2", "norewinds=1", f"sink_properties=device.description={self.DESCRIPTION}"],
                             capture_output=True, text=True, timeout=20)
        if out.returncode != 0:
            h.cannot_run(self, "could not add a PulseAudio sink")
        self.module = out.stdout.strip()
        self.addCleanup(self.unload)

    def unload(self):
        if self.module:
            subprocess.run(["pactl", "unload-module", self.module], capture_output=True, timeout=20)
            self.module = None

    def test_removed_device_keeps_memory_bounded_and_another_choice_plays(self):
        program = self.start()
        box = self.load_buttons()["组合框1"]
        items = box["items"]
        lost = next((i for i, text in enumerate(items) if self.DESCRIPTION in text), None)
        self.assertIsNotNone(lost, f"the extra sink is not in the device list: {items}")
        test_sink = next((i for i, text in enumerate(items) if "TestSink" in text), None)
        self.assertIsNotNone(test_sink, f"the test sink is not in the device list: {items}")
        choose_combo_item(self, box, lost)
        h.poll(lambda: h.ini_value(self.data("配置.ini"), "设置", "通道") == str(lost + 1), 10, 0.2, "the choice")
        rec = self.record(f"{self.SINK}.monitor", "lost")
        t0 = self.click_slot(11)
        rec.wait_onset(t0, what="slot 11 on the extra sink")
        rec.stop()

        self.unload()  # unplugged while slot 11 plays on it
        # Some clicks to let the program reach its steady memory use on the lost device, then 200 more.
        for _ in range(20):
            self.click_slot(5)
        h.poll(lambda: h.control("停止播放")["visible"], 10, 0.2, "the window to answer")
        before = working_set_kb(program)
        for n in range(200):
            self.click_slot(5 + n % 3)
        h.poll(lambda: h.control("停止播放")["visible"], 20, 0.2, "the window to answer after 200 clicks")
        after = working_set_kb(program)
        print(f"\nworking set on the lost device: {before} KB before 200 clicks, {after} KB after")
        self.assertTrue(program.alive(), "the program ended on the lost device")
        self.assertLess(after - before, 32 * 1024, "200 clicks on a lost device kept memory")
        self.assertFalse(h.msgboxes(), "playback failures are silent")

        # Choosing a device again plays.
        choose_combo_item(self, h.control("组合框1"), test_sink)
        h.poll(lambda: h.ini_value(self.data("配置.ini"), "设置", "通道") == str(test_sink + 1), 10, 0.2,
               "the new choice")
        rec = self.record("test.monitor", "chosen_again")
        t1 = self.click_slot(5)
        onset = rec.wait_onset(t1, what="slot 5 on the device chosen again")
        rec.wait_covered(onset + 0.7)
        rec.stop()
        self.assert_tone(rec, onset + 0.05, onset + 0.6, 440, "slot 5 after choosing a device again")


if __name__ == "__main__":
    unittest.main()
