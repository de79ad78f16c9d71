"""The program's import table names only DLLs that every supported Windows edition has: a DLL missing from one
edition (Media Foundation on the N editions, for example) would stop the program before any of its code ran.
Checks the exe of this build and, when it is there, of the other one (32-bit and 64-bit)."""

import os
import re
import subprocess
import unittest

EXE_NAME = "澜汐音效台.exe"

# Present on every Windows 7 to 11 edition, Server included.
EVERY_EDITION = {"advapi32.dll", "avrt.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "gdiplus.dll",
                 "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
                 "user32.dll", "winmm.dll", "msimg32.dll", "psapi.dll", "propsys.dll", "msacm32.dll"}


def imported_dlls(exe):
    objdump = "i686-w64-mingw32-objdump" if "/windows/" in exe.replace("\\", "/") else "x86_64-w64-mingw32-objdump"
    out = subprocess.run([objdump, "-p", exe], capture_output=True, text=True, check=True).stdout
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", out)}


class ImportTableTest(unittest.TestCase):

    def test_only_dlls_of_every_edition_are_imported(self):
        build = os.environ["LANXI_BUILD_DIR"]
        builds = [os.path.join(os.path.dirname(build), preset) for preset in ("windows", "windows-x64")]
        exes = [os.path.join(b, "澜汐音效台", EXE_NAME) for b in builds]
        exes = [e for e in exes if os.path.exists(e)]
        self.assertIn(os.path.join(build, "澜汐音效台", EXE_NAME), exes)
        for exe in exes:
            with self.subTest(exe=exe):
                dlls = imported_dlls(exe)
                self.assertIn("kernel32.dll", dlls)
                self.assertFalse(dlls - EVERY_EDITION, f"{exe} imports DLLs some editions lack")


if __name__ == "__main__":
    unittest.main()
