/*
 * Covers how a stored sound path is rebuilt under the program's current folder, and how a second
 * running copy is recognised from a list of process names. Rebuilding keeps what follows the last
 * real backslash and puts the folder and "\mp3\" before it, so stored paths survive a move of the
 * program.
 */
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
  // A value with no file name, empty or ending in a backslash, becomes the bare mp3 folder.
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
  // A path that was already rebuilt must not gain a second "mp3" level: D:\p\mp3\b.mp3 is cut back
  // to b.mp3 and gets the same folder again.
  std::string once = soundpad::NormaliseSlotPath("C:\\a\\b.mp3", "D:\\p");
  EXPECT_EQ(soundpad::NormaliseSlotPath(once, "D:\\p"), once);
}

TEST(SlotPaths, NamedPath) {
  EXPECT_EQ(soundpad::NamedSlotPath("D:\\p", "\xC7\xE0"), "D:\\p\\mp3\\\xC7\xE0.mp3");
}

TEST(SingleInstance, CountsOwnNameAfterTheFirstEntry) {
  const std::wstring me = L"\u6f9c\u6c50\u97f3\u6548\u53f0.exe";
  // The running program finds itself in the list, so another copy means at least two matches after
  // the first entry; {me, me} leaves one and gives false.
  struct Case {
    std::vector<std::wstring> list;
    bool another;
  } cases[] = {
      {{}, false},
      {{L"[System Process]", me}, false},
      {{L"[System Process]", me, L"explorer.exe", me}, true},
      {{me, me}, false},  // the first entry is skipped
      {{L"x", me, L"\u6f9c\u6c50\u97f3\u6548\u53f0.EXE"}, false},  // case-sensitive
      {{L"x", me, L"copy.exe"}, false},  // a renamed copy is not detected
  };
  for (const auto& c : cases) EXPECT_EQ(soundpad::AnotherCopyRuns(c.list, me), c.another);
}

}  // namespace
