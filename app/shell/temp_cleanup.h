#pragma once
// "清理系统垃圾": empties the current user's temporary folder, the folder GetTempPathW names, and nothing
// else. The folder is judged first (temp_folder_rule.h), both as the system names it and as it really is
// once links are followed; a folder refused there is left alone and the host is told why.
#include <string>

#include "app/shell/temp_folder_rule.h"

namespace shell {

struct TempCleanupResult {
  TempFolderVerdict verdict = TempFolderVerdict::kUnset;
  std::wstring folder;        // the temporary folder as the system names it, without a trailing backslash
  unsigned long deleted = 0;  // files and folders deleted
  unsigned long kept = 0;     // files and folders that could not be deleted (in use, read-only media, rights)
};

// Deletes every file and folder inside the temporary folder that can be deleted, never the folder itself.
// A link inside it (a junction, a symbolic link) is removed, never followed. Files in use are skipped.
// Runs on any thread and takes as long as the folder is big.
TempCleanupResult CleanTempFolder();

// The folders the temporary folder must not be or hold, as this system names them.
ProtectedFolders SystemProtectedFolders();

// What the notice tells the host about a result.
std::wstring TempCleanupText(const TempCleanupResult& result);

inline constexpr wchar_t kTempCleanupCaption[] = L"清理系统垃圾";

}  // namespace shell
