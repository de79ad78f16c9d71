#pragma once
// The program's entry under the registry's "Run" keys, which Windows reads at log-on to start programs. The
// entry is the current user's only: one under the machine's key starts the program (and any library beside
// it) at every user's log-on, from a folder that a user without administrator rights may be able to change.
// An earlier version wrote the machine's key when it could; such an entry still counts, and goes where it
// may.
#include <windows.h>

#include <string>

namespace shell {

inline constexpr wchar_t kRunKey[] = L"software\\microsoft\\windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValueName[] = L"lxyt";

// The value's data: the program path in quotes. Unquoted, a path with spaces lets Windows start another
// program that lies earlier on that path ("C:\Program.exe" for "C:\Program Files\...").
std::wstring RunCommandFor(const std::wstring& programPath);

enum class RunEntryPlace { kNone, kMachine, kUser };

// Makes sure the program starts at log-on through the current user's key: writes the entry there (keeping
// one that already starts this program) and then removes an earlier version's entry from the machine's key
// where it may. When that machine entry starts this program and may not be removed, it is kept alone (two
// entries would start two copies) and kMachine is returned. Returns where the entry is, kNone when the
// user's key refused it and no entry starts this program.
RunEntryPlace WriteRunEntry(const std::wstring& programPath);

// Removes the entry from both keys. Returns false when an entry is still there afterwards (a machine entry
// that this user may not remove).
bool RemoveRunEntry();

bool RunEntryExists(HKEY root);

// Whether the entry under `root` starts this program: its data names `programPath`, in quotes or (as an
// entry written by an earlier version) without, in any case of letters, as Windows reads paths.
bool RunEntryStarts(HKEY root, const std::wstring& programPath);

}  // namespace shell
