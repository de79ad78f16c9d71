// Start with Windows: the registry entry is written (or removed) before anything is said or stored, under
// the user's "Run" key only; an earlier version's entry under the machine's key counts as on and goes where
// it may. The two registry roots are redirected to keys of the test's own, and a refused root really
// refuses: its key's access list lets nobody write.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <filesystem>
#include <string>

#include "app/shell/run_entry.h"
#include "app/shell/start_with_windows.h"
#include "platform/ini_file.h"

namespace {

constexpr wchar_t kTestRoot[] = L"Software\\LanxiRunEntryTest";
constexpr wchar_t kProgram[] = L"C:\\Program Files\\澜汐音效台\\澜汐音效台.exe";

// Opens the key if it exists already. A failure is recorded but does not stop the test, and the
// caller closes the handle.
HKEY CreateKey(HKEY parent, const std::wstring& path) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  return key;
}

// Replaces only the key's access list. The converted descriptor is allocated by the system and
// must go back through LocalFree.
void SetAccess(HKEY key, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr));
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS);
  LocalFree(sd);
}

// Returns an empty string when the value is missing, is not a REG_SZ or does not fit the buffer,
// so the tests take a non-empty result to mean that an entry exists.
std::wstring ValueUnder(HKEY root) {
  wchar_t data[512] = {};
  DWORD size = sizeof(data);
  if (RegGetValueW(root, shell::kRunKey, shell::kRunValueName, RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS)
    return L"";
  return data;
}

// Both predefined roots point into the test's key while it lives.
class RedirectedRoots {
 public:
  // An entry given holds `machineData` or `userData` when that is not empty, else an older copy's path.
  RedirectedRoots(bool machineRefuses, bool machineHasEntry, bool userHasEntry,
                  const std::wstring& machineData = L"", const std::wstring& userData = L"",
                  bool userRefuses = false) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
    machine_ = CreateKey(HKEY_CURRENT_USER, std::wstring(kTestRoot) + L"\\machine");
    user_ = CreateKey(HKEY_CURRENT_USER, std::wstring(kTestRoot) + L"\\user");
    HKEY machineRun = CreateKey(machine_, shell::kRunKey);
    HKEY userRun = CreateKey(user_, shell::kRunKey);
    const std::wstring old = L"\"C:\\old\\澜汐音效台.exe\"";
    auto set = [](HKEY run, const std::wstring& data) {
      const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
      RegSetValueExW(run, shell::kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     bytes);
    };
    if (machineHasEntry) set(machineRun, machineData.empty() ? old : machineData);
    if (userHasEntry) set(userRun, userData.empty() ? old : userData);
    if (machineRefuses) SetAccess(machineRun, L"D:(A;;KR;;;WD)");  // everyone may read, nobody may write
    if (userRefuses) SetAccess(userRun, L"D:(A;;KR;;;WD)");
    machineRun_ = machineRun;
    userRun_ = userRun;
    EXPECT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_), ERROR_SUCCESS);
    EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, user_), ERROR_SUCCESS);
  }
  ~RedirectedRoots() {
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    SetAccess(machineRun_, L"D:(A;;KA;;;WD)");
    SetAccess(userRun_, L"D:(A;;KA;;;WD)");
    RegCloseKey(machineRun_);
    RegCloseKey(userRun_);
    RegCloseKey(machine_);
    RegCloseKey(user_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
  }
  HKEY machine() const { return machine_; }
  HKEY user() const { return user_; }

 private:
  HKEY machine_ = nullptr, user_ = nullptr, machineRun_ = nullptr, userRun_ = nullptr;
};

