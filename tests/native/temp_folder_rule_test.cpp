// The clean-up empties the temporary folder only when it is a plain folder of its own: never a drive's
// root, the Windows folder, a profile, the program's folder or anything that holds one of them.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/temp_folder_rule.h"

namespace {

using shell::JudgeTempFolder;
using shell::TempFolderVerdict;
using V = TempFolderVerdict;

const shell::ProtectedFolders kFolders{L"C:\\Windows", L"C:\\Windows\\system32", L"C:\\Users\\张三",
                                       L"D:\\Tools\\澜汐音效台"};

TEST(TempFolderRule, EachFolderGetsItsVerdict) {
  struct Case {
    const wchar_t* temp;
    TempFolderVerdict verdict;
  };
  const Case cases[] = {
      // The usual temporary folders.
      {L"C:\\Users\\张三\\AppData\\Local\\Temp\\", V::kCleanable},
      {L"c:/users/张三/appdata/local/temp", V::kCleanable},
      {L"C:\\Windows\\Temp\\", V::kCleanable},
      {L"C:\\Users\\张三\\AppData\\Local\\Temp\\2\\", V::kCleanable},
      {L"D:\\Temp", V::kCleanable},
      {L"\\\\server\\share\\temp\\", V::kCleanable},
      {L"D:\\Tools\\其他", V::kCleanable},
      // Unset or empty.
      {L"", V::kUnset},
      {L"   ", V::kUnset},
      // Not a plain full path.
      {L"Temp", V::kNotFullPath},
      {L"\\Temp", V::kNotFullPath},
      {L"C:Temp", V::kNotFullPath},
      {L" C:\\Temp", V::kNotFullPath},
      {L"C:\\Temp\\..", V::kNotFullPath},
      {L"C:\\Temp\\..\\", V::kNotFullPath},
      {L"C:\\Temp\\.\\x", V::kNotFullPath},
      {L"C:\\\\Temp", V::kNotFullPath},
      {L"\\\\?\\C:\\Temp", V::kNotFullPath},
      {L"\\\\.\\C:", V::kNotFullPath},
      {L"\\\\\\share", V::kNotFullPath},
      // A drive's or a share's root.
      {L"C:\\", V::kDriveRoot},
      {L"C:", V::kDriveRoot},
      {L"t:/", V::kDriveRoot},
      {L"D:\\\\", V::kDriveRoot},
      {L"\\\\server\\share", V::kDriveRoot},
      {L"\\\\server\\share\\", V::kDriveRoot},
      // The Windows and system folders and what holds them.
      {L"C:\\Windows\\", V::kWindowsFolder},
      {L"c:\\WINDOWS", V::kWindowsFolder},
      {L"C:\\Windows\\System32", V::kWindowsFolder},
      // Profiles.
      {L"C:\\Users\\张三\\", V::kProfileFolder},
      {L"C:\\Users", V::kProfileFolder},
      {L"C:\\Users\\Public", V::kProfileFolder},
      {L"C:\\Users\\李四\\", V::kProfileFolder},
      // The program folder, what is in it and what holds it.
      {L"D:\\Tools\\澜汐音效台\\", V::kProgramFolder},
      {L"D:\\Tools", V::kProgramFolder},
      {L"D:\\Tools\\澜汐音效台\\data", V::kProgramFolder},
      {L"d:/tools/澜汐音效台/mp3/", V::kProgramFolder},
      {L"D:\\Tools\\澜汐音效台2", V::kCleanable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeTempFolder(c.temp, kFolders), c.verdict)
        << std::wstring(c.temp).size() << " chars, case " << (&c - cases);
  }
}

TEST(TempFolderRule, AFolderNotKnownIsLeftOutOfTheComparison) {
  const shell::ProtectedFolders none;
  EXPECT_EQ(JudgeTempFolder(L"C:\\Users\\张三\\AppData\\Local\\Temp", none), V::kCleanable);
  EXPECT_EQ(JudgeTempFolder(L"C:\\", none), V::kDriveRoot);
}

TEST(TempFolderRule, ComparablePathsOfOneFolderAreEqual) {
  EXPECT_EQ(shell::ComparablePath(L"C:/Users/Bob/"), shell::ComparablePath(L"c:\\users\\bob"));
  EXPECT_EQ(shell::ComparablePath(L"C:\\"), L"c:");
  EXPECT_NE(shell::ComparablePath(L"C:\\Users\\Bob"), shell::ComparablePath(L"C:\\Users\\Bobby"));
}

}  // namespace
