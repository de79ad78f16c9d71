"""A Windows without Media Foundation (the N editions without the Media Feature Pack): the program starts,
shows its main window, plays WAVE files through its own reader and MP3 files through the system's Layer-3
codec. Wine's Media Foundation DLLs are disabled for the program under test, and the program's own list of
loaded modules shows that none of them was loaded while it played."""

import os
import unittest

import harness as h
from harness import MAIN_CAPTION
from test_playback import PlaybackCase


class WithoutMediaFoundationTest(PlaybackCase):

    def start_without_media_foundation(self):
        before = os.environ.get("WINEDLLOVERRIDES")
        os.environ["WINEDLLOVERRIDES"] = ";".join(filter(None, [before, "mfplat=d;mfreadwrite=d"]))
        try:
            return self.start()
        finally:
            if before is None:
                del os.environ["WINEDLLOVERRIDES"]
            else:
                os.environ["WINEDLLOVERRIDES"] = before

    def test_main_window_shows_and_wave_and_mp3_slots_are_heard(self):
        program = self.start_without_media_foundation()
        self.load_buttons()
        rec = self.record()
        t0 = self.click_slot(5)
        onset = rec.wait_onset(t0, what="slot 5 (WAVE) to be heard without Media Foundation")
        rec.wait_covered(onset + 0.7)
        t1 = self.click_slot(9)
        onset9 = rec.wait_onset(t1, what="slot 9 (MP3) to be heard without Media Foundation")
        rec.wait_covered(onset9 + 0.7)
        rec.stop()
        self.assert_tone(rec, onset + 0.05, onset + 0.6, 440, "slot 5 without Media Foundation")
        self.assert_tone(rec, onset9 + 0.05, onset9 + 0.6, 440, "slot 9 without Media Foundation")
        self.assertTrue(program.alive())
        self.assertIsNotNone(h.find_window(MAIN_CAPTION, True))
        self.assertFalse(h.msgboxes(), "a missing decoder is no error to show")
        modules = {r["module"].lower() for r in h.probe("modules", program.win_pid) if "module" in r}
        self.assertIn("kernel32.dll", modules, f"the program's modules could not be listed: {modules}")
        self.assertFalse({"mfplat.dll", "mfreadwrite.dll"} & modules,
                         "Media Foundation was loaded in the program: this run did not go without it")

if __name__ == "__main__":
    unittest.main()
