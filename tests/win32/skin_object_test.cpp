// The skin object under Wine: SetSkin's rules, the picture helpers, and pictures that are not pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "skin/skin_object.h"
#include "skin/skin_pictures.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::SolidPicture;
using testing::TwoHalvesPicture;

class SkinObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { Skin().SetDefaults(); }
  void TearDown() override { Skin().SetDefaults(); }
  SkinState& State() { return Skin().State(); }
};

bool IsPng(const gdiplus::Bytes& bytes) {
  return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

TEST_F(SkinObjectTest, PictureBytesInModeThreeAreKeptAsTheyAre) {
  gdiplus::Bytes picture = SolidPicture(40, 30, 0x336699, testing::kJpegFormat);
  ASSERT_FALSE(picture.empty());
  for (int i = 0; i < 2; ++i) {
    Skin().SetSkin({.bytes = picture, .accent = 0xFF8800, .mode = 3});
    EXPECT_EQ(State().skinImage, picture);
  }
  EXPECT_EQ(State().skinImageMode, 3);
  EXPECT_EQ(State().accentColor, 0xFF8800u);
  EXPECT_NE(Skin().SkinPicture(), nullptr);
}

// A picture decoded once is kept for going back to it; pictures of one size and format must never be
// taken for each other, by bytes or by file.
TEST_F(SkinObjectTest, GoingBackToAPictureGivesWhatItGaveFirst) {
  const gdiplus::Bytes blue = SolidPicture(40, 30, 0x804020), red = SolidPicture(40, 30, 0x2040C0);
  const std::wstring path = testing::TempPath(L"lanxi-skin-again.png");
  for (int round = 0; round < 3; ++round) {
    for (const gdiplus::Bytes* picture : {&blue, &red}) {
      Skin().SetSkin({.bytes = *picture, .mode = 3});
      EXPECT_EQ(State().backgroundColor, *picture == blue ? 0x804020u : 0x2040C0u) << "round " << round;
      EXPECT_EQ(State().skinImage, *picture);
      Gdiplus::Color at;
      ASSERT_NE(Skin().SkinPicture(), nullptr);
      Skin().SkinPicture()->GetPixel(20, 15, &at);
      EXPECT_EQ(at.GetR(), *picture == blue ? 0x20 : 0xC0);
      testing::WriteFileBytes(path, *picture);
      Skin().SetSkin({.path = path, .mode = 3});
      EXPECT_EQ(State().backgroundColor, *picture == blue ? 0x804020u : 0x2040C0u) << "round " << round;
      EXPECT_TRUE(IsPng(State().skinImage));
    }
  }
  // A faded placement is made from the picture each time, over the background colour of the moment.
  Skin().SetSkin({.bytes = blue, .background = 0xFFFFFF, .mode = 1});
  const gdiplus::Bytes overWhite = State().skinImage;
  Skin().SetSkin({.bytes = blue, .background = 0x000000, .mode = 1});
  EXPECT_NE(State().skinImage, overWhite);
  DeleteFileW(path.c_str());
}

TEST_F(SkinObjectTest, AJpegFileIsKeptAsPng) {
  const std::wstring path = testing::TempPath(L"lanxi-skin.jpg");
  testing::WriteFileBytes(path, SolidPicture(64, 48, 0x2080C0, testing::kJpegFormat));
  Skin().SetSkin({.path = path, .mode = 3});
  EXPECT_TRUE(IsPng(State().skinImage));
  std::unique_ptr<Gdiplus::Bitmap> back = gdiplus::DecodePicture(State().skinImage);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetWidth(), 64u);
  DeleteFileW(path.c_str());
}

TEST_F(SkinObjectTest, AccentMinusOneTakesTheNewBackgroundColour) {
  Skin().SetSkin({.bytes = SolidPicture(20, 20, 0x405060), .accent = -1, .mode = 3});
  EXPECT_EQ(State().backgroundColor, 0x405060u);
  EXPECT_EQ(State().accentColor, State().backgroundColor);
}

