#include "app/shell/run_entry.h"

namespace shell {
namespace {

bool WriteUnder(HKEY root, const std::wstring& data) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  const LSTATUS status =
      RegSetValueExW(key, kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void RemoveUnder(HKEY root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueW(key, kRunValueName);
  RegCloseKey(key);
}

// The entry's data under `root`, empty when there is none.
std::wstring EntryUnder(HKEY root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
  wchar_t data[1024] = {};
  DWORD size = sizeof(data) - sizeof(wchar_t);  // room for the terminator the value may lack
  DWORD type = 0;
  const LSTATUS status =
      RegQueryValueExW(key, kRunValueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return data;
}

}  // namespace

bool RunEntryStarts(HKEY root, const std::wstring& programPath) {
  std::wstring data = EntryUnder(root);
  const size_t first = data.find_first_not_of(L" \t");
  const size_t last = data.find_last_not_of(L" \t");
  if (first == std::wstring::npos) return false;
  data = data.substr(first, last - first + 1);
  if (data.size() >= 2 && data.front() == L'"' && data.back() == L'"') data = data.substr(1, data.size() - 2);
  return CompareStringOrdinal(data.c_str(), static_cast<int>(data.size()), programPath.c_str(),
                              static_cast<int>(programPath.size()), TRUE) == CSTR_EQUAL;
}

std::wstring RunCommandFor(const std::wstring& programPath) { return L"\"" + programPath + L"\""; }

RunEntryPlace WriteRunEntry(const std::wstring& programPath) {
  if (!RunEntryStarts(HKEY_CURRENT_USER, programPath) &&
      !WriteUnder(HKEY_CURRENT_USER, RunCommandFor(programPath))) {
    // An earlier version's machine-wide entry still starts the program.
    return RunEntryStarts(HKEY_LOCAL_MACHINE, programPath) ? RunEntryPlace::kMachine : RunEntryPlace::kNone;
  }
  RemoveUnder(HKEY_LOCAL_MACHINE);
  if (RunEntryStarts(HKEY_LOCAL_MACHINE, programPath)) {
    // A machine entry this user may not remove: one entry is enough, a second would start a second copy
    // at log-on (which only says that one is running).
    RemoveUnder(HKEY_CURRENT_USER);
    return RunEntryPlace::kMachine;
  }
  return RunEntryPlace::kUser;
}

bool RunEntryExists(HKEY root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  const bool exists =
      RegQueryValueExW(key, kRunValueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return exists;
}

bool RemoveRunEntry() {
  RemoveUnder(HKEY_LOCAL_MACHINE);
  RemoveUnder(HKEY_CURRENT_USER);
  return !RunEntryExists(HKEY_LOCAL_MACHINE) && !RunEntryExists(HKEY_CURRENT_USER);
}

}  // namespace shell
