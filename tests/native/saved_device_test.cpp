// The device opened at start-up from the saved number and endpoint id.
#include "app/soundpad/saved_device.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using soundpad::ChooseSavedDevice;
using soundpad::SavedDeviceNumber;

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
  const Case cases[] = {
      {"nothing saved: the default, first item", false, 0, L"", kItems, L"{c}", -1, 0},
      {"number and id agree", true, 2, L"{b}", kItems, L"{a}", 2, 1},
      {"a device added before it: the id's new number",
       true,
       2,
       L"{b}",
       {L"{0}", L"{a}", L"{b}"},
       L"{a}",
       3,
       2},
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
    const auto chosen = ChooseSavedDevice(c.numberSaved, c.number, c.id, c.items, c.defaultId);
    EXPECT_EQ(chosen.device, c.device) << c.what;
    EXPECT_EQ(chosen.selectIndex, c.select) << c.what;
  }
}

// "通道" is read as its leading decimal digits, 0 when there are none.
TEST(SavedDevice, TheSavedNumberIsItsLeadingDigits) {
  const struct {
    const char* text;
    int number;
  } cases[] = {
      {"3", 3},
      {"12", 12},
      {"007", 7},
      {"3abc", 3},
      {"2 1", 2},
      {"abc", 0},
      {"", 0},
      {"-1", 0},  // a sign is not a digit: no way to the default device
      {"+2", 0},
      {" 2", 0},
      {"\xC8\xFD", 0},  // 三
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483649", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SavedDeviceNumber(c.text), c.number) << c.text;
}

// The largest and smallest numbers reach no arithmetic that overflows (UBSan watches the native build).
TEST(SavedDevice, ExtremeNumbersChooseWithoutOverflow) {
  const auto huge = ChooseSavedDevice(true, INT_MAX, L"", kItems, L"{a}");
  EXPECT_EQ(huge.device, INT_MAX);
  EXPECT_EQ(huge.selectIndex, INT_MAX - 1);  // past the end: the box shows its last item
  EXPECT_EQ(ChooseSavedDevice(true, INT_MAX, L"{b}", kItems, L"{a}").device, 2);
  const auto negative = ChooseSavedDevice(true, INT_MIN, L"", kItems, L"{a}");
  EXPECT_EQ(negative.device, 0);
  EXPECT_EQ(negative.selectIndex, -1);
  EXPECT_EQ(ChooseSavedDevice(true, INT_MIN, L"{c}", kItems, L"{a}").device, 3);
}

}  // namespace
