"""Files in unusual formats, heard at the PulseAudio sink: a WAVE at 44101 Hz, a rate that shares no common
divisor above 1 with the device's."""

import os
import subprocess
import unittest

import harness as h
from test_playback import PlaybackCase


def made(name, make):
    """A test file made once under the build folder by make(temporary path); returns its path."""
    folder = os.path.join(h.build_dir(), "e2e-tones")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        make(path + ".tmp")
        os.replace(path + ".tmp", path)
    return path


def sine_wav(path, rate, channels, seconds, hz):
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", "-t", "wav", path,
                    "synth", str(seconds), "sine", str(hz), "gain", "-6"], check=True)


class FormatCase(PlaybackCase):

    def prepare(self, folder):
        super().prepare(folder)
        files = {"44101.wav": made("a440-44101.wav", lambda p: sine_wav(p, 44101, 2, 3, 440))}
        mp3 = os.path.join(folder, "mp3")
        for name, source in files.items():
            with open(source, "rb") as src, open(os.path.join(mp3, name), "wb") as dst:
                dst.write(src.read())
        paths = h.read_ini(self.data("路径.ini", folder))["配置"]
        paths["13"] = "44101.wav"
        h.write_ini(self.data("路径.ini", folder), {"配置": paths})


class UnusualRateTest(FormatCase):

    def test_wav_at_44101_hz_is_heard_at_its_pitch(self):
        self.start()
        self.load_buttons()
        rec = self.record()
        t0 = self.click_slot(13)
        onset = rec.wait_onset(t0, what="slot 13 (WAVE at 44101 Hz) to be heard")
        rec.wait_covered(onset + 2.5)
        rec.stop()
        self.assert_tone(rec, onset + 0.1, onset + 2.5, 440, "slot 13")


if __name__ == "__main__":
    unittest.main()
