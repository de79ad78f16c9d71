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
      {"", "D:\\\xD2\xF4\xD0\xA7\\mp3\\"},                                    // missing key
      {"bell.mp3", "D:\\\xD2\xF4\xD0\xA7\\mp3\\bell.mp3"},                    // bare name
      {"C:\\old\\mp3\\", "D:\\\xD2\xF4\xD0\xA7\\mp3\\"},                      // trailing backslash
      {"C:\\old place\\mp3\\a b.mp3", "D:\\\xD2\xF4\xD0\xA7\\mp3\\a b.mp3"},  // folder moved
      {"E:\\x\\\xC7\xE0\xBB\xA8.mp3", "D:\\\xD2\xF4\xD0\xA7\\mp3\\\xC7\xE0\xBB\xA8.mp3"},
      // 0x955C is one character whose second byte is '\': it belongs to the file name.
      {"E:\\x\\\x95\x5C.mp3", "D:\\\xD2\xF4\xD0\xA7\\mp3\\\x95\x5C.mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(soundpad::NormaliseSlotPath(c.stored, dir), c.expected) << c.stored;
  }
}

// The file name is what follows the last "\", "/" or ":" of the stored value; a name the system would not
// take as a file inside the sound folder is no name.
TEST(SlotPaths, TheFileNameFollowsTheLastSeparator) {
  const struct {
    const char* stored;
    const char* name;
  } cases[] = {
      {"../../x.wav", "x.wav"},
      {"C:\\p\\mp3/../../x.wav", "x.wav"},
      {"C:x.wav", "x.wav"},           // relative to a drive's current folder
      {"bell.mp3:stream", "stream"},  // an alternate data stream
      {"a/b\\c:d", "d"},
      {"\\\\server\\share\\x.mp3", "x.mp3"},
      {"x.mp3/", ""},
      {"C:", ""},
      {"..", ""},  // the parent of the sound folder
      {"C:\\p\\mp3\\..", ""},
      {"...", ""},
      {". .", ""},
      {"CON", ""},  // devices, in every folder
      {"nul.mp3", ""},
      {"Com1 .wav", ""},
      {"lpt9", ""},
      {"CONSOLE.mp3", "CONSOLE.mp3"},
      {"COM10.mp3", "COM10.mp3"},
      {"..mp3", "..mp3"},  // the naming window's file for the name "."
      {"a..", "a.."},
      // "\x81" has no valid second byte before '/', so the '/' is a character of its own, as the system's
      // conversion of the path reads it.
      {"\x81/../x.mp3", "x.mp3"},
      {"E:\\x\\\x95/.mp3", ".mp3"},
      {"E:\\x\\\x95\x5C.mp3", "\x95\x5C.mp3"},  // 0x955C is one character
      {"E:\\x\\\x81\x3A.mp3", ".mp3"},          // 0x3A (':') is no second byte
  };
  for (const auto& c : cases) EXPECT_EQ(soundpad::SlotSoundFileName(c.stored), c.name) << c.stored;
  EXPECT_EQ(soundpad::NormaliseSlotPath("../../x.wav", "D:\\p"), "D:\\p\\mp3\\x.wav");
  EXPECT_EQ(soundpad::NormaliseSlotPath("C:\\p\\mp3\\..", "D:\\p"), "D:\\p\\mp3\\");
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