TEST_F(SkinObjectTest, OnlyAColourEmptiesThePicture) {
  Skin().SetSkin({.bytes = SolidPicture(20, 20, 0x405060), .mode = 3});
  ASSERT_FALSE(State().skinImage.empty());
  Skin().SetSkin({.background = 0x0000FF});
  EXPECT_TRUE(State().skinImage.empty());
  EXPECT_EQ(Skin().SkinPicture(), nullptr);
  EXPECT_EQ(State().backgroundColor, 0x0000FFu);
  EXPECT_EQ(State().accentColor, kDefaultAccent);  // no accent given: the default one
}

TEST_F(SkinObjectTest, NothingGivenChangesOnlyTheAccent) {
  Skin().SetSkin({.bytes = SolidPicture(20, 20, 0x405060), .accent = 0xFF8800, .mode = 3});
  const gdiplus::Bytes before = State().skinImage;
  const unsigned generation = Skin().Generation();
  Skin().SetSkin({});
  EXPECT_EQ(State().skinImage, before);
  EXPECT_EQ(State().accentColor, kDefaultAccent);
  EXPECT_EQ(Skin().Generation(), generation);
}

TEST_F(SkinObjectTest, DefaultModeIsFourAndFadedModesKeepAPng) {
  Skin().SetSkin({.bytes = SolidPicture(50, 20, 0x808080, testing::kJpegFormat)});
  EXPECT_EQ(State().skinImageMode, 4);
  Skin().SetSkin({.bytes = SolidPicture(50, 20, 0x808080, testing::kJpegFormat), .mode = 0});
  EXPECT_TRUE(IsPng(State().skinImage));
  Skin().SetSkin({.bytes = SolidPicture(50, 20, 0x808080, testing::kJpegFormat), .mode = 1});
  EXPECT_TRUE(IsPng(State().skinImage));
}

TEST_F(SkinObjectTest, ControlOptions) {
  Skin().SetControlOptions(true);
  EXPECT_FALSE(State().transparentControls);
  EXPECT_EQ(State().controlVeilAlpha, 160);
  EXPECT_TRUE(State().sliderOption);
  Skin().SetControlOptions(true, 0);
  EXPECT_TRUE(State().transparentControls);
  EXPECT_EQ(State().controlVeilAlpha, 0);
  Skin().SetControlOptions(false, 90, false);
  EXPECT_FALSE(State().skinControls);
  EXPECT_FALSE(State().sliderOption);
}

// A PNG whose header claims 30,000 x 30,000 pixels.
gdiplus::Bytes HugePngHeader() {
  gdiplus::Bytes png = SolidPicture(1, 1, 0);
  // IHDR's width and height are the 4-byte big-endian numbers right after "IHDR" (offset 16 and 20); the
  // chunk's CRC then no longer matches, which decoders may or may not check: both ways must be safe.
  for (int offset : {16, 20}) {
    png[offset] = 0;
    png[offset + 1] = 0;
    png[offset + 2] = 0x75;
    png[offset + 3] = 0x30;
  }
  return png;
}

