#pragma once
// The user's VirtualStore: where Windows put the files that a program without a manifest wrote into a
// protected folder (under "Program Files", say). Such a program saw them in the folder; a program that asks
// for no virtualisation, as this one does, sees only the folder itself.
#include <string>

namespace platform {

// The VirtualStore copy of an absolute path with a drive letter ("C:\Program Files\x\data\a.ini" gives
// "%LOCALAPPDATA%\VirtualStore\Program Files\x\data\a.ini"); empty for any other path or when the user's
// local application data folder is not known.
std::wstring VirtualStoreTwin(const std::wstring& path);

}  // namespace platform
