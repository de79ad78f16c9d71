/*
 * Builds the twin path from text and one environment variable, without looking at the disk.
 */
#include "platform/virtual_store.h"

#include <windows.h>

namespace platform {

std::wstring VirtualStoreTwin(const std::wstring& path) {
  const bool driveLetter = path.size() > 3 &&
                           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                           path[1] == L':' && path[2] == L'\\';
  if (!driveLetter) return {};
  wchar_t local[MAX_PATH * 2] = {};
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return {};
  std::wstring twin(local, length);
  if (twin.back() == L'\\') twin.pop_back();
  // Only the drive and colon are cut: "C:\x\a.ini" leaves "\x\a.ini", whose backslash follows
  // "VirtualStore".
  return twin + L"\\VirtualStore" + path.substr(2);
}

}  // namespace platform