TEST(StartWithWindows, WritesFirstThenTellsTheTruth) {
  struct Case {
    const char* what;
    bool checked, machineRefuses, machineHasEntry;
    const wchar_t* caption;
    const wchar_t* stored;
    bool machineEntry, userEntry;  // afterwards
    bool userRefuses = false;
  };
  const std::wstring quoted = L"\"" + std::wstring(kProgram) + L"\"";
  const Case cases[] = {
      {"on: the user's key, even where the machine's may be written", true, false, false, L"开机启动已开启",
       L"真", false, true},
      {"on: an earlier version's machine entry goes", true, false, true, L"开机启动已开启", L"真", false,
       true},
      {"on, machine key refused: the user's key", true, true, false, L"开机启动已开启", L"真", false, true},
      {"on, machine key refused, another copy's entry stays there", true, true, true, L"开机启动已开启",
       L"真", true, true},
      {"on, the user's key refused", true, false, false, L"开机启动未开启", L"假", false, false, true},
      {"off, nothing there", false, false, false, L"开机启动已取消", L"假", false, false},
      {"off, machine entry removed", false, false, true, L"开机启动已取消", L"假", false, false},
      {"off, machine entry that may not be removed", false, true, true, L"开机启动未取消", L"真", true,
       false},
      {"off, machine key refused but empty", false, true, false, L"开机启动已取消", L"假", false, false},
  };
  const std::wstring choiceFile = (std::filesystem::temp_directory_path() / L"lanxi-xzk-test.ini").wstring();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteFileW(choiceFile.c_str());
    RedirectedRoots roots(c.machineRefuses, c.machineHasEntry, /*userHasEntry=*/!c.checked, L"", L"",
                          c.userRefuses);
    const shell::StartWithWindowsOutcome outcome =
        shell::ApplyStartWithWindows(c.checked, choiceFile, kProgram);
    EXPECT_EQ(outcome.caption, c.caption);
    EXPECT_EQ(outcome.stored, c.stored);
    EXPECT_EQ(platform::IniReadW(choiceFile, L"选择框配置", L"选择框1选择"), c.stored);
    EXPECT_EQ(shell::ReadStartWithWindows(choiceFile, kProgram), std::wstring(c.stored) == L"真");
    const std::wstring machineValue = ValueUnder(roots.machine());
    const std::wstring userValue = ValueUnder(roots.user());
    EXPECT_EQ(!machineValue.empty(), c.machineEntry);
    EXPECT_EQ(!userValue.empty(), c.userEntry);
    // A fresh entry names the program in quotes, under the user's key only.
    if (c.checked && c.userEntry) {
      EXPECT_EQ(userValue, quoted);
    }
  }
  DeleteFileW(choiceFile.c_str());
}

// An entry that already starts this program is kept, and no second one is left under the other key: two
// entries start two copies at log-on. An earlier version's machine entry moves to the user's key where it
// may be removed, and is kept alone where it may not.
TEST(StartWithWindows, AnEntryForThisProgramIsKeptAndNotDoubled) {
  struct Case {
    const char* what;
    bool machineRefuses;
    std::wstring machineData, userData;  // empty: no entry
    bool machineEntry, userEntry;        // afterwards
  };
  const std::wstring quoted = L"\"" + std::wstring(kProgram) + L"\"";
  const std::wstring bare = kProgram;
  std::wstring otherCase = bare;
  CharUpperBuffW(otherCase.data(), static_cast<DWORD>(otherCase.size()));
  const Case cases[] = {
      {"machine entry that may not be changed, quoted", true, quoted, L"", true, false},
      {"machine entry that may not be changed, unquoted", true, L" " + bare + L" ", L"", true, false},
      {"machine entry that may not be changed, other case", true, otherCase, L"", true, false},
      {"machine entry that may not be changed and a user entry besides", true, quoted, quoted, true, false},
      {"machine entry that may be removed: moved to the user's key", false, quoted, L"", false, true},
      {"machine entry and a user entry, both may be changed", false, quoted, bare, false, true},
      {"user entry, machine key writable", false, L"", quoted, false, true},
      {"user entry, machine key refused", true, L"", bare, false, true},
  };
  const std::wstring choiceFile = (std::filesystem::temp_directory_path() / L"lanxi-xzk-kept.ini").wstring();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteFileW(choiceFile.c_str());
    RedirectedRoots roots(c.machineRefuses, !c.machineData.empty(), !c.userData.empty(), c.machineData,
                          c.userData);
    // Whatever the choice file says, an entry that starts this program shows the box checked.
    EXPECT_TRUE(shell::ReadStartWithWindows(choiceFile, kProgram));
    const shell::StartWithWindowsOutcome outcome = shell::ApplyStartWithWindows(true, choiceFile, kProgram);
    EXPECT_EQ(outcome.caption, L"开机启动已开启");
    EXPECT_EQ(outcome.stored, L"真");
    EXPECT_EQ(!ValueUnder(roots.machine()).empty(), c.machineEntry);
    EXPECT_EQ(!ValueUnder(roots.user()).empty(), c.userEntry);
  }
  DeleteFileW(choiceFile.c_str());
}

TEST(StartWithWindows, AMissingChoiceFileReadsAsOff) {
  EXPECT_FALSE(shell::ReadStartWithWindows(L"C:\\no such folder\\xzk.ini", kProgram));
}

}  // namespace
