// The skin choice under Wine, in the data folder beside the test program: the start-up restore for values
// that name no style and for a custom picture that is gone, and the custom picture's copy, also when the
// copy cannot be made.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/shell/skin_choice.h"
#include "app/soundpad/program_folder.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace shell {
namespace {

const std::wstring& DataDir() {
  static const std::wstring dir = soundpad::ProgramPath(L"\\data");
  return dir;
}
std::wstring StyleFile() { return DataDir() + L"\\pf.ini"; }
std::wstring CustomFolder() { return DataDir() + L"\\zdpf"; }
std::wstring CustomCopy() { return CustomFolder() + L"\\皮肤.jpg"; }

void WriteStyle(const std::wstring& value) {
  platform::IniWrite(platform::ToGbk(StyleFile()), platform::ToGbk(L"配置"), "1", platform::ToGbk(value));
}
std::wstring StoredStyle() {
  return platform::FromGbk(platform::IniRead(platform::ToGbk(StyleFile()), platform::ToGbk(L"配置"), "1"));
}

class SkinChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    CreateDirectoryW(DataDir().c_str(), nullptr);
    skin::Skin().SetDefaults();
  }
  void TearDown() override {
    Clean();
    skin::Skin().SetDefaults();
  }
  static void Clean() {
    DeleteFileW(CustomCopy().c_str());
    RemoveDirectoryW(CustomFolder().c_str());
    DeleteFileW(StyleFile().c_str());
    RemoveDirectoryW(DataDir().c_str());
  }
};

TEST_F(SkinChoiceTest, ValuesThatNameNoStyleAndAMissingPictureLeaveTheBuiltInLook) {
  for (const wchar_t* value : {L"", L"默认风格", L"自定皮肤", L"自定义"}) {
    if (*value) WriteStyle(value);
    skin::Skin().SetDefaults();
    ApplySavedSkin();  // "自定义" points at a picture that is not there
    EXPECT_TRUE(skin::Skin().State().skinImage.empty()) << platform::ToGbk(value);
  }
}

TEST_F(SkinChoiceTest, OwnPictureIsCopiedUnchangedAndRestoredAtTheNextStart) {
  CreateDirectoryW(CustomFolder().c_str(), nullptr);
  const std::wstring mine = skin::testing::TempPath(L"lanxi-own-skin.png");
  const skin::gdiplus::Bytes bytes = skin::testing::SolidPicture(40, 30, 0x336699);
  skin::testing::WriteFileBytes(mine, bytes);
  WriteStyle(L"紫色风格");
  EXPECT_TRUE(ChooseCustomPicture(mine));
  EXPECT_EQ(skin::gdiplus::ReadFileBytes(CustomCopy()), bytes) << "a byte-for-byte copy";
  EXPECT_EQ(StoredStyle(), L"自定义");
  DeleteFileW(mine.c_str());  // only the copy keeps it
  skin::Skin().SetDefaults();
  ApplySavedSkin();
  EXPECT_FALSE(skin::Skin().State().skinImage.empty());
  EXPECT_EQ(skin::Skin().State().accentColor, 0xFF8800u);
  EXPECT_EQ(skin::Skin().State().skinImageMode, 3);
}

TEST_F(SkinChoiceTest, OwnPictureWhoseCopyFailsShowsButKeepsTheStoredStyle) {
  // No "zdpf" folder: the copy cannot be made.
  const std::wstring mine = skin::testing::TempPath(L"lanxi-own-skin.png");
  skin::testing::WriteFileBytes(mine, skin::testing::SolidPicture(40, 30, 0x336699));
  WriteStyle(L"紫色风格");
  EXPECT_FALSE(ChooseCustomPicture(mine));
  EXPECT_FALSE(skin::Skin().State().skinImage.empty()) << "the picture shows for this run";
  EXPECT_EQ(skin::Skin().State().accentColor, 0xFF8800u);
  EXPECT_EQ(StoredStyle(), L"紫色风格") << "the stored style stays";
  EXPECT_EQ(GetFileAttributesW(CustomCopy().c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(mine.c_str());
}

}  // namespace
}  // namespace shell
