// What the skin holds in memory, under Wine: the decoded pictures kept for going back to a skin are bounded
// by their bytes, not their number; stretching a tall picture over a large window takes no temporary copy of
// it; and an allocation that fails anywhere in taking or drawing a picture leaves the plain background, never
// an exception out of the skin.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "allocation_watch.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewTopLevel;
using testing::SolidPicture;
using testing_memory::AllocationWatch;

class SkinMemoryTest : public testing::SkinnedWindowTest {};

// A JPEG's plain colour comes back within a step or two of each channel.
bool Near(Colour a, Colour b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    if (x - y > 3 || y - x > 3) return false;
  }
  return true;
}

TEST_F(SkinMemoryTest, KeptPicturesAreBoundedByTheirBytesNotTheirNumber) {
  // Ten small pictures fit together, however many they are.
  std::vector<gdiplus::Bytes> small;
  for (int i = 0; i < 10; ++i) small.push_back(SolidPicture(40, 30, static_cast<Colour>(0x101010 * (i + 1))));
  for (const gdiplus::Bytes& picture : small) ASSERT_TRUE(Skin().SetSkin({.bytes = picture, .mode = 3}));
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(Skin().HasDecoded(small[static_cast<size_t>(i)])) << "picture " << i;
  // Twelve of 4.8 MB decoded each do not: the oldest go, the newest and the one on show stay.
  std::vector<gdiplus::Bytes> large;
  for (int i = 0; i < 12; ++i) {
    large.push_back(SolidPicture(1200, 1000, static_cast<Colour>(0x0F0F0F * (i + 1)), testing::kJpegFormat));
    ASSERT_TRUE(Skin().SetSkin({.bytes = large.back(), .mode = 3}));
    EXPECT_LE(Skin().DecodedBytes(), SkinObject::kDecodedSkinBytes) << "after picture " << i;
  }
  EXPECT_TRUE(Skin().HasDecoded(large.back()));
  EXPECT_TRUE(Skin().HasDecoded(large[10]));
  EXPECT_FALSE(Skin().HasDecoded(large.front()));
  EXPECT_FALSE(Skin().HasDecoded(small.front()));
}

TEST_F(SkinMemoryTest, APictureLargerThanTheBoundStaysWhileItIsShown) {
  const gdiplus::Bytes huge = SolidPicture(4000, 3200, 0x336699, testing::kJpegFormat);  // 51 MB decoded
  ASSERT_TRUE(Skin().SetSkin({.bytes = huge, .mode = 3}));
  EXPECT_TRUE(Skin().HasDecoded(huge));
  ASSERT_NE(Skin().SkinPicture(), nullptr);
  EXPECT_EQ(Skin().SkinPicture()->GetWidth(), 4000u);
  // Once another is shown, it is the first to go.
  ASSERT_TRUE(Skin().SetSkin({.bytes = SolidPicture(40, 30, 0x202020), .mode = 3}));
  EXPECT_FALSE(Skin().HasDecoded(huge));
  EXPECT_LE(Skin().DecodedBytes(), SkinObject::kDecodedSkinBytes);
}

TEST_F(SkinMemoryTest, ATallPictureStretchedOverALargeWindowTakesNoCopyOfItsHeight) {
  HWND hwnd = Keep(NewTopLevel(1280, 800));
  Skin().AttachWindow(hwnd);
  const int number = Skin().NumberOf(hwnd);
  ASSERT_TRUE(
      Skin().SetSkin({.bytes = SolidPicture(1000, 16000, 0x2080C0, testing::kJpegFormat), .mode = 3}));
  Skin().RenderWindow(number, nullptr, false);  // reads the picture's pixels once, for every size after
  SetWindowPos(hwnd, nullptr, 0, 0, 1270, 790, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  std::size_t largest = 0;
  {
    AllocationWatch watch;
    Skin().RenderWindow(number, nullptr, false);
    largest = watch.Largest();
  }
  // A row of the scaled picture at the window's width was once kept for every one of the picture's rows.
  EXPECT_LT(largest, 1u << 20);
  SkinnedWindow* w = Skin().Window(number);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Near(testing::PixelOf(w->mem, 635, 400), 0x2080C0));
}

// Each case fails every allocation from a size on, so that a different step runs out: reading the file,
// keeping the PNG of a picture given by path, reading the pixels to stretch it.
TEST_F(SkinMemoryTest, AnAllocationThatFailsLeavesThePlainBackground) {
  const gdiplus::Bytes noise = testing::NoisePicture(1000, 700, testing::kJpegFormat);
  ASSERT_FALSE(noise.empty());
  const std::wstring path = testing::TempPath(L"lanxi-noise-skin.jpg");
  testing::WriteFileBytes(path, noise);
  ASSERT_TRUE(Skin().SetSkin({.path = path, .mode = 3}));
  ASSERT_GT(Skin().State().skinImage.size(), noise.size() + 1) << "the PNG is larger than the file";
  const Colour plain = static_cast<Colour>(GetSysColor(COLOR_BTNFACE));
  struct Case {
    const char* what;
    std::size_t failFrom;
  };
  char variant = 0;
  for (const Case& c : {Case{"reading the file", 64u * 1024u}, Case{"keeping the PNG", noise.size() + 2}}) {
    SCOPED_TRACE(c.what);
    // A file the skin has not decoded before: a byte after the JPEG's end changes nothing of its picture.
    gdiplus::Bytes another = noise;
    another.push_back(static_cast<std::uint8_t>(++variant));
    testing::WriteFileBytes(path, another);
    Skin().SetDefaults();
    bool shown = true;
    {
      AllocationWatch watch(c.failFrom);
      EXPECT_NO_THROW(shown = Skin().SetSkin({.path = path, .accent = 0xFF8800, .mode = 3}));
      EXPECT_GT(watch.Failed(), 0);
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(Skin().SkinPicture(), nullptr);
    EXPECT_TRUE(Skin().State().skinImage.empty());
    EXPECT_EQ(Skin().State().backgroundColor, plain);
    EXPECT_EQ(Skin().State().accentColor, 0xFF8800u);
    // With room again, the same picture is had.
    EXPECT_TRUE(Skin().SetSkin({.path = path, .mode = 3}));
    EXPECT_NE(Skin().SkinPicture(), nullptr);
  }
  // No room to read the pixels for stretching: GDI+ draws the picture itself.
  HWND hwnd = Keep(NewTopLevel(400, 300));
  Skin().AttachWindow(hwnd);
  ASSERT_TRUE(Skin().SetSkin({.bytes = SolidPicture(800, 600, 0x40A020, testing::kJpegFormat), .mode = 3}));
  {
    AllocationWatch watch(64u * 1024u);
    EXPECT_NO_THROW(Skin().RenderWindow(Skin().NumberOf(hwnd), nullptr, false));
    EXPECT_GT(watch.Failed(), 0);
  }
  SkinnedWindow* w = Skin().Find(hwnd);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Near(testing::PixelOf(w->mem, 200, 150), 0x40A020));
  DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace skin
