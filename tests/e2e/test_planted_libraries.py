"""A library dropped into the program folder under the name of a system library is never loaded: the program
imports only the system's known libraries (and the two its manifest binds to the system's own copies), looks
the others up in the system folder, and keeps every later load by name out of its own folder. Wine is told to
prefer a library beside the program, as Windows does for a library that is not a known one; the planted ones
(tests/e2e/planted_library.c) leave a file beside themselves when anything loads them. The program must work
all the same: its fade-in, a WAVE and an MP3 through the system's Layer-3 codec (Media Foundation is held
back, so that the codec manager is used), and the keyed copies of the song page's grid."""

import os
import subprocess
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION
from test_playback import PlaybackCase
from test_tab_bar import tab_box

# The libraries the program calls that Windows would look for in the program folder first: those it loads
# itself from the system folder, and those its manifest binds to the system's side-by-side copies.
PLANTED = ["avrt", "winmm", "msimg32", "msacm32", "comctl32", "gdiplus"]
SOURCE = os.path.join(h.HERE, "planted_library.c")


def compiler_for(exe):
    """The MinGW C compiler for the exe's machine (its PE header's machine field)."""
    with open(exe, "rb") as f:
        head = f.read(4096)
    pe = int.from_bytes(head[0x3C:0x40], "little")
    machine = int.from_bytes(head[pe + 4:pe + 6], "little")
    return {0x14C: "i686-w64-mingw32-gcc", 0x8664: "x86_64-w64-mingw32-gcc"}[machine]


class PlantedLibrariesTest(PlaybackCase):

    def plant(self):
        exe = os.path.join(self.folder, h.EXE_NAME)
        built = os.path.join(self.work, "planted.dll")
        out = subprocess.run([compiler_for(exe), "-shared", "-O2", "-o", built, SOURCE], capture_output=True,
                             text=True)
        if out.returncode != 0:
            h.cannot_run(self, f"cannot build the planted library: {out.stderr}")
        for name in PLANTED:
            with open(built, "rb") as src, open(os.path.join(self.folder, name + ".dll"), "wb") as dst:
                dst.write(src.read())

    def markers(self):
        return sorted(n for n in os.listdir(self.folder) if n.lower().endswith(".loaded"))

    def start_preferring_the_program_folder(self):
        before = os.environ.get("WINEDLLOVERRIDES")
        prefer = ",".join(PLANTED) + "=n,b"
        os.environ["WINEDLLOVERRIDES"] = ";".join(filter(None, [before, prefer, "mfplat=d;mfreadwrite=d"]))
        try:
            return self.start(fade=True)
        finally:
            if before is None:
                del os.environ["WINEDLLOVERRIDES"]
            else:
                os.environ["WINEDLLOVERRIDES"] = before

    def test_no_library_beside_the_program_is_loaded_and_the_program_works(self):
        self.plant()
        program = self.start_preferring_the_program_folder()
        self.assertEqual(self.markers(), [], "a library planted beside the program was loaded at start-up")

        self.load_buttons()
        rec = self.record()
        t0 = self.click_slot(5)
        onset = rec.wait_onset(t0, what="slot 5 (WAVE) to be heard")
        rec.wait_covered(onset + 0.7)
        t1 = self.click_slot(9)
        onset9 = rec.wait_onset(t1, what="slot 9 (MP3, through the codec manager) to be heard")
        rec.wait_covered(onset9 + 0.7)
        rec.stop()
        self.assert_tone(rec, onset + 0.05, onset + 0.6, 440, "slot 5")
        self.assert_tone(rec, onset9 + 0.05, onset9 + 0.6, 440, "slot 9")

        host = h.control("图片框1")["rect"]
        h.click(*h.center(tab_box(host, 4)))
        h.poll(lambda: x.control_state("选择夹1", MAIN_CAPTION, "cursel") == 3, 5, 0.05, "the song page")
        h.poll(lambda: x.control_state("列表框1", MAIN_CAPTION, "visible"), 5, 0.1, "the song list")

        # Every library of those names in the program is the system's.
        def loaded():
            rows = [r for r in h.probe("modules", program.win_pid) if "module" in r]
            names = {r["module"].lower(): r["path"] for r in rows}
            return names if {"avrt.dll", "winmm.dll", "msacm32.dll", "msimg32.dll"} <= set(names) else None
        modules = h.poll(loaded, 10, 0.3, "the system libraries the program looks up to be loaded")
        folder = h.windows_path(self.folder).lower() + "\\"
        for name in PLANTED:
            path = modules.get(name + ".dll", "")
            self.assertFalse(path.lower().startswith(folder), f"{name}.dll was loaded from the program folder")
        self.assertEqual(self.markers(), [], "a library planted beside the program was loaded")
        self.assertTrue(program.alive())
        self.assertFalse(h.msgboxes(), "nothing to tell the host")


if __name__ == "__main__":
    unittest.main()
