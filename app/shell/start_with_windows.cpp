#include "app/shell/start_with_windows.h"

#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"
#include "app/base/writable_folders.h"
#include "app/shell/notice.h"
#include "app/shell/run_entry.h"
#include "platform/form.h"
#include "platform/form_keyboard.h"
#include "platform/ini_file.h"
#include "skin/skin_object.h"

namespace shell {
namespace {

constexpr wchar_t kCaption[] = L"开机启动项设置";
constexpr wchar_t kTab[] = L"选择夹1";
constexpr wchar_t kCheckBox[] = L"选择框1";
constexpr wchar_t kConfirm[] = L"按钮1";
constexpr wchar_t kChoiceFile[] = L"\\data\\xzk.ini";
constexpr wchar_t kSection[] = L"选择框配置";
constexpr wchar_t kKey[] = L"选择框1选择";
constexpr wchar_t kOn[] = L"真";
constexpr wchar_t kOff[] = L"假";
// The executable's name in the entry is fixed, whatever the running file is called.
constexpr wchar_t kProgramFile[] = L"\\澜汐音效台.exe";

form::FormSpec Layout() {
  form::FormSpec layout;
  layout.caption = kCaption;
  layout.width = 182;
  layout.height = 83;
  layout.toolWindow = true;
  layout.controls = {
      {form::Kind::Tab, kTab, 8, 32, 168, 40, L"", L"", 0, {}},
      {form::Kind::CheckBox, kCheckBox, 8, 8, 104, 24, L"开机启动", kTab, 0},
      {form::Kind::Button, kConfirm, 96, 8, 64, 24, L"确定", kTab, 0},
  };
  return layout;
}

void CentreOver(HWND window, HWND owner) {
  RECT mine{}, theirs{};
  GetWindowRect(window, &mine);
  if (!owner || !IsWindowVisible(owner) || !GetWindowRect(owner, &theirs)) {
    theirs = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const int x = theirs.left + ((theirs.right - theirs.left) - (mine.right - mine.left)) / 2;
  const int y = theirs.top + ((theirs.bottom - theirs.top) - (mine.bottom - mine.top)) / 2;
  SetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
}

// Runs the window's messages until it is gone; a quit request met on the way is passed on to the main loop.
void RunUntilClosed(const form::Form& window) {
  MSG msg;
  while (window.IsLoaded()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

bool ReadStartWithWindows(const std::wstring& choiceFile, const std::wstring& programPath) {
  return platform::IniReadW(choiceFile, kSection, kKey, kOff) == kOn ||
         RunEntryStarts(HKEY_CURRENT_USER, programPath) || RunEntryStarts(HKEY_LOCAL_MACHINE, programPath);
}

StartWithWindowsOutcome ApplyStartWithWindows(bool checked, const std::wstring& choiceFile,
                                              const std::wstring& programPath) {
  StartWithWindowsOutcome outcome;
  if (checked) {
    if (WriteRunEntry(programPath) != RunEntryPlace::kNone) {
      outcome = {L"开机启动已开启", L"已选中开机启动，下次开机将启动此程序！", kOn};
    } else {
      outcome = {L"开机启动未开启", L"无法写入开机启动项，下次开机不会启动此程序！", kOff};
    }
  } else {
    if (RemoveRunEntry()) {
      outcome = {L"开机启动已取消", L"已取消开机启动，下次开机将不在启动此程序！", kOff};
    } else {
      // A machine-wide entry that this user may not remove still starts the program.
      outcome = {L"开机启动未取消", L"无法删除开机启动项（需要管理员权限），下次开机仍会启动此程序！", kOn};
    }
  }
  // The registry holds what happens at the next boot; the file only what the check box shows. The notice
  // says the whole truth about both.
  if (!platform::IniWriteW(choiceFile, kSection, kKey, outcome.stored)) {
    outcome.text += L"\r\n";
    const std::wstring folder = choiceFile.substr(0, choiceFile.find_last_of(L"\\/"));
    outcome.text += base::WithRealCause(base::kStartupChoiceNotSaved, base::CanCreateFilesIn(folder));
  }
  return outcome;
}

void OpenStartWithWindowsWindow(HWND owner) {
  static form::Form window(Layout());
  if (window.IsLoaded()) {
    SetForegroundWindow(window.Hwnd());
    return;
  }
  const std::wstring choiceFile = base::ProgramPath(kChoiceFile);
  window.onCreated = [choiceFile] {
    skin::Skin().AttachWindow(window.Hwnd());
    skin::Skin().SkinContainer(window.Control(kTab));
    if (ReadStartWithWindows(choiceFile, base::ProgramDir() + kProgramFile))
      SendMessageW(window.Control(kCheckBox), BM_SETCHECK, BST_CHECKED, 0);
    // Esc closes the window as its close box does: nothing is stored, the registry is left alone.
    form::CloseOnEscape(window);
    // Control events can only be connected once the controls exist.
    window.OnClick(kConfirm, [choiceFile] {
      const bool checked = SendMessageW(window.Control(kCheckBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
      const StartWithWindowsOutcome outcome =
          ApplyStartWithWindows(checked, choiceFile, base::ProgramDir() + kProgramFile);
      ShowNotice(window.Hwnd(), outcome.caption, outcome.text);
      window.Destroy();
    });
  };
  if (!window.Load(/*hidden=*/true)) return;
  CentreOver(window.Hwnd(), owner);
  ShowWindow(window.Hwnd(), SW_SHOW);
  if (owner) EnableWindow(owner, FALSE);
  RunUntilClosed(window);
  if (owner) {
    EnableWindow(owner, TRUE);
    if (IsWindowVisible(owner)) SetForegroundWindow(owner);
  }
}

}  // namespace shell
