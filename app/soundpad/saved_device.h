#pragma once
// Which output device to open at start-up, from the saved choice in "配置.ini": its number ("通道") and the
// endpoint id of the device it named when it was saved. The number alone names another device as soon as
// the device list changes between runs (a USB card unplugged, a headset added); the id tells which one was
// meant. Without an id (a file written before ids were kept) the number is taken as it stands.
#include <string>
#include <string_view>
#include <vector>

namespace soundpad {

struct DeviceToOpen {
  int device;       // the engine's device number; -1 the default device
  int selectIndex;  // the device box item to show selected (past the end: the last; -1: none)
};

// The device number a saved "通道" text names: its leading decimal digits, 0 (the silent device) when it
// starts with anything else, a sign included ("-1" is no way to ask for the default device); a number too
// large for an int is the largest int, which names no device.
int SavedDeviceNumber(std::string_view text);

// `savedNumber` is the number read ("通道"), `numberSaved` whether the key held any text; `savedId` the
// saved endpoint id (empty when none was saved); `itemIds` the endpoint ids of the device box items in
// order (item i is device i + 1); `defaultId` the id of the system's default output.
DeviceToOpen ChooseSavedDevice(bool numberSaved, int savedNumber, const std::wstring& savedId,
                               const std::vector<std::wstring>& itemIds, const std::wstring& defaultId);

}  // namespace soundpad
