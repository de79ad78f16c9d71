#include "app/soundpad/naming_window.h"

#include "app/base/program_folder.h"
#include "app/soundpad/audio_startup.h"
#include "app/soundpad/slot_buttons.h"
#include "app/soundpad/slot_name_check.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/slot_tips.h"
#include "app/soundpad/texts.h"
#include "platform/dialogs.h"
#include "platform/form_keyboard.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "skin/skin_object.h"

namespace soundpad {
namespace {

// The window whose buttons show the names (ShowNamesOn).
form::Form*& ThePad() {
  static form::Form* pad = nullptr;
  return pad;
}

constexpr wchar_t kNameBox[] = L"编辑框1";
constexpr wchar_t kConfirmButton[] = L"按钮1";

form::FormSpec NamingWindowSpec() {
  form::FormSpec layout;
  layout.caption = text::kNamingCaption;
  layout.width = 266;
  layout.height = 136;
  layout.toolWindow = true;
  layout.controls = {
      {form::Kind::Edit, kNameBox, 8, 88, 144, 32, L""},
      {form::Kind::Button, kConfirmButton, 184, 88, 64, 32, L"确认"},
  };
  return layout;
}

constexpr wchar_t kNameNotSaved[] = L"名字没有保存：设置文件无法写入，按钮的音效和名字没有改变";

// Writes the slot's path to "路径.ini" and its caption to "标题.ini". Both or neither: when the caption
// cannot be written, the path is put back as it was, so that the slot does not play a sound its caption does
// not name.
bool SaveSlotName(int slot, const std::wstring& name) {
  const std::string key = std::to_string(slot);
  const std::string section = platform::ToGbk(text::kSlotSection);
  const std::wstring pathsFile = base::ProgramPath(text::kSlotPathsFile);
  const std::string oldPath = platform::IniRead(pathsFile, section, key);
  if (!platform::IniWrite(pathsFile, section, key,
                          NamedSlotPath(base::ProgramDirGbk(), platform::ToGbk(name))))
    return false;
  if (platform::IniWrite(base::ProgramPath(text::kSlotCaptionsFile), section, key, platform::ToGbk(name)))
    return true;
  platform::IniWrite(pathsFile, section, key, oldPath);
  return false;
}

void HideAndDropTopmost(form::Form& window) {
  window.Hide();
  window.SetTopmost(false);
}

void Confirm(form::Form& window) {
  const std::wstring name = window.Text(kNameBox);
  const std::wstring soundDir = base::ProgramPath(text::kSoundFolder);
  // The name decides a path: a name that would leave "mp3" or that the file system or the GBK settings files
  // cannot hold is refused before anything moves.
  NameProblem problem = CheckSlotName(name, soundDir.size() - 1);
  // The name is stored in the GBK settings files: a character GBK lacks would come back as another name.
  if (problem == NameProblem::kOk && platform::FromGbk(platform::ToGbk(name)) != name)
    problem = NameProblem::kNotGbk;
  if (problem != NameProblem::kOk) {
    form::ShowMessage(window.Hwnd(), std::wstring(NameProblemMessage(problem)), text::kDefaultMessageCaption);
    return;
  }
  const std::wstring target = soundDir + name + L".mp3";
  // MoveFileW refuses an existing target, which is what keeps two slots from sharing one file name.
  if (!MoveFileW(base::ProgramPath(text::kImportFile).c_str(), target.c_str())) {
    form::ShowMessage(window.Hwnd(), text::kNameExists, text::kDefaultMessageCaption);
    return;
  }
  const std::wstring& tag = window.Tag();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (tag != std::to_wstring(slot)) continue;
    WaitForSlotPaths();
    if (!SaveSlotName(slot, name)) {
      // The slot goes on playing its old sound under its old caption: the file goes back to wait for a name
      // that can be saved, rather than lie in "mp3" under a name no slot knows.
      MoveFileW(target.c_str(), base::ProgramPath(text::kImportFile).c_str());
      form::ShowMessage(window.Hwnd(), kNameNotSaved, text::kDefaultMessageCaption);
      return;
    }
    if (form::Form* pad = ThePad()) pad->SetText(SlotButtonName(slot), name);
    RefreshSlotTip(slot);
  }
  HideAndDropTopmost(window);
}

}  // namespace

void ShowNamesOn(form::Form& pad) { ThePad() = &pad; }

form::Form& NamingWindow() {
  static form::Form window(NamingWindowSpec());
  static bool connected = false;
  if (!connected) {
    connected = true;
    window.onCreated = [] {
      skin::Skin().AttachWindow(NamingWindow().Hwnd());
      NamingWindow().OnClick(kConfirmButton, [] { Confirm(NamingWindow()); });
      // The window opens for a name: the host types it at once and confirms it with Enter.
      form::KeepKeyboardFocus(NamingWindow(), kNameBox);
      form::OnEnterKey(NamingWindow(), kNameBox, [] { Confirm(NamingWindow()); });
      // Esc leaves the window as its close box does; the imported file waits for the next import.
      form::CloseOnEscape(NamingWindow());
    };
    window.onCloseRequest = [] {
      HideAndDropTopmost(NamingWindow());
      return false;  // stays loaded for the next import; the imported file stays where it is
    };
  }
  return window;
}

}  // namespace soundpad
