#include "app/soundpad/slot_paths.h"
#include "app/soundpad/single_instance.h"

#include <gtest/gtest.h>

namespace {

struct NormaliseCase {
  const char* stored;
  const char* expected;
};

TEST(SlotPaths, NormaliseKeepsOnlyTheFileName) {
  const std::string dir = "D:\\\xD2\xF4\xD0\xA7";  // D:\音效
  const NormaliseCase cases[] = {
      {"", "D:\\\xD2\xF4\xD0\xA7\\mp3\\"},                                   // missing key
      {"bell.mp3", "D:\\\xD2\xF4\xD0\xA7\\mp3\\bell.mp3"},                    // bare name
      {"C:\\old\\mp3\\", "D:\\\xD2\xF4\xD0\xA7\\mp3\\"},                     // trailing backslash
      {"C:\\old place\\mp3\\a b.mp3", "D:\\\xD2\xF4\xD0\xA7\\mp3\\a b.mp3"},  // folder moved
      {"E:\\x\\\xC7\xE0\xBB\xA8.mp3", "D:\\\xD2\xF4\xD0\xA7\\mp3\\\xC7\xE0\xBB\xA8.mp3"},
      // 0x955C is one character whose second byte is '\': it belongs to the file name.
      {"E:\\x\\\x95\x5C.mp3", "D:\\\xD2\xF4\xD0\xA7\\mp3\\\x95\x5C.mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(soundpad::NormaliseSlotPath(c.stored, dir), c.expected) << c.stored;
  }
}

TEST(SlotPaths, NormalisingTwiceChangesNothing) {
  std::string once = soundpad::NormaliseSlotPath("C:\\a\\b.mp3", "D:\\p");
  EXPECT_EQ(soundpad::NormaliseSlotPath(once, "D:\\p"), once);
}

TEST(SlotPaths, NamedPath) {
  EXPECT_EQ(soundpad::NamedSlotPath("D:\\p", "\xC7\xE0"), "D:\\p\\mp3\\\xC7\xE0.mp3");
}

TEST(SingleInstance, OneNamePerExecutableFileName) {
  const std::wstring me = L"\u6f9c\u6c50\u97f3\u6548\u53f0.exe";
  const std::wstring name = soundpad::SingleInstanceName(me);
  // Within the session, and only the prefix's backslash: the system refuses a name with another one.
  EXPECT_EQ(name.rfind(L"Local\\", 0), 0u) << "kept to the user's session";
  EXPECT_EQ(name.find(L'\\', 6), std::wstring::npos);
  EXPECT_NE(name.find(me), std::wstring::npos);
  // Copies of the same file name meet wherever their folders are; another name, or the same in other
  // letter case, does not.
  EXPECT_EQ(soundpad::SingleInstanceName(me), name);
  EXPECT_NE(soundpad::SingleInstanceName(L"copy.exe"), name);
  EXPECT_NE(soundpad::SingleInstanceName(L"\u6f9c\u6c50\u97f3\u6548\u53f0.EXE"), name);
  EXPECT_EQ(soundpad::SingleInstanceName(L"a\\b.exe").find(L'\\', 6), std::wstring::npos);
}

}  // namespace
