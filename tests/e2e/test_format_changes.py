"""Files in unusual formats, heard at the PulseAudio sink: a WAVE at 44101 Hz, a rate that shares no common
divisor above 1 with the device's, and two MP3s joined end to end in different rates and channels."""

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
        temporary = f"{path}.{os.getpid()}.tmp"  # another test file may be making it at the same time
        make(temporary)
        os.replace(temporary, path)
    return path


def sine_wav(path, rate, channels, seconds, hz):
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", "-t", "wav", path,
                    "synth", str(seconds), "sine", str(hz), "gain", "-6"], check=True)


def joined_mp3(path):
    """1 s of 440 Hz at 22.05 kHz mono with its ID3v1 tag, then 2 s of 1 kHz at 44.1 kHz stereo behind its
    ID3v2 tag, joined byte for byte as effect packs are."""
    parts = []
    for i, (rate, channels, seconds, hz, tag) in enumerate(
            [(22050, 1, 1, 440, "--id3v1-only"), (44100, 2, 2, 1000, "--id3v2-only")]):
        wav, mp3 = f"{path}.{i}.wav", f"{path}.{i}.mp3"
        sine_wav(wav, rate, channels, seconds, hz)
        subprocess.run(["lame", "--quiet", "--resample", str(rate / 1000), "-b", "64", "-m",
                        "m" if channels == 1 else "j", tag, "--tt", f"part {i}", wav, mp3], check=True)
        with open(mp3, "rb") as f:
            parts.append(f.read())
        os.remove(wav)
        os.remove(mp3)
    with open(path, "wb") as f:
        f.write(b"".join(parts))


class FormatCase(PlaybackCase):

    def prepare(self, folder):
        super().prepare(folder)
        files = {"44101.wav": made("a440-44101.wav", lambda p: sine_wav(p, 44101, 2, 3, 440)),
                 "joined.mp3": made("joined-22k-mono-44k-stereo.mp3", joined_mp3)}
        mp3 = os.path.join(folder, "mp3")
        for name, source in files.items():
            with open(source, "rb") as src, open(os.path.join(mp3, name), "wb") as dst:
                dst.write(src.read())
        paths = h.read_ini(self.data("路径.ini", folder))["配置"]
        paths["13"] = "44101.wav"
        paths["14"] = "joined.mp3"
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


class JoinedMp3Test(FormatCase):

    def test_mp3s_joined_in_different_formats_play_to_the_end_at_their_pitch(self):
        self.start()
        self.load_buttons()
        rec = self.record()
        t0 = self.click_slot(14)
        onset = rec.wait_onset(t0, what="slot 14 (joined MP3) to be heard")
        end = rec.sounding_until(onset + 1.5)
        self.assert_tone(rec, onset + 0.1, onset + 0.9, 440, "slot 14, its 22.05 kHz mono part")
        # The 44.1 kHz stereo part: heard whole, two seconds, after the first second.
        self.assertAlmostEqual(end - onset, 3.0, delta=0.3,
                               msg=f"slot 14 did not play to its end; levels from its onset, a tenth of a second "
                                   f"each: {rec.levels(onset, onset + 4)}")
        self.assert_tone(rec, onset + 1.3, end - 0.2, 1000, "slot 14, its 44.1 kHz stereo part")


if __name__ == "__main__":
    unittest.main()
