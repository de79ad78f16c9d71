// The monitor device's menu and its stored choice: what the right click on "组合框1" offers (the main
// device refused, the choice in force checked) and the key "监听标识" of "配置.ini", which an older file
// lacks and reads as no monitor.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/soundpad/monitor_choice.h"
#include "platform/text_encoding.h"

namespace {

using soundpad::kFirstMonitorDeviceCommand;
using soundpad::kNoMonitorCommand;

// The two lists run in parallel: index i in kNames and in kIds is the same device, so entries must
// be added or removed in both. The cases below also use these indexes as the main device's
// position.
const std::vector<std::wstring> kNames = {L"扬声器 (Realtek)", L"CABLE Input", L"耳机"};
const std::vector<std::wstring> kIds = {L"{0.0.0.00000000}.{a}", L"{0.0.0.00000000}.{b}",
                                        L"{0.0.0.00000000}.{c}"};

// What a case expects of one menu item. The command id is left out because it follows from the
// item's position and is worked out in the loop.
struct Shown {
  std::wstring text;
  bool checked;
  bool disabled;
};

TEST(MonitorMenu, OffersEveryDeviceAfterNoMonitorWithTheMainRefusedAndTheChoiceChecked) {
  struct Case {
    const char* what;
    // Position in kNames and kIds, or -1 when no main device is selected.
    int mainIndex;
    std::wstring chosen;
    std::vector<Shown> expected;
  };
  // The check mark follows the stored id, not a position: an empty id checks the first item, while
  // an id that matches no device checks nothing, not even the first item.
  const std::vector<Case> cases = {
      {"no monitor yet, main on the cable",
       1,
       L"",
       {{L"不监听", true, false},
        {kNames[0], false, false},
        {kNames[1], false, true},
        {kNames[2], false, false}}},
      {"headphones monitor the cable",
       1,
       kIds[2],
       {{L"不监听", false, false},
        {kNames[0], false, false},
        {kNames[1], false, true},
        {kNames[2], true, false}}},
      {"a monitor that is not plugged in today checks nothing",
       0,
       L"{0.0.0.00000000}.{gone}",
       {{L"不监听", false, false},
        {kNames[0], false, true},
        {kNames[1], false, false},
        {kNames[2], false, false}}},
      {"nothing selected in the box refuses nothing",
       -1,
       kIds[0],
       {{L"不监听", false, false},
        {kNames[0], true, false},
        {kNames[1], false, false},
        {kNames[2], false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<form::MenuItem> items = soundpad::MonitorMenuItems(kNames, kIds, c.mainIndex, c.chosen);
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(items.size(), c.expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].text, c.expected[i].text) << i;
      EXPECT_EQ(items[i].checked, c.expected[i].checked) << i;
      EXPECT_EQ(items[i].disabled, c.expected[i].disabled) << i;
      // Device ids are offset by one because item 0 is the no-monitor entry: item 3 has
      // kFirstMonitorDeviceCommand + 2, which stands for kIds[2].
      EXPECT_EQ(items[i].id,
                i == 0 ? kNoMonitorCommand : kFirstMonitorDeviceCommand + static_cast<UINT>(i - 1));
    }
  }
}

TEST(MonitorMenu, NoDevicesLeavesOnlyNoMonitor) {
  const auto items = soundpad::MonitorMenuItems({}, {}, -1, L"");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, L"不监听");
}

TEST(MonitorMenu, CommandsNameTheirDeviceAndTheMainDeviceIsRefused) {
  // An empty string is a real answer here, meaning no monitor; a refused command gives a result
  // that tests false instead.
  EXPECT_EQ(soundpad::MonitorOfCommand(kNoMonitorCommand, kIds, 1), std::wstring{});
  EXPECT_EQ(soundpad::MonitorOfCommand(kFirstMonitorDeviceCommand, kIds, 1), kIds[0]);
  EXPECT_EQ(soundpad::MonitorOfCommand(kFirstMonitorDeviceCommand + 2, kIds, 1), kIds[2]);
  EXPECT_FALSE(soundpad::MonitorOfCommand(kFirstMonitorDeviceCommand + 1, kIds, 1));  // the main device
  EXPECT_FALSE(soundpad::MonitorOfCommand(kFirstMonitorDeviceCommand + 3, kIds, 1));  // past the list
  EXPECT_FALSE(soundpad::MonitorOfCommand(kNoMonitorCommand - 1, kIds, 1));           // another menu's
  // An empty id would otherwise be indistinguishable from the choice of no monitor.
  EXPECT_FALSE(soundpad::MonitorOfCommand(kFirstMonitorDeviceCommand, {L""}, -1));    // a device without id
}

TEST(MonitorMenu, TheMainDeviceIsNeverItsOwnMonitor) {
  EXPECT_EQ(soundpad::MonitorToUse(kIds[2], kIds[0]), kIds[2]);
  EXPECT_EQ(soundpad::MonitorToUse(kIds[0], kIds[0]), L"");
  EXPECT_EQ(soundpad::MonitorToUse(L"", kIds[0]), L"");
}

class MonitorKey : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test programs running at the same time off each other's file.
    path_ = std::wstring(temp) + L"lanxi-monitor-" + std::to_wstring(GetCurrentProcessId()) + L"-配置.ini";
    // The test that starts without a file relies on this delete.
    DeleteFileW(path_.c_str());
  }
  void TearDown() override { DeleteFileW(path_.c_str()); }
  const std::wstring& File() const { return path_; }
  void Write(const std::string& bytes) const {
    // Binary mode keeps each \r\n as written; text mode on Windows would turn it into \r\r\n.
    std::ofstream out(path_.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Bytes() const {
    std::ifstream in(path_.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::wstring path_;
};

TEST_F(MonitorKey, OlderFilesAndEmptyValuesMeanNoMonitor) {
  EXPECT_EQ(soundpad::ReadSavedMonitor(File()), L"");  // no file
  Write(platform::ToGbk(L"[设置]\r\n通道=2\r\n"));
  EXPECT_EQ(soundpad::ReadSavedMonitor(File()), L"");
  Write(platform::ToGbk(L"[设置]\r\n通道=2\r\n监听标识=\r\n"));
  EXPECT_EQ(soundpad::ReadSavedMonitor(File()), L"");
}

TEST_F(MonitorKey, IsStoredAsTheEndpointIdBesideTheDeviceNumber) {
  Write(platform::ToGbk(L"[设置]\r\n通道=2\r\n通道标识={0.0.0.00000000}.{b}\r\n"));
  ASSERT_TRUE(soundpad::SaveMonitor(File(), kIds[2]));
  EXPECT_EQ(soundpad::ReadSavedMonitor(File()), kIds[2]);
  const std::string bytes = Bytes();
  EXPECT_NE(bytes.find(platform::ToGbk(L"监听标识=") + platform::ToGbk(kIds[2])), std::string::npos) << bytes;
  // The key for the device id cannot satisfy this search, as its name goes on after 通道 before the
  // equals sign.
  EXPECT_NE(bytes.find(platform::ToGbk(L"通道=2")), std::string::npos) << bytes;
  // "不监听" empties the key.
  ASSERT_TRUE(soundpad::SaveMonitor(File(), L""));
  EXPECT_EQ(soundpad::ReadSavedMonitor(File()), L"");
}

TEST_F(MonitorKey, AChoiceThatCannotBeWrittenIsRefused) {
  Write(platform::ToGbk(L"[设置]\r\n监听标识={0.0.0.00000000}.{a}\r\n"));
  SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(soundpad::SaveMonitor(File(), kIds[2]));
  // Windows does not delete a read-only file, so TearDown needs the attribute cleared. The check
  // above is an EXPECT, so this line runs even when it fails.
  SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(soundpad::ReadSavedMonitor(File()), kIds[0]);
}

}  // namespace
