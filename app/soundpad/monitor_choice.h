#pragma once
// The monitor device (监听): a second output that plays every sound beside the device of "组合框1", for a
// host whose main output goes to a virtual cable or a streaming card. Chosen from the menu of a right click
// on "组合框1" and remembered as the device's endpoint id under "监听标识" in section "设置" of
// "配置.ini"; an empty or missing key means no monitor. This file holds the menu's model, the stored key and
// the choice in force; monitor_menu.h connects them to the window.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/base/commands.h"
#include "platform/dialogs.h"

namespace soundpad {

// The menu's commands (kept with every other menu's): "不监听", then the device items, item i being
// kFirstMonitorDeviceCommand + i.
using base::kFirstMonitorDeviceCommand;
using base::kMostMonitorDevices;
using base::kNoMonitorCommand;

// The menu for the device box's items (`names` and their endpoint `ids`, in the box's order): "不监听"
// first, then every item by its name; the choice in force (`chosenId`, empty: none) checked; the item of
// the main device (`mainIndex`, the box's selection; -1 none) disabled, as it cannot be its own monitor.
std::vector<form::MenuItem> MonitorMenuItems(const std::vector<std::wstring>& names,
                                             const std::vector<std::wstring>& ids, int mainIndex,
                                             const std::wstring& chosenId);

// The endpoint id a command of that menu chooses (empty for "不监听"); nothing for a command that is not
// one of the menu's, or that names the main device.
std::optional<std::wstring> MonitorOfCommand(UINT command, const std::vector<std::wstring>& ids,
                                             int mainIndex);

// The monitor to play on: the one chosen, unless it is the main device itself (`mainId`), which would play
// every sound twice on one device.
std::wstring MonitorToUse(const std::wstring& chosenId, const std::wstring& mainId);

// The stored choice in `settingsFile`; empty when the key is missing or empty.
std::wstring ReadSavedMonitor(const std::wstring& settingsFile);
// Stores the choice (empty: no monitor); false, with the file as it was, when it cannot be written.
bool SaveMonitor(const std::wstring& settingsFile, const std::wstring& endpointId);

// The choice in force, read by the device opens on their worker threads.
void SetMonitorChoice(const std::wstring& endpointId);
std::wstring MonitorChoice();

// On a device open's worker thread, after the main device (`mainId`, empty: the system's default) has been
// opened: hands the monitor choice in force to the audio engine.
void ApplyMonitorChoice(const std::wstring& mainId);

}  // namespace soundpad