TEST_F(SkinObjectTest, PicturesThatAreNotPicturesGiveAPlainBackground) {
  gdiplus::Bytes jpeg = SolidPicture(300, 200, 0x123456, testing::kJpegFormat);
  gdiplus::Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 3));
  const std::string text = "这不是图片\r\nnot a picture at all\r\n";
  struct Case {
    const char* name;
    gdiplus::Bytes bytes;
  };
  const Case cases[] = {
      {"text", gdiplus::Bytes(text.begin(), text.end())},
      {"truncated jpeg", truncated},
      {"huge png", HugePngHeader()},
      {"one zero byte", gdiplus::Bytes(1, 0)},
  };
  const Colour plain = static_cast<Colour>(GetSysColor(COLOR_BTNFACE));
  for (const Case& c : cases) {
    for (int mode : {0, 3}) {
      Skin().SetSkin({.bytes = c.bytes, .accent = 0xFF8800, .mode = mode});
      if (Skin().SkinPicture()) {
        // A decoder that makes something of a damaged file must at least give a sane picture.
        EXPECT_LE(Skin().SkinPicture()->GetWidth(), gdiplus::kMaxPictureSide) << c.name;
      } else {
        EXPECT_TRUE(State().skinImage.empty()) << c.name;
        EXPECT_EQ(State().backgroundColor, plain) << c.name;
      }
    }
  }
  // A zero-byte file and a missing file by path.
  const std::wstring empty = testing::TempPath(L"lanxi-empty.jpg");
  testing::WriteFileBytes(empty, {});
  for (const std::wstring& path : {empty, testing::TempPath(L"lanxi-no-such-file.jpg")}) {
    Skin().SetSkin({.path = path, .mode = 3});
    EXPECT_TRUE(State().skinImage.empty());
    EXPECT_EQ(Skin().SkinPicture(), nullptr);
  }
  DeleteFileW(empty.c_str());
}

// Every pixel of a picture as 32-bit ARGB, top row first.
std::vector<Gdiplus::ARGB> PixelsOf(Gdiplus::Bitmap& picture) {
  const INT width = static_cast<INT>(picture.GetWidth()), height = static_cast<INT>(picture.GetHeight());
  std::vector<Gdiplus::ARGB> pixels(static_cast<size_t>(width) * height);
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data{};
  data.Width = static_cast<UINT>(width);
  data.Height = static_cast<UINT>(height);
  data.Stride = width * 4;
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = pixels.data();
  if (picture.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                       PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
    return {};
  }
  picture.UnlockBits(&data);
  return pixels;
}

// A change shows what a picture decoded ahead of it holds: every pixel, and the dominant colour of a picture
// of one colour, are those of the same picture decoded at the change.
TEST_F(SkinObjectTest, PicturesDecodedAheadAreWhatAChangeDecodes) {
  const std::vector<gdiplus::Bytes> pictures = {TwoHalvesPicture(61, 37, 0x804020, 0x2040C0),
                                                SolidPicture(53, 29, 0x336699, testing::kJpegFormat),
                                                SolidPicture(71, 19, 0x10C0A0)};
  for (const gdiplus::Bytes& picture : pictures) EXPECT_FALSE(Skin().HasDecoded(picture));
  Skin().DecodeAhead(pictures);
  Skin().FinishDecodingAhead();
  for (const gdiplus::Bytes& picture : pictures) EXPECT_TRUE(Skin().HasDecoded(picture));
  for (const gdiplus::Bytes& picture : pictures) {
    Skin().SetSkin({.bytes = picture, .accent = 0xFF8800, .mode = 3});
    const std::unique_ptr<Gdiplus::Bitmap> fresh = gdiplus::DecodePicture(picture);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(Skin().SkinPicture(), nullptr);
    const std::vector<Gdiplus::ARGB> shown = PixelsOf(*Skin().SkinPicture());
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, PixelsOf(*fresh));
    // The dominant colour is taken from random samples: of a picture of one colour, it is that colour.
    if (&picture != &pictures[0]) {
      EXPECT_EQ(State().backgroundColor, DominantColor(*fresh).value());
    }
    EXPECT_EQ(State().skinImage, picture);
  }
}

