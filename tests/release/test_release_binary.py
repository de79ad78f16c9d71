"""The release executable as the build made it: it imports only libraries that Windows never looks for in the
program folder, nothing that Windows 7 SP1 lacks, and it is built hardened (large-address-aware, stack
protector, checked C library calls) with nothing but Windows' own libraries to load.

    python3 tests/release/test_release_binary.py EXE COMPILE_COMMANDS_JSON"""

import json
import os
import sys
import unittest

from pe_file import LARGE_ADDRESS_AWARE, PeFile

EXE = COMPILE_COMMANDS = None

# Libraries that Windows 7 SP1 and Windows 10/11 both keep in their list of known libraries (the registry's
# KnownDLLs, and ntdll, which every process has): these are always taken from the system folder. Windows 7
# knows a few more (lpk, usp10, urlmon, wininet, iertutil) that Windows 10 dropped from the list.
KNOWN_LIBRARIES = {
    "advapi32", "clbcatq", "comdlg32", "difxapi", "gdi32", "imagehlp", "imm32", "kernel32", "msctf", "msvcrt",
    "normaliz", "nsi", "ntdll", "ole32", "oleaut32", "psapi", "sechost", "setupapi", "shell32", "shlwapi",
    "user32", "wldap32", "ws2_32",
}
# Libraries that the manifest binds to the system's side-by-side copy, by the assembly that holds them: the
# loader takes them from there before it looks in the program folder.
MANIFEST_BOUND = {"comctl32": "Microsoft.Windows.Common-Controls", "gdiplus": "Microsoft.Windows.GdiPlus"}

# Libraries that Windows 7 SP1 has not got, by name or by prefix (API sets beyond Windows 7's own, WinRT).
LIBRARIES_AFTER_WINDOWS_7 = {"shcore", "combase", "dcomp", "d3d12", "dxcore", "ucrtbase", "vcruntime140",
                             "windows.storage", "coremessaging", "mfsensorgroup"}
LIBRARY_PREFIXES_AFTER_WINDOWS_7 = ("api-ms-win-", "ext-ms-")

# Functions of the libraries above that came with Windows 8 or later (or, on Windows 7, only with an update
# that a host may not have: SetDefaultDllDirectories, AddDllDirectory and RemoveDllDirectory came with
# KB2533623). Importing one keeps the program from starting on Windows 7 at all.
FUNCTIONS_AFTER_WINDOWS_7 = {
    "kernel32": {
        "AddDllDirectory", "RemoveDllDirectory", "SetDefaultDllDirectories",
        "GetSystemTimePreciseAsFileTime", "CreateFile2", "CopyFile2", "SetThreadDescription",
        "GetThreadDescription", "GetCurrentThreadStackLimits", "PrefetchVirtualMemory", "DiscardVirtualMemory",
        "OfferVirtualMemory", "ReclaimVirtualMemory", "SetProcessMitigationPolicy", "GetProcessMitigationPolicy",
        "GetProcessInformation", "SetProcessInformation", "GetThreadInformation", "SetThreadInformation",
        "GetOverlappedResultEx", "WaitOnAddress", "WakeByAddressSingle", "WakeByAddressAll",
        "InitializeSynchronizationBarrier", "EnterSynchronizationBarrier", "DeleteSynchronizationBarrier",
        "CreateFileMappingFromApp", "MapViewOfFileFromApp", "VirtualAllocFromApp", "VirtualAlloc2",
        "MapViewOfFile3", "CreateFileMapping2", "GetCurrentPackageId", "GetCurrentPackageFullName",
        "GetCurrentPackageFamilyName", "GetPackageFamilyName", "GetPackagePath", "GetApplicationUserModelId",
        "GetFirmwareType", "IsNativeVhdBoot", "GetSystemCpuSetInformation", "GetProcessDefaultCpuSets",
        "SetProcessDefaultCpuSets", "GetThreadSelectedCpuSets", "SetThreadSelectedCpuSets",
        "SetThreadpoolTimerEx", "SetThreadpoolWaitEx", "GetMemoryErrorHandlingCapabilities",
        "GetIntegratedDisplaySize", "GetOsSafeBootMode", "IsWow64Process2", "GetMachineTypeAttributes",
        "CreatePseudoConsole", "ResizePseudoConsole", "ClosePseudoConsole", "GetTempPath2W", "GetTempPath2A",
        "AppPolicyGetProcessTerminationMethod", "AppPolicyGetThreadInitializationType",
        "AppPolicyGetWindowingModel", "PssCaptureSnapshot", "PssFreeSnapshot", "PssQuerySnapshot",
        "CreateEnclave", "LoadEnclaveData", "InitializeEnclave", "GetSystemLeapSecondInformation",
        "QueryInterruptTime", "QueryInterruptTimePrecise", "QueryUnbiasedInterruptTimePrecise",
        "GetUserDefaultGeoName",
    },
    "user32": {
        "GetDpiForWindow", "GetDpiForSystem", "GetSystemDpiForProcess", "GetSystemMetricsForDpi",
        "AdjustWindowRectExForDpi", "SystemParametersInfoForDpi", "EnableNonClientDpiScaling",
        "SetProcessDpiAwarenessContext", "SetThreadDpiAwarenessContext", "GetThreadDpiAwarenessContext",
        "GetWindowDpiAwarenessContext", "GetAwarenessFromDpiAwarenessContext", "AreDpiAwarenessContextsEqual",
        "IsValidDpiAwarenessContext", "GetDpiFromDpiAwarenessContext", "SetThreadDpiHostingBehavior",
        "LogicalToPhysicalPointForPerMonitorDPI", "PhysicalToLogicalPointForPerMonitorDPI",
        "GetDialogDpiChangeBehavior", "SetDialogDpiChangeBehavior", "GetDialogControlDpiChangeBehavior",
        "SetDialogControlDpiChangeBehavior", "GetPointerType", "GetPointerInfo", "GetPointerFrameInfo",
        "GetPointerTouchInfo", "GetPointerPenInfo", "GetPointerDevices", "EnableMouseInPointer",
        "IsMouseInPointerEnabled", "SkipPointerFrameMessages", "RegisterPointerInputTarget",
        "InitializeTouchInjection", "InjectTouchInput", "CreateSyntheticPointerDevice",
        "RegisterTouchHitTestingWindow", "EvaluateProximityToRect", "EvaluateProximityToPolygon",
        "SetDisplayAutoRotationPreferences", "GetDisplayAutoRotationPreferences", "GetCurrentInputMessageSource",
        "GetCIMSSM", "IsImmersiveProcess", "GetProcessUIContextInformation", "SetAdditionalForegroundBoostWindows",
    },
    "gdi32": {"D3DKMTOpenAdapterFromLuid", "D3DKMTEnumAdapters2"},
    "ole32": {"CoCreateInstanceFromApp", "CoIncrementMTAUsage", "CoDecrementMTAUsage", "CoRegisterActivationFilter"},
    "advapi32": {"EventSetInformation"},
}


