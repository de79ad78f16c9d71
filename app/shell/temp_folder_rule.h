#pragma once
// Which folder the clean-up "清理系统垃圾" may empty. It deletes everything inside the user's temporary
// folder, so a temporary folder that is unset, a drive's root, the Windows folder, a user's profile or a
// folder holding any of them, or the program's own folder must be refused: emptying it would wipe the drive,
// the system, the user's files or the program's settings and sounds. Portable (no Windows header): the rule
// is tested natively.
#include <string>
#include <string_view>

namespace shell {

// The folders the temporary folder is compared with, as full Windows paths (either slash, any case, with or
// without a trailing backslash); an empty one is left out of the comparison.
struct ProtectedFolders {
  std::wstring windows;  // the Windows folder
  std::wstring system;   // the system folder (system32)
  std::wstring profile;  // the current user's profile
  std::wstring program;  // the program folder
};

enum class TempFolderVerdict {
  kCleanable,
  kUnset,          // empty: no temporary folder is set
  kNotFullPath,    // relative, or with "." or ".." in it: where it leads is not plain
  kDriveRoot,      // a drive's root ("D:\") or a share's ("\\server\share")
  kWindowsFolder,  // the Windows or system folder, or a folder that holds one of them
  kProfileFolder,  // the user's profile, a folder holding it, or the folder of all profiles or one of them
  kProgramFolder,  // the program folder, a folder in it, or a folder that holds it
};

// The verdict on `temp`, a folder as the system names it (GetTempPathW's answer, trailing backslash and all).
TempFolderVerdict JudgeTempFolder(std::wstring_view temp, const ProtectedFolders& folders);

// `path` with "/" as "\", no trailing backslash (a drive's root stays "X:"), ASCII letters in lower case:
// the form in which two Windows paths of the same folder compare equal.
std::wstring ComparablePath(std::wstring_view path);

}  // namespace shell
