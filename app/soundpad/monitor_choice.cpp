/*
 * Turns the device box's names and ids into menu items, turns a picked command back into an
 * endpoint id, and keeps the id in force in one mutex-guarded string. The GUI side saves an id and
 * then sets it; device-open workers later read it through ApplyMonitorChoice, which passes it to
 * the engine. An empty id means no monitor throughout.
 */
#include "app/soundpad/monitor_choice.h"

#include <mutex>

#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {
namespace {

struct Choice {
  std::mutex lock;
  std::wstring endpointId;
};

Choice& TheChoice() {
  static Choice* choice = new Choice;  // read by worker threads that may outlive static destruction
  return *choice;
}

}  // namespace

std::vector<form::MenuItem> MonitorMenuItems(const std::vector<std::wstring>& names,
                                             const std::vector<std::wstring>& ids, int mainIndex,
                                             const std::wstring& chosenId) {
  std::vector<form::MenuItem> items;
  items.push_back({kNoMonitorCommand, text::kNoMonitor, chosenId.empty(), false});
  const int count = std::min<int>(static_cast<int>(names.size()), kMostMonitorDevices);
  for (int i = 0; i < count; ++i) {
    // When ids is shorter than names, the missing id counts as empty. The conditional yields a
    // temporary, which this reference keeps alive for the iteration.
    const std::wstring& id = i < static_cast<int>(ids.size()) ? ids[i] : std::wstring{};
    const bool isMain = i == mainIndex;
    // A device without an id could not be remembered; it is shown, but cannot be chosen.
    items.push_back({kFirstMonitorDeviceCommand + static_cast<UINT>(i), names[i],
                     !chosenId.empty() && id == chosenId, isMain || id.empty()});
  }
  return items;
}

std::optional<std::wstring> MonitorOfCommand(UINT command, const std::vector<std::wstring>& ids,
                                             int mainIndex) {
  if (command == kNoMonitorCommand) return std::wstring{};
  // Must precede the unsigned subtraction, which would otherwise wrap to a huge index.
  if (command < kFirstMonitorDeviceCommand) return std::nullopt;
  const UINT index = command - kFirstMonitorDeviceCommand;
  if (index >= ids.size() || index >= static_cast<UINT>(kMostMonitorDevices)) return std::nullopt;
  // Repeats the menu's disabling rule: with mainIndex 2, kFirstMonitorDeviceCommand + 2 gives
  // nullopt, not an empty string, which would switch the monitor off.
  if (static_cast<int>(index) == mainIndex || ids[index].empty()) return std::nullopt;
  return ids[index];
}

std::wstring MonitorToUse(const std::wstring& chosenId, const std::wstring& mainId) {
  return chosenId == mainId ? std::wstring{} : chosenId;
}

std::wstring ReadSavedMonitor(const std::wstring& settingsFile) {
  return platform::FromGbk(platform::IniRead(settingsFile, platform::ToGbk(text::kSettingsSection),
                                             platform::ToGbk(text::kMonitorKey)));
}

bool SaveMonitor(const std::wstring& settingsFile, const std::wstring& endpointId) {
  return platform::IniWrite(settingsFile, platform::ToGbk(text::kSettingsSection),
                            platform::ToGbk(text::kMonitorKey), platform::ToGbk(endpointId));
}

void SetMonitorChoice(const std::wstring& endpointId) {
  std::lock_guard<std::mutex> guard(TheChoice().lock);
  TheChoice().endpointId = endpointId;
}

std::wstring MonitorChoice() {
  std::lock_guard<std::mutex> guard(TheChoice().lock);
  return TheChoice().endpointId;
}

void ApplyMonitorChoice(const std::wstring& mainId) {
  // Works on a copy, so the lock is not held during the engine calls below.
  const std::wstring chosen = MonitorChoice();
  if (chosen.empty()) {
    audio::SetMonitor({});
    return;
  }
  // An empty mainId is resolved to the default device's real id first; compared as empty, it would
  // never match a chosen id naming that same device.
  audio::SetMonitor(MonitorToUse(chosen, mainId.empty() ? audio::DefaultDeviceId() : mainId));
}

}  // namespace soundpad
