#include "app/soundpad/slot_tips.h"

#include <commctrl.h>

#include <array>
#include <memory>
#include <thread>
#include <utility>

#include "app/base/program_folder.h"
#include "app/soundpad/audio_startup.h"
#include "app/soundpad/loudness_gain.h"
#include "app/soundpad/loudness_memory.h"
#include "app/soundpad/slot_buttons.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/slot_sound_path.h"
#include "app/soundpad/slot_tip_text.h"
#include "app/soundpad/texts.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "platform/window_subclass.h"

namespace soundpad {
namespace {

// A maximum width is what makes a tooltip break its text at the line ends.
constexpr int kTipMaxWidth = 400;
// Three lines take longer to read than the system's few seconds.
constexpr int kTipShowMs = 20000;

// The owner's menu loop: the tooltip is put away and kept from showing until the menu closes. The menu
// takes the mouse, so nothing else would take a tip down, and the tooltip stays above every window.
LRESULT CALLBACK HideTipsDuringMenus(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR tooltip) {
  const auto tip = reinterpret_cast<HWND>(tooltip);
  if (message == WM_ENTERMENULOOP) {
    SendMessageW(tip, TTM_POP, 0, 0);
    // A right click quicker than the tip's delay leaves the tip waiting, and it would come over the menu
    // all the same: a mouse move on the window itself, which is no tool, makes the tooltip let go of the
    // button it was about to show.
    const DWORD at = GetMessagePos();
    MSG offTools{window,
                 WM_MOUSEMOVE,
                 0,
                 0,
                 static_cast<DWORD>(GetMessageTime()),
                 POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&offTools));
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
  } else if (message == WM_EXITMENULOOP) {
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
  }
  return platform::DefSubclass(window, message, wParam, lParam);
}

// What the settings files say of a slot.
struct SlotFiles {
  std::wstring name;
  std::wstring soundFile;
  std::string path;  // GBK, as "路径.ini" holds it
};

SlotFiles ReadSlotFiles(int slot) {
  const std::string section = platform::ToGbk(text::kSlotSection);
  const std::string key = std::to_string(slot);
  const std::string path = platform::IniRead(base::ProgramPath(text::kSlotPathsFile), section, key);
  return {platform::FromGbk(platform::IniRead(base::ProgramPath(text::kSlotCaptionsFile), section, key)),
          platform::FromGbk(std::string(SlotSoundFileName(path))), path};
}

struct SlotTips {
  ButtonTips tips;
  form::Form* main = nullptr;                 // whose buttons have the tips
  SlotHotkeyLookup hotkeyOf;                  // given with the start
  bool given = false;                         // the start-up has given the tips
  std::array<bool, kSlotCount> changed = {};  // refreshed before that
};

SlotTips& TheTips() {
  static SlotTips tips;
  return tips;
}

std::wstring TipOf(int slot, const SlotFiles& files) {
  const SlotHotkeyLookup& hotkeyOf = TheTips().hotkeyOf;
  const SlotHotkey hotkey = hotkeyOf ? hotkeyOf(slot) : SlotHotkey{};
  // The loudness line only with 音量均衡 on (the sound's size and write time looked up now).
  const std::wstring loudness = LevellingOn() && !files.soundFile.empty()
                                    ? LoudnessTipLine(KnownLoudnessOfPath(SlotSoundPath(files.path)))
                                    : L"";
  return SlotTipText({files.name, files.soundFile, hotkey.modifiers, hotkey.keyCode, hotkey.registrationId,
                      hotkey.holderRecord, loudness});
}

void GiveTips(form::Form& main, const std::array<SlotFiles, kSlotCount>& read) {
  SlotTips& state = TheTips();
  // Without a tooltip window `given` stays false, so later refreshes go on marking slots only.
  if (!state.tips.Create(main.Hwnd())) return;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const auto index = static_cast<std::size_t>(slot - 1);
    const SlotFiles files = state.changed[index] ? ReadSlotFiles(slot) : read[index];
    state.tips.Set(main.Control(SlotButtonName(slot)), TipOf(slot, files));
  }
  state.given = true;
}

}  // namespace

ButtonTips::~ButtonTips() { StopWatchingMenus(); }

void ButtonTips::StopWatchingMenus() {
  if (owner_ && tooltip_.Hwnd())
    platform::RemoveSubclass(owner_, &HideTipsDuringMenus, reinterpret_cast<UINT_PTR>(tooltip_.Hwnd()));
  owner_ = nullptr;
}

bool ButtonTips::Create(HWND owner) {
  StopWatchingMenus();
  if (!tooltip_.Create(owner)) return false;
  const auto tooltip = reinterpret_cast<UINT_PTR>(tooltip_.Hwnd());
  if (platform::SetSubclass(owner, &HideTipsDuringMenus, tooltip, static_cast<DWORD_PTR>(tooltip)))
    owner_ = owner;
  tooltip_.SetMaxWidth(kTipMaxWidth);
  SendMessageW(tooltip_.Hwnd(), TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kTipShowMs, 0));
  tools_.clear();
  return true;
}

void ButtonTips::Set(HWND button, const std::wstring& text) {
  if (!button) return;
  if (tools_.contains(button)) {
    tooltip_.SetControlToolText(button, text);
  } else if (tooltip_.AddControlTool(button, text)) {
    // Recorded only once added, so a button whose adding failed is tried again at the next Set.
    tools_.insert(button);
  }
}

std::wstring ButtonTips::Text(HWND button) const { return tooltip_.ControlToolText(button); }

void StartSlotTips(form::Form& main, SlotHotkeyLookup hotkeyOf) {
  TheTips().main = &main;
  TheTips().hotkeyOf = std::move(hotkeyOf);
  std::thread([&main] {
    // The paths are being re-based on another thread; read them once that is done.
    WaitForSlotPaths();
    auto read = std::make_shared<std::array<SlotFiles, kSlotCount>>();
    for (int slot = 1; slot <= kSlotCount; ++slot)
      (*read)[static_cast<std::size_t>(slot - 1)] = ReadSlotFiles(slot);
    main.Post([&main, read] { GiveTips(main, *read); });
  }).detach();
}

void RefreshAllSlotTips() {
  SlotTips& state = TheTips();
  if (!state.given) return;  // the start-up's tips, still to come, read the switch themselves
  WaitForSlotPaths();
  for (int slot = 1; slot <= kSlotCount; ++slot)
    state.tips.Set(state.main->Control(SlotButtonName(slot)), TipOf(slot, ReadSlotFiles(slot)));
}

void RefreshSlotTip(int slot) {
  if (slot < 1 || slot > kSlotCount) return;
  SlotTips& state = TheTips();
  if (!state.given) {
    state.changed[static_cast<std::size_t>(slot - 1)] = true;
    return;
  }
  WaitForSlotPaths();
  state.tips.Set(state.main->Control(SlotButtonName(slot)), TipOf(slot, ReadSlotFiles(slot)));
}

}  // namespace soundpad
