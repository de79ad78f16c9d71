#include "app/shell/temp_folder_rule.h"

namespace shell {
namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Whether `outer` is `inner` or one of the folders that hold it (both comparable, non-empty).
bool HoldsOrIs(const std::wstring& outer, const std::wstring& inner) {
  if (outer.empty() || inner.empty() || inner.size() < outer.size()) return false;
  if (inner.compare(0, outer.size(), outer) != 0) return false;
  return inner.size() == outer.size() || inner[outer.size()] == L'\\';
}

// The folder that holds `path` (comparable), empty for a root.
std::wstring ParentOf(const std::wstring& path) {
  const size_t cut = path.rfind(L'\\');
  return cut == std::wstring::npos || cut < 3 ? std::wstring() : path.substr(0, cut);
}

// Whether any part of the path between backslashes is "." or "..", or empty (a doubled backslash).
bool HasOddParts(const std::wstring& path, size_t from) {
  size_t at = from;
  while (at < path.size()) {
    size_t end = path.find(L'\\', at);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring_view part(path.data() + at, end - at);
    if (part.empty() || part == L"." || part == L"..") return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

std::wstring ComparablePath(std::wstring_view path) {
  std::wstring out(path);
  for (wchar_t& c : out) {
    if (c == L'/') c = L'\\';
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  while (out.size() > 2 && out.back() == L'\\') out.pop_back();
  if (out.size() == 3 && out[1] == L':' && out[2] == L'\\') out.pop_back();
  return out;
}

TempFolderVerdict JudgeTempFolder(std::wstring_view temp, const ProtectedFolders& folders) {
  const size_t first = temp.find_first_not_of(L" \t");
  if (first == std::wstring_view::npos) return TempFolderVerdict::kUnset;
  if (first != 0) return TempFolderVerdict::kNotFullPath;  // leading blanks: no path the system would give
  const std::wstring path = ComparablePath(temp);

  // "X:\..." or "\\server\share\...": the first part that names a folder of its own starts at `rest`.
  size_t rest = 0;
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
    if (path.size() == 2) return TempFolderVerdict::kDriveRoot;
    if (path[2] != L'\\') return TempFolderVerdict::kNotFullPath;  // "C:Temp" is relative to C:'s folder
    rest = 3;
  } else if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\') {
    // "\\?\..." and "\\.\..." name devices and raw paths, never a plain folder.
    if (path[2] == L'?' || path[2] == L'.') return TempFolderVerdict::kNotFullPath;
    const size_t server = path.find(L'\\', 2);
    if (server == std::wstring::npos || server == 2) return TempFolderVerdict::kNotFullPath;
    const size_t share = path.find(L'\\', server + 1);
    if (share == std::wstring::npos) return TempFolderVerdict::kDriveRoot;
    rest = share + 1;
  } else {
    return TempFolderVerdict::kNotFullPath;
  }
  if (HasOddParts(path, rest)) return TempFolderVerdict::kNotFullPath;

  const std::wstring windows = ComparablePath(folders.windows);
  const std::wstring system = ComparablePath(folders.system);
  if (HoldsOrIs(path, windows) || HoldsOrIs(path, system)) return TempFolderVerdict::kWindowsFolder;
  const std::wstring profile = ComparablePath(folders.profile);
  // The folder of all profiles ("C:\Users") and each profile in it ("C:\Users\Public" too).
  const std::wstring profiles = ParentOf(profile);
  if (HoldsOrIs(path, profile) || (!profiles.empty() && (path == profiles || ParentOf(path) == profiles)))
    return TempFolderVerdict::kProfileFolder;
  // The program's own folder holds its settings and sounds: neither it, a folder in it nor one holding it.
  const std::wstring program = ComparablePath(folders.program);
  if (HoldsOrIs(path, program) || HoldsOrIs(program, path)) return TempFolderVerdict::kProgramFolder;
  return TempFolderVerdict::kCleanable;
}

}  // namespace shell
