// The skin choice under Wine, in the data folder beside the test program: the start-up restore for values
// that name no style and for a custom picture that is gone, and the custom picture's copy, also when the
// copy cannot be made; the folder "zdpf" made when it is missing; a picture larger than the screens kept
// scaled to fit them, and one kept so by an earlier version made to fit at the next start; a file that is not
// a picture, or one there is no memory for, refused without changing anything.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "allocation_watch.h"
#include "app/shell/skin_choice.h"
#include "app/base/program_folder.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace shell {
namespace {

const std::wstring& DataDir() {
  static const std::wstring dir = base::ProgramPath(L"\\data");
  return dir;
}
std::wstring StyleFile() { return DataDir() + L"\\pf.ini"; }
std::wstring CustomFolder() { return DataDir() + L"\\zdpf"; }
std::wstring CustomCopy() { return CustomFolder() + L"\\皮肤.jpg"; }

void WriteStyle(const std::wstring& value) {
  platform::IniWrite(StyleFile(), platform::ToGbk(L"配置"), "1", platform::ToGbk(value));
}
std::wstring StoredStyle() {
  return platform::FromGbk(platform::IniRead(StyleFile(), platform::ToGbk(L"配置"), "1"));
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
    DeleteFileW(CustomFolder().c_str());  // a file in the folder's place
    RemoveDirectoryW(CustomFolder().c_str());
    DeleteFileW(StyleFile().c_str());
    RemoveDirectoryW(DataDir().c_str());
  }
};

TEST_F(SkinChoiceTest, ValuesThatNameNoStyleAndAMissingPictureLeaveTheBuiltInLook) {
  for (const wchar_t* value : {L"", L"默认风格", L"自定皮肤", L"自定义"}) {
    if (*value) WriteStyle(value);
    skin::Skin().SetDefaults();
    // "自定义" points at a picture that is not there: the host is to be told.
    EXPECT_EQ(ApplySavedSkin(), std::wstring(value) != L"自定义") << platform::ToGbk(value);
    EXPECT_TRUE(skin::Skin().State().skinImage.empty()) << platform::ToGbk(value);
  }
}

TEST_F(SkinChoiceTest, OwnPictureIsCopiedUnchangedAndRestoredAtTheNextStart) {
  CreateDirectoryW(CustomFolder().c_str(), nullptr);
  const std::wstring mine = skin::testing::TempPath(L"lanxi-own-skin.png");
  const skin::gdiplus::Bytes bytes = skin::testing::SolidPicture(40, 30, 0x336699);
  skin::testing::WriteFileBytes(mine, bytes);
  WriteStyle(L"紫色风格");
  EXPECT_EQ(ChooseCustomPicture(mine), CustomPictureOutcome::kKept);
  EXPECT_EQ(skin::gdiplus::ReadFileBytes(CustomCopy()), bytes) << "a byte-for-byte copy";
  EXPECT_EQ(StoredStyle(), L"自定义");
  DeleteFileW(mine.c_str());  // only the copy keeps it
  skin::Skin().SetDefaults();
  EXPECT_TRUE(ApplySavedSkin());
  EXPECT_FALSE(skin::Skin().State().skinImage.empty());
  EXPECT_EQ(skin::Skin().State().accentColor, 0xFF8800u);
  EXPECT_EQ(skin::Skin().State().skinImageMode, 3);
}

