#pragma once
// The program's entry under the registry's "Run" keys, which Windows reads at log-on to start programs.
// The machine-wide key needs administrator rights; the current user's key needs none, so a user without
// them can still have the program start with Windows.
#include <windows.h>

#include <string>

namespace shell {

inline constexpr wchar_t kRunKey[] = L"software\\microsoft\\windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValueName[] = L"lxyt";

// The value's data: the program path in quotes. Unquoted, a path with spaces lets Windows start another
// program that lies earlier on that path ("C:\Program.exe" for "C:\Program Files\...").
std::wstring RunCommandFor(const std::wstring& programPath);

enum class RunEntryPlace { kNone, kMachine, kUser };

// Keeps an entry that already starts this program, under either key (removing the other key's entry where
// it may); otherwise writes the entry under the machine's key, or under the user's when the machine's
// refuses. Returns where the entry is, kNone when neither key took it.
RunEntryPlace WriteRunEntry(const std::wstring& programPath);

// Removes the entry from both keys. Returns false when an entry is still there afterwards (a machine entry
// that this user may not remove).
bool RemoveRunEntry();

bool RunEntryExists(HKEY root);

}  // namespace shell
