/*
 * Checks which slot names may become the file name "<name>.mp3" inside the sound folder, given the
 * name and the folder's length. The wide-character check is tried with good names, one table of
 * refusals by kind, and the length limit. The GBK check is then held to the same verdicts on byte
 * strings, where a trail byte can look like a separator.
 */
#include "app/soundpad/slot_name_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using soundpad::NameProblem;

// A sound folder of typical depth: "D:\澜汐音效台\mp3".
constexpr std::size_t kFolderLength = 13;

TEST(SlotNameCheck, AcceptsNamesThatStayOneFileInTheFolder) {
  // Several of these are near misses of refused names: "con2", "COM10" and "nul_" add to a device
  // name, and "x.con" has it after the dot, where it does not count. Dots without a separator
  // cannot leave the folder.
  const wchar_t* accepted[] = {
      L"掌声",       L"  leading blanks",
      L"a.b",        L"a..b",
      L"...x",       L"欢迎光临！",
      L"(笑声) [1]", L"100%",
      L"a+b=c",      L"it's",
      L"con2",       L"COM10",
      L"console",    L"nul_",
      L"LPT",        L"x.con",
      L"auxiliary",  L"#1 ~ & ^ , ; '",
  };
  for (const wchar_t* name : accepted) {
    EXPECT_EQ(soundpad::CheckSlotName(name, kFolderLength), NameProblem::kOk) << name;
  }
}

// The file name goes on with ".mp3", so the system strips nothing from the end of a name: dots and blanks
// there stay part of a valid file name inside the folder.
TEST(SlotNameCheck, AcceptsDotsAndBlanksAtTheEnd) {
  // Even "." and ".." are harmless here, since they become the files "..mp3" and "...mp3".
  for (const wchar_t* name : {L"欢迎...", L"掌声 ", L"end.", L"end. . ", L".", L"..", L" "}) {
    EXPECT_EQ(soundpad::CheckSlotName(name, kFolderLength), NameProblem::kOk) << name;
  }
}

TEST(SlotNameCheck, RefusesEachKindOfBadName) {
  // Where a name has two faults, the table fixes which is reported: "C:\Windows\x" is a path
  // separator case although its colon comes first. Device names are compared without regard to
  // case, on the part before the first dot with trailing blanks dropped, so "NUL .x" counts as
  // NUL. The name with an embedded zero needs its explicit length 5; built from the bare literal
  // it would end at "nul" and be refused as a device name instead.
  const std::pair<std::wstring, NameProblem> refused[] = {
      {L"", NameProblem::kEmpty},
      {L"..\\x", NameProblem::kPathSeparator},
      {L"a/b", NameProblem::kPathSeparator},
      {L"\\", NameProblem::kPathSeparator},
      {L"C:\\Windows\\x", NameProblem::kPathSeparator},
      {L"c:x", NameProblem::kForbiddenCharacter},
      {L"a*", NameProblem::kForbiddenCharacter},
      {L"why?", NameProblem::kForbiddenCharacter},
      {L"say \"hi\"", NameProblem::kForbiddenCharacter},
      {L"<b>", NameProblem::kForbiddenCharacter},
      {L"a|b", NameProblem::kForbiddenCharacter},
      {L"tab\there", NameProblem::kControlCharacter},
      {std::wstring(L"nul\0x", 5), NameProblem::kControlCharacter},
      {L"line\n", NameProblem::kControlCharacter},
      {L"CON", NameProblem::kReservedDeviceName},
      {L"con", NameProblem::kReservedDeviceName},
      {L"Prn", NameProblem::kReservedDeviceName},
      {L"aux.txt", NameProblem::kReservedDeviceName},
      {L"NUL .x", NameProblem::kReservedDeviceName},
      {L"com1", NameProblem::kReservedDeviceName},
      {L"COM9", NameProblem::kReservedDeviceName},
      {L"lpt5.mp3", NameProblem::kReservedDeviceName},
      {L"COM\u00B9", NameProblem::kReservedDeviceName},
      {L"CON...", NameProblem::kReservedDeviceName},
      {L"nul ", NameProblem::kReservedDeviceName},
      {L"..\\", NameProblem::kPathSeparator},
      {L"\U0001F600", NameProblem::kNotGbk},
  };
  for (const auto& [name, problem] : refused) {
    EXPECT_EQ(soundpad::CheckSlotName(name, kFolderLength), problem) << name;
    // A refusal has to come with a text to show the user.
    EXPECT_FALSE(soundpad::NameProblemMessage(problem).empty());
  }
}

TEST(SlotNameCheck, LengthLimitCountsFolderSeparatorAndExtension) {
  // folder + "\" + name + ".mp3" may be 259 units long.
  const std::size_t longest = soundpad::kMaxPathLength - kFolderLength - 1 - 4;
  // With the 13-unit folder, longest is 259 - 13 - 1 - 4 = 241, so 241 units pass and 242 do not.
  EXPECT_EQ(soundpad::CheckSlotName(std::wstring(longest, L'\u58F0'), kFolderLength), NameProblem::kOk);
  EXPECT_EQ(soundpad::CheckSlotName(std::wstring(longest + 1, L'a'), kFolderLength), NameProblem::kTooLong);
  // The folder alone is over the limit here. Subtracting it from the limit in unsigned arithmetic
  // would wrap to a huge allowance and let the name through.
  EXPECT_EQ(soundpad::CheckSlotName(L"a", 300), NameProblem::kTooLong);
  EXPECT_EQ(soundpad::CheckSlotName(std::wstring(100000, L'a'), kFolderLength), NameProblem::kTooLong);
}

TEST(SlotNameCheck, GbkNamesAreSteppedByCharacter) {
  // The bytes must be read as whole characters: a plain byte search would find '\' or '|' inside a
  // valid two-byte character and refuse it. A real '\' after a complete character is still a
  // separator.
  const std::pair<std::string, NameProblem> cases[] = {
      {"\xD5\xC6\xC9\xF9", NameProblem::kOk},  // 掌声
      {"\x95\x5C", NameProblem::kOk},          // one character whose second byte is '\'
      {"\x81\x7C", NameProblem::kOk},          // one character whose second byte is '|'
      {"\xD5\xC6\\x", NameProblem::kPathSeparator},
      {"", NameProblem::kEmpty},
      {"con.\xD5\xC6", NameProblem::kReservedDeviceName},
      {"a\xD5", NameProblem::kNotGbk},     // lead byte cut off
      {"\xD5\x20", NameProblem::kNotGbk},  // no valid trail byte
      {"\xFF", NameProblem::kNotGbk},
      {"a ", NameProblem::kOk},
      {"\xD5\xC6\xC9\xF9...", NameProblem::kOk},  // 掌声...
  };
  for (const auto& [name, problem] : cases) {
    EXPECT_EQ(soundpad::CheckSlotNameGbk(name, kFolderLength), problem) << name;
  }
  const std::size_t longest = soundpad::kMaxPathLength - kFolderLength - 1 - 4;
  std::string wide;
  for (std::size_t i = 0; i < longest; ++i) wide += "\xC9\xF9";
  // The limit counts characters, not bytes: 241 two-byte characters are 482 bytes and pass, while
  // one more single-byte letter makes 242 and fails.
  EXPECT_EQ(soundpad::CheckSlotNameGbk(wide, kFolderLength), NameProblem::kOk);
  EXPECT_EQ(soundpad::CheckSlotNameGbk(wide + "a", kFolderLength), NameProblem::kTooLong);
}

}  // namespace
