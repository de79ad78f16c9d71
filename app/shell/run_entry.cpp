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

}  // namespace

std::wstring RunCommandFor(const std::wstring& programPath) { return L"\"" + programPath + L"\""; }

RunEntryPlace WriteRunEntry(const std::wstring& programPath) {
  const std::wstring data = RunCommandFor(programPath);
  if (WriteUnder(HKEY_LOCAL_MACHINE, data)) {
    // One entry is enough: an older one under the user's key would start the program twice.
    RemoveUnder(HKEY_CURRENT_USER);
    return RunEntryPlace::kMachine;
  }
  if (WriteUnder(HKEY_CURRENT_USER, data)) return RunEntryPlace::kUser;
  return RunEntryPlace::kNone;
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
