"""Files hosts bring from phones and downloads: an AAC-LC .m4a, an ADTS .aac and a WMA file made by ffmpeg from a
tone, each on a slot, clicked, and heard at the sink from its start to its end at the tone's pitch. Media
Foundation decodes them (under Wine through GStreamer's libav plug-in)."""

import os
import shutil
import subprocess
import unittest

import harness as h
from test_playback import PlaybackCase

SECONDS = 2.0
HZ = 523  # C5: not a multiple of the frame rates, so a wrong rate shows as a wrong pitch

# slot -> (file name in mp3\, ffmpeg's codec options; the container comes from the extension)
FILES = {
    12: ("手机录音.m4a", ["-c:a", "aac", "-b:a", "128k"]),
    13: ("下载.aac", ["-c:a", "aac", "-b:a", "128k"]),
    14: ("旧歌.wma", ["-c:a", "wmav2", "-b:a", "128k"]),
}


def encoded(name, options):
    """The tone encoded by ffmpeg into the container of `name`'s extension, cached beside the other tones."""
    source = h.tone(f"c{HZ}", (SECONDS, HZ))
    extension = os.path.splitext(name)[1]
    out = os.path.join(os.path.dirname(source), f"c{HZ}{extension}")
    if not os.path.exists(out):
        part = os.path.join(os.path.dirname(source), f"c{HZ}.{os.getpid()}.part{extension}")
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", source, *options, part],
                       check=True, timeout=60)
        os.replace(part, out)
    return out


class CompressedFilesTest(PlaybackCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if shutil.which("ffmpeg") is None:
            h.cannot_run(None, "ffmpeg is not installed (scripts/install-deps.sh installs it)")

    def prepare(self, folder):
        mp3 = os.path.join(folder, "mp3")
        slots = {}
        for slot, (name, options) in FILES.items():
            shutil.copyfile(encoded(name, options), os.path.join(mp3, name))
            slots[str(slot)] = name
        h.write_ini(self.data("路径.ini", folder), {"配置": slots})

    def test_each_file_plays_to_its_end_at_its_pitch(self):
        self.start()
        self.load_buttons()
        for slot, (name, _) in FILES.items():
            with self.subTest(name):
                rec = self.record(name=f"slot{slot}")
                t0 = self.click_slot(slot)
                onset = rec.wait_onset(t0, what=f"slot {slot} ({name}) to be heard")
                end = rec.sounding_until(onset, quiet=0.5)
                rec.stop()
                self.assert_tone(rec, onset + 0.1, onset + SECONDS - 0.1, HZ, name)
                self.assertAlmostEqual(end - onset, SECONDS, delta=0.12,
                                       msg=f"{name}: heard for {end - onset:.2f} s of {SECONDS} s; "
                                           f"levels {rec.levels(onset, end + 0.3)}")
                self.assertFalse(h.msgboxes(), f"{name}: a message instead of the sound")


if __name__ == "__main__":
    unittest.main()
