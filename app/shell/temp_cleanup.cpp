#include "app/shell/temp_cleanup.h"

#include <windows.h>
#include <shlobj.h>

#include "app/base/program_folder.h"

namespace shell {
namespace {

// Deeper folders are left as they are: no temporary folder nests this far, and each level takes stack.
constexpr int kMaxDepth = 64;

std::wstring WithoutTrailingBackslash(std::wstring path) {
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

std::wstring FolderFrom(UINT(WINAPI* get)(LPWSTR, UINT)) {
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT length = get(buffer, MAX_PATH + 1);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(buffer, length);
}

// The folder as it really is: links followed, in the "\\?\" form that reaches any length of path (empty when
// the folder cannot be opened).
std::wstring FinalPathOf(const std::wstring& folder) {
  HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::wstring path(1024, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length >= path.size()) {
    path.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  CloseHandle(handle);
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  return path;
}

// "\\?\C:\x" -> "C:\x", "\\?\UNC\server\share\x" -> "\\server\share\x".
std::wstring PlainPath(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

void EmptyFolder(const std::wstring& folder, int depth, TempCleanupResult& result) {
  WIN32_FIND_DATAW found;
  HANDLE find =
      FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    const DWORD attributes = found.dwFileAttributes;
    // Read-only files go as "del /f" takes them.
    if (attributes & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    bool gone = false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A junction or a directory link may lead anywhere (a drive's root, the user's documents): only the
      // link itself is removed.
      if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && depth < kMaxDepth)
        EmptyFolder(path, depth + 1, result);
      gone = RemoveDirectoryW(path.c_str()) != FALSE;
    } else {
      gone = DeleteFileW(path.c_str()) != FALSE;
    }
    ++(gone ? result.deleted : result.kept);
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

}  // namespace

ProtectedFolders SystemProtectedFolders() {
  ProtectedFolders folders;
  folders.windows = FolderFrom(GetWindowsDirectoryW);
  folders.system = FolderFrom(GetSystemDirectoryW);
  wchar_t profile[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile)))
    folders.profile = profile;
  folders.program = base::ProgramDir();
  return folders;
}

TempCleanupResult CleanTempFolder() {
  TempCleanupResult result;
  wchar_t temp[MAX_PATH + 2] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH + 1) return result;  // kUnset
  result.folder = WithoutTrailingBackslash(std::wstring(temp, length));
  const ProtectedFolders folders = SystemProtectedFolders();
  result.verdict = JudgeTempFolder(result.folder, folders);
  if (result.verdict != TempFolderVerdict::kCleanable) return result;
  // The folder may itself be a link to one that must not be emptied.
  const std::wstring final = FinalPathOf(result.folder);
  if (final.empty()) return result;  // no such folder: nothing to clean
  result.verdict = JudgeTempFolder(PlainPath(final), folders);
  if (result.verdict != TempFolderVerdict::kCleanable) return result;
  EmptyFolder(final, 0, result);
  return result;
}

std::wstring TempCleanupText(const TempCleanupResult& result) {
  const std::wstring folder = L"临时文件夹“" + result.folder + L"”";
  const wchar_t* why = nullptr;
  switch (result.verdict) {
    case TempFolderVerdict::kCleanable: {
      std::wstring text =
          L"已清理" + folder + L"：删除了 " + std::to_wstring(result.deleted) + L" 个文件和文件夹。";
      if (result.kept > 0)
        text += L"\r\n" + std::to_wstring(result.kept) + L" 个正在使用或无权删除的项目未删除。";
      return text;
    }
    case TempFolderVerdict::kUnset:
      return L"没有设置临时文件夹（TEMP、TMP），没有删除任何文件。";
    case TempFolderVerdict::kNotFullPath:
      why = L"不是完整的文件夹路径";
      break;
    case TempFolderVerdict::kDriveRoot:
      why = L"是整个磁盘的根目录";
      break;
    case TempFolderVerdict::kWindowsFolder:
      why = L"是 Windows 系统文件夹或包含它";
      break;
    case TempFolderVerdict::kProfileFolder:
      why = L"是用户文件夹或包含它";
      break;
    case TempFolderVerdict::kProgramFolder:
      why = L"是本程序的文件夹、在其中或包含它";
      break;
  }
  return folder + why + L"，为安全起见没有删除任何文件。";
}

}  // namespace shell