TEST_F(SkinChoiceTest, OwnPictureWhoseCopyFailsShowsButKeepsTheStoredStyle) {
  // A file where the folder "zdpf" would be: neither the folder nor the copy can be made.
  skin::testing::WriteFileBytes(CustomFolder(), {'x'});
  const std::wstring mine = skin::testing::TempPath(L"lanxi-own-skin.png");
  skin::testing::WriteFileBytes(mine, skin::testing::SolidPicture(40, 30, 0x336699));
  WriteStyle(L"紫色风格");
  EXPECT_EQ(ChooseCustomPicture(mine), CustomPictureOutcome::kShownOnly);
  EXPECT_FALSE(skin::Skin().State().skinImage.empty()) << "the picture shows for this run";
  EXPECT_EQ(skin::Skin().State().accentColor, 0xFF8800u);
  EXPECT_EQ(StoredStyle(), L"紫色风格") << "the stored style stays";
  EXPECT_EQ(GetFileAttributesW(CustomCopy().c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(mine.c_str());
}

TEST_F(SkinChoiceTest, AMissingPictureFolderIsMade) {
  const std::wstring mine = skin::testing::TempPath(L"lanxi-own-skin.png");
  const skin::gdiplus::Bytes bytes = skin::testing::SolidPicture(40, 30, 0x336699);
  skin::testing::WriteFileBytes(mine, bytes);
  ASSERT_EQ(GetFileAttributesW(CustomFolder().c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ChooseCustomPicture(mine), CustomPictureOutcome::kKept);
  EXPECT_EQ(skin::gdiplus::ReadFileBytes(CustomCopy()), bytes);
  EXPECT_EQ(StoredStyle(), L"自定义");
  DeleteFileW(mine.c_str());
}

// The size the program's pictures are made to fit: the screen here has one monitor.
SIZE Screen() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

struct Decoded {
  int width = 0, height = 0;
  bool jpeg = false, png = false;
  Gdiplus::Color centre, corner;
};
Decoded DecodeCopy() {
  Decoded d;
  const skin::gdiplus::Bytes bytes = skin::gdiplus::ReadFileBytes(CustomCopy());
  d.jpeg = bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8;
  d.png = bytes.size() > 3 && bytes[0] == 0x89 && bytes[1] == 'P';
  std::unique_ptr<Gdiplus::Bitmap> picture = skin::gdiplus::DecodePicture(bytes);
  if (!picture) return d;
  d.width = static_cast<int>(picture->GetWidth());
  d.height = static_cast<int>(picture->GetHeight());
  picture->GetPixel(d.width / 2, d.height / 2, &d.centre);
  picture->GetPixel(0, 0, &d.corner);
  return d;
}

TEST_F(SkinChoiceTest, APictureLargerThanTheScreensIsKeptScaledToFitThem) {
  CreateDirectoryW(CustomFolder().c_str(), nullptr);
  const SIZE screen = Screen();
  ASSERT_GT(screen.cx, 0);
  const std::wstring mine = skin::testing::TempPath(L"lanxi-large-skin.jpg");
  // Three screens wide and one high: it fits the screen's width, keeping its aspect.
  skin::testing::WriteFileBytes(
      mine, skin::testing::SolidPicture(3 * screen.cx, screen.cy, 0x3060C0, skin::testing::kJpegFormat));
  EXPECT_EQ(ChooseCustomPicture(mine), CustomPictureOutcome::kKept);
  const Decoded copy = DecodeCopy();
  EXPECT_TRUE(copy.jpeg);
  EXPECT_EQ(copy.width, screen.cx);
  EXPECT_NEAR(copy.height, screen.cy / 3, 1);
  EXPECT_NEAR(copy.centre.GetB(), 0x30, 3);
  EXPECT_NEAR(copy.centre.GetG(), 0x60, 3);
  EXPECT_NEAR(copy.centre.GetR(), 0xC0, 3);
  ASSERT_NE(skin::Skin().SkinPicture(), nullptr);
  EXPECT_EQ(static_cast<int>(skin::Skin().SkinPicture()->GetWidth()), screen.cx)
      << "what is shown is the copy";
  // A picture with transparency is kept as a PNG, transparency and all.
  const std::wstring clear = skin::testing::TempPath(L"lanxi-large-skin.png");
  {
    Gdiplus::Bitmap half(2 * screen.cx, 2 * screen.cy, PixelFormat32bppARGB);
    Gdiplus::Graphics(&half).Clear(Gdiplus::Color(128, 0x20, 0x80, 0x40));
    skin::testing::WriteFileBytes(clear, skin::gdiplus::EncodePng(half));
  }
  EXPECT_EQ(ChooseCustomPicture(clear), CustomPictureOutcome::kKept);
  const Decoded png = DecodeCopy();
  EXPECT_TRUE(png.png);
  EXPECT_EQ(png.width, screen.cx);
  EXPECT_EQ(png.height, screen.cy);
  EXPECT_NEAR(png.corner.GetA(), 128, 2);
  DeleteFileW(mine.c_str());
  DeleteFileW(clear.c_str());
}

TEST_F(SkinChoiceTest, ACopyKeptWholeByAnEarlierVersionIsMadeToFitAtTheNextStart) {
  CreateDirectoryW(CustomFolder().c_str(), nullptr);
  const SIZE screen = Screen();
  skin::testing::WriteFileBytes(
      CustomCopy(),
      skin::testing::SolidPicture(2 * screen.cx, 2 * screen.cy, 0x3060C0, skin::testing::kJpegFormat));
  WriteStyle(L"自定义");
  EXPECT_TRUE(ApplySavedSkin());
  const Decoded copy = DecodeCopy();
  EXPECT_EQ(copy.width, screen.cx);
  EXPECT_EQ(copy.height, screen.cy);
  ASSERT_NE(skin::Skin().SkinPicture(), nullptr);
  EXPECT_EQ(static_cast<int>(skin::Skin().SkinPicture()->GetWidth()), screen.cx);
}

TEST_F(SkinChoiceTest, APictureThatCannotBeHadChangesNothing) {
  CreateDirectoryW(CustomFolder().c_str(), nullptr);
  const skin::gdiplus::Bytes purple = skin::testing::SolidPicture(40, 30, 0x800080);
  ASSERT_TRUE(skin::Skin().SetSkin({.bytes = purple, .accent = 0xFF8800, .mode = 3}));
  WriteStyle(L"紫色风格");
  const std::wstring notPicture = skin::testing::TempPath(L"lanxi-not-a-picture.jpg");
  skin::testing::WriteFileBytes(notPicture, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  const SIZE screen = Screen();
  const std::wstring large = skin::testing::TempPath(L"lanxi-large-skin.jpg");
  skin::testing::WriteFileBytes(
      large, skin::testing::NoisePicture(2 * screen.cx, 2 * screen.cy, skin::testing::kJpegFormat));
  struct Case {
    const char* what;
    const std::wstring* path;
    std::size_t failFrom;  // allocations from this size on fail
  };
  for (const Case& c : {Case{"not a picture", &notPicture, static_cast<std::size_t>(-1)},
                        Case{"no memory to read it", &large, 256u * 1024u}}) {
    SCOPED_TRACE(c.what);
    CustomPictureOutcome outcome = CustomPictureOutcome::kKept;
    {
      testing_memory::AllocationWatch watch(c.failFrom);
      EXPECT_NO_THROW(outcome = ChooseCustomPicture(*c.path));
    }
    EXPECT_EQ(outcome, CustomPictureOutcome::kNotAPicture);
    EXPECT_EQ(skin::Skin().State().skinImage, purple) << "the look stays";
    EXPECT_EQ(StoredStyle(), L"紫色风格");
    EXPECT_EQ(GetFileAttributesW(CustomCopy().c_str()), INVALID_FILE_ATTRIBUTES);
  }
  // A saved copy that is not a picture: the plain background, and the host is to be told.
  skin::testing::WriteFileBytes(CustomCopy(), {'n', 'o', 't'});
  WriteStyle(L"自定义");
  EXPECT_FALSE(ApplySavedSkin());
  EXPECT_EQ(skin::Skin().SkinPicture(), nullptr);
  DeleteFileW(notPicture.c_str());
  DeleteFileW(large.c_str());
}

}  // namespace
}  // namespace shell