// A decode ahead stopped while it runs keeps nothing and leaves every change as it was; it can start again,
// and a change that comes while it runs shows its picture as decoded at the change, whichever thread decoded
// it.
TEST_F(SkinObjectTest, ADecodeAheadStoppedMidwayIsSafe) {
  std::vector<gdiplus::Bytes> large;
  for (Colour i = 1; i <= 4; ++i)
    large.push_back(TwoHalvesPicture(1400 + static_cast<int>(i), 900, 0x102030 * i, 0x405060));
  Skin().DecodeAhead(large);
  Skin().StopDecodingAhead();
  for (const gdiplus::Bytes& picture : large) EXPECT_FALSE(Skin().HasDecoded(picture));
  Skin().StopDecodingAhead();  // nothing running: nothing to do

  Skin().DecodeAhead(large);
  for (const gdiplus::Bytes& picture : {large[0], large[3]}) {
    Skin().SetSkin({.bytes = picture, .mode = 3});
    const std::unique_ptr<Gdiplus::Bitmap> fresh = gdiplus::DecodePicture(picture);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(Skin().SkinPicture(), nullptr);
    EXPECT_EQ(PixelsOf(*Skin().SkinPicture()), PixelsOf(*fresh));
  }
  Skin().StopDecodingAhead();
  EXPECT_TRUE(Skin().HasDecoded(large[3]));  // taken by the change, not lost with the stop
}

TEST(DominantColor, OneColourGivesThatColourExactly) {
  for (Colour colour : {0x000000u, 0xFFFFFFu, 0x2288DDu, 0x0000FFu}) {
    EXPECT_EQ(DominantColor(SolidPicture(37, 23, colour)), colour) << std::hex << colour;
  }
}

TEST(DominantColor, TwoHalvesGiveTheirMean) {
  auto colour = DominantColor(TwoHalvesPicture(200, 100, 0x000000, 0xFFFFFF));
  ASSERT_TRUE(colour.has_value());
  for (std::uint32_t component : {RedOf(*colour), GreenOf(*colour), BlueOf(*colour)}) {
    // 2000 samples of 0 or 255: the mean stays within a few per cent of 127.5.
    EXPECT_NEAR(static_cast<double>(component), 127.5, 12.0);
  }
  EXPECT_FALSE(DominantColor(gdiplus::Bytes{'n', 'o'}).has_value());
}

Colour PixelOfPicture(Gdiplus::Bitmap& bitmap, int x, int y) {
  Gdiplus::Color c;
  bitmap.GetPixel(x, y, &c);
  return Rgb(c.GetR(), c.GetG(), c.GetB());
}

TEST(FadeImageEdges, ThirtyPercentBandsFadeIntoTheColour) {
  const int w = 100, h = 100;
  for (FadeSide side : {FadeSide::Right, FadeSide::Left}) {
    gdiplus::Bytes faded = FadeImageEdges(SolidPicture(w, h, 0xFFFFFF), 0x0000FF, side);
    ASSERT_TRUE(IsPng(faded));
    std::unique_ptr<Gdiplus::Bitmap> bitmap = gdiplus::DecodePicture(faded);
    ASSERT_NE(bitmap, nullptr);
    const int outer = side == FadeSide::Right ? w - 1 : 0;
    const int inner = side == FadeSide::Right ? 40 : 59;  // outside the 30-pixel band
    EXPECT_EQ(PixelOfPicture(*bitmap, inner, 10), 0xFFFFFFu);
    // The outer column is (nearly) the colour; the middle of the band is a mix.
    const Colour edge = PixelOfPicture(*bitmap, outer, 10);
    EXPECT_GE(RedOf(edge), 240u);
    EXPECT_LE(GreenOf(edge), 20u);
    const Colour middle = PixelOfPicture(*bitmap, side == FadeSide::Right ? w - 15 : 14, 10);
    EXPECT_GT(GreenOf(middle), 60u);
    EXPECT_LT(GreenOf(middle), 200u);
    // The bottom band, for both sides; the far corner of the picture is the colour.
    const Colour bottom = PixelOfPicture(*bitmap, 50, h - 1);
    EXPECT_LE(GreenOf(bottom), 20u);
    EXPECT_EQ(PixelOfPicture(*bitmap, 50, 40), 0xFFFFFFu);
  }
  EXPECT_TRUE(FadeImageEdges(gdiplus::Bytes{1, 2, 3}, 0, FadeSide::Left).empty());
}

}  // namespace
}  // namespace skin