def library(name):
    """"KERNEL32.dll" -> "kernel32"."""
    name = name.lower()
    return name[:-4] if name.endswith(".dll") else name


class ReleaseBinaryTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.exe = PeFile(EXE)
        cls.imported = cls.exe.imports()
        cls.delayed = cls.exe.delay_imports()

    def every_import(self):
        for table in (self.imported, self.delayed):
            for name, functions in table.items():
                yield library(name), functions

    def test_imports_only_libraries_windows_never_looks_for_beside_the_program(self):
        # Delay-loaded libraries are looked for as imported ones are, only later.
        self.assertEqual(self.delayed, {}, "delay-loaded libraries")
        self.assertIn("kernel32", {library(n) for n in self.imported}, "the import table was not read")
        for name, _ in self.every_import():
            if name in MANIFEST_BOUND:
                self.assertTrue(self.exe.contains(MANIFEST_BOUND[name]),
                                f"{name}.dll is imported but the manifest does not bind it to the system's copy")
            else:
                self.assertIn(name, KNOWN_LIBRARIES,
                              f"{name}.dll is no known library: a file of that name in the program folder would "
                              "be loaded instead (load it from the system folder at run time)")

    def test_imports_nothing_windows_7_sp1_lacks(self):
        late = []
        for name, functions in self.every_import():
            if name in LIBRARIES_AFTER_WINDOWS_7 or name.startswith(LIBRARY_PREFIXES_AFTER_WINDOWS_7):
                late.append(f"{name}.dll")
            late += [f"{name}!{f}" for f in functions if f in FUNCTIONS_AFTER_WINDOWS_7.get(name, ())]
        self.assertEqual(late, [], "imports that Windows 7 SP1 has not got: look them up at run time instead")

    def test_is_large_address_aware_on_32_bit(self):
        if self.exe.pe32_plus:
            self.skipTest("a 64-bit program has the whole address space anyway")
        self.assertTrue(self.exe.characteristics & LARGE_ADDRESS_AWARE, "not large-address-aware")

    def test_every_source_is_compiled_hardened(self):
        with open(COMPILE_COMMANDS) as f:
            commands = json.load(f)
        source_root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
        checked = 0
        for entry in commands:
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            if not path.startswith(source_root + os.sep) or not path.endswith((".c", ".cpp")):
                continue
            command = entry.get("command") or " ".join(entry["arguments"])
            words = command.split()
            with self.subTest(source=os.path.relpath(path, source_root)):
                self.assertIn("-fstack-protector-strong", words)
                self.assertIn("-D_FORTIFY_SOURCE=2", words)
                # The checked calls exist only in an optimised build.
                self.assertTrue(any(w in ("-O1", "-O2", "-O3", "-Os") for w in words), "not optimised")
            checked += 1
        self.assertGreater(checked, 100, "the compile commands hold too few of the program's sources")

    def test_needs_no_library_beside_windows_own(self):
        # The static runtime (libgcc, libstdc++, winpthreads, libssp) is linked in, never shipped beside it.
        runtime = [n for n in self.imported if library(n).startswith(("libgcc", "libstdc++", "libwinpthread",
                                                                      "libssp"))]
        self.assertEqual(runtime, [], "runtime libraries the program folder would have to hold")
        self.assertTrue(self.exe.contains("stack smashing detected"), "the stack protector's handler is missing")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    EXE, COMPILE_COMMANDS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
