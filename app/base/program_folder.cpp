/*
 * Asks Windows for the executable's full path and builds the program's other paths from it. The
 * folder is worked out on the first ProgramDir call and kept, while the file name is read afresh
 * on each call.
 */
#include "app/base/program_folder.h"

#include <windows.h>

#include "platform/text_encoding.h"

namespace base {
namespace {

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result as long as the buffer means the path was cut, so the buffer doubles and the call
    // repeats.
    if (got < path.size()) {
      path.resize(got);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

const std::wstring& ProgramDir() {
  static const std::wstring dir = [] {
    std::wstring path = ModulePath();
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
  }();
  return dir;
}

std::string ProgramDirGbk() { return platform::ToGbk(ProgramDir()); }

std::wstring ProgramPath(std::wstring_view relative) { return ProgramDir() + std::wstring(relative); }

std::wstring ProgramFileName() {
  std::wstring path = ModulePath();
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace base
