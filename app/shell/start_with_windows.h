#pragma once
// "设置开机启动": a small modal window with one check box. Confirming it writes the program's entry under
// the current user's "Run" key (or removes it from both keys) and stores the choice in "data\xzk.ini", then
// tells the user what happened. The entry is written before anything is said or stored, so the message and
// the check box never claim a start that Windows will not make.
#include <windows.h>

#include <string>

namespace shell {

// What confirming did: the message to show and the value stored in the choice file.
struct StartWithWindowsOutcome {
  std::wstring caption;
  std::wstring text;
  std::wstring stored;  // "真" or "假"
};

// Applies the choice: the registry first, then the choice file. `programPath` is the executable's path as
// the entry names it (the program folder + "\澜汐音效台.exe", whatever the running file is called).
StartWithWindowsOutcome ApplyStartWithWindows(bool checked, const std::wstring& choiceFile,
                                              const std::wstring& programPath);

// The check box's state: on when the choice file says "真", or when an entry under either "Run" key starts
// `programPath` (an earlier version's machine-wide one included), since the program then does start with
// Windows; a missing file or value with no such entry is off.
bool ReadStartWithWindows(const std::wstring& choiceFile, const std::wstring& programPath);

// Opens the window modal over `owner` and returns when it is gone.
void OpenStartWithWindowsWindow(HWND owner);

}  // namespace shell
