// The device opened at start-up from the saved number and endpoint id.
#include "app/soundpad/saved_device.h"

#include <gtest/gtest.h>

namespace {

using soundpad::ChooseSavedDevice;

const std::vector<std::wstring> kItems = {L"{a}", L"{b}", L"{c}"};

// The saved id outranks the saved number: {b} saved with number 2 opens device 3 once the list is
// {0}, {a}, {b}. Devices count from 1 and list items from 0, so device 3 selects item 2. Device -1
// stands for the default, and select -1 for no item.
struct Case {
  const char* what;
  bool numberSaved;
  int number;
  const wchar_t* id;
  std::vector<std::wstring> items;
  const wchar_t* defaultId;
  int device;
  int select;
};

TEST(SavedDevice, OpensTheDeviceTheSavedIdNames) {
  // With nothing saved, item 0 is selected although the default {c} is item 2; when a saved id is
  // gone, the same default does select item 2.
  const Case cases[] = {
      {"nothing saved: the default, first item", false, 0, L"", kItems, L"{c}", -1, 0},
      {"number and id agree", true, 2, L"{b}", kItems, L"{a}", 2, 1},
      {"a device added before it: the id's new number", true, 2, L"{b}", {L"{0}", L"{a}", L"{b}"}, L"{a}", 3, 2},
      {"a device removed before it", true, 3, L"{c}", {L"{a}", L"{c}"}, L"{a}", 2, 1},
      {"the number names no device any more", true, 4, L"{c}", kItems, L"{a}", 3, 2},
      {"the saved device is gone: the default and its item", true, 2, L"{x}", kItems, L"{c}", -1, 2},
      {"gone, and no default known: the first item", true, 2, L"{x}", kItems, L"", -1, 0},
      {"gone, and no device at all", true, 1, L"{x}", {}, L"", -1, 0},
      // A file written before ids were kept: the number as it stands, whatever it names now.
      {"old file: the number", true, 3, L"", kItems, L"{a}", 3, 2},
      {"old file: a number past the list", true, 9, L"", kItems, L"{a}", 9, 8},
      {"old file: zero, the silent device", true, 0, L"", kItems, L"{a}", 0, -1},
  };
  for (const Case& c : cases) {
    // An empty id leaves the number unchecked: 9 gives device 9 and item 8 although kItems holds
    // three entries.
    const auto chosen = ChooseSavedDevice(c.numberSaved, c.number, c.id, c.items, c.defaultId);
    EXPECT_EQ(chosen.device, c.device) << c.what;
    EXPECT_EQ(chosen.selectIndex, c.select) << c.what;
  }
}

}  // namespace
