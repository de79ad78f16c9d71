// Stretching a skin picture to a window's size: a plain picture stays exactly its colour at any size, a
// picture of its own size comes back unchanged, the halves of a two-colour picture keep their colours away
// from the seam and meet in a blend at it, and transparency stays premultiplied. A picture filled in bands is
// the picture scaled at once, a tall picture needs no copy of its height, and a picture is fitted within a
// screen keeping its aspect.
#include "skin/picture_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace skin {
namespace {

PixelPicture Plain(int width, int height, std::uint32_t pixel) {
  return {width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height, pixel)};
}

std::vector<std::uint32_t> Scaled(const PixelPicture& source, int width, int height) {
  std::vector<std::uint32_t> target(static_cast<size_t>(width) * height, 0xDEADBEEF);
  ScalePicture(source, width, height, target.data());
  return target;
}

TEST(ScalePicture, APlainPictureStaysItsColourShrunkOrGrown) {
  const std::uint32_t blue = 0xFF3070C0;
  struct Case {
    int fromWidth, fromHeight, toWidth, toHeight;
  };
  for (const Case& c : {Case{973, 593, 594, 360}, Case{97, 59, 300, 200}, Case{1, 1, 17, 5},
                        Case{64, 64, 1, 1}, Case{300, 200, 300, 200}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.fromWidth << "x" << c.fromHeight << " to " << c.toWidth << "x" << c.toHeight);
    for (std::uint32_t pixel : Scaled(Plain(c.fromWidth, c.fromHeight, blue), c.toWidth, c.toHeight))
      ASSERT_EQ(pixel, blue);
  }
}

TEST(ScalePicture, ThePictureAtItsOwnSizeComesBackUnchanged) {
  PixelPicture source{5, 3, {}};
  for (std::uint32_t i = 0; i < 15; ++i) source.pixels.push_back(0xFF000000 | (i * 0x0F0B07));
  EXPECT_EQ(Scaled(source, 5, 3), source.pixels);
}

TEST(ScalePicture, TwoHalvesKeepTheirColoursAndBlendAtTheSeam) {
  PixelPicture source{200, 10, {}};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 200; ++x) source.pixels.push_back(x < 100 ? 0xFF000000u : 0xFFFFFFFFu);
  const std::vector<std::uint32_t> half = Scaled(source, 80, 4);
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(half[static_cast<size_t>(y) * 80 + 0], 0xFF000000u);
    EXPECT_EQ(half[static_cast<size_t>(y) * 80 + 37], 0xFF000000u);
    EXPECT_EQ(half[static_cast<size_t>(y) * 80 + 42], 0xFFFFFFFFu);
    EXPECT_EQ(half[static_cast<size_t>(y) * 80 + 79], 0xFFFFFFFFu);
    // Across the seam the grey rises step by step.
    const std::uint32_t left = half[static_cast<size_t>(y) * 80 + 39] & 0xFF,
                        right = half[static_cast<size_t>(y) * 80 + 40] & 0xFF;
    EXPECT_GT(left, 0u);
    EXPECT_LT(right, 255u);
    EXPECT_LT(left, right);
  }
}

TEST(ScalePicture, TransparencyStaysPremultiplied) {
  PixelPicture source{4, 4, {}};
  for (int i = 0; i < 16; ++i) source.pixels.push_back(i % 2 ? 0x80800000u : 0x00000000u);  // half-clear red
  for (std::uint32_t pixel : Scaled(source, 7, 9)) {
    const std::uint32_t alpha = pixel >> 24;
    EXPECT_LE((pixel >> 16) & 0xFF, alpha);
    EXPECT_EQ(pixel & 0xFFFF, 0u);
  }
}

TEST(ScalePicture, NothingToScaleLeavesTheTargetAsItIs) {
  EXPECT_EQ(Scaled(PixelPicture{}, 3, 2), std::vector<std::uint32_t>(6, 0xDEADBEEF));
  EXPECT_EQ(Scaled(PixelPicture{4, 4, {}}, 3, 2), std::vector<std::uint32_t>(6, 0xDEADBEEF));
}

TEST(ScalePicture, RowsInBandsAreTheWholePictureAndAStrideIsFollowed) {
  // A locked bitmap's rows may lie further apart than its width: two pixels of padding per row here.
  constexpr int kWidth = 37, kHeight = 91, kStride = kWidth + 2;
  std::vector<std::uint32_t> padded(static_cast<size_t>(kStride) * kHeight, 0xFFFF00FF);
  PixelPicture packed{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t pixel = 0xFF000000u | static_cast<std::uint32_t>(x * 7) << 16 |
                                  static_cast<std::uint32_t>(y * 2) << 8 | static_cast<std::uint32_t>(x ^ y);
      packed.pixels.push_back(pixel);
      padded[static_cast<size_t>(y) * kStride + static_cast<size_t>(x)] = pixel;
    }
  }
  for (const auto& [width, height] : {std::pair{20, 13}, std::pair{50, 200}, std::pair{37, 91}}) {
    const std::vector<std::uint32_t> whole = Scaled(packed, width, height);
    PictureScaler scaler(PixelView{kWidth, kHeight, padded.data(), kStride}, width, height);
    std::vector<std::uint32_t> banded(static_cast<size_t>(width) * height);
    for (int first = 0; first < height; first += 6)
      scaler.Rows(first, 6, banded.data() + static_cast<size_t>(first) * width);
    EXPECT_EQ(banded, whole) << width << "x" << height;
  }
}

TEST(ScalePicture, ATallPictureNeedsNoCopyOfItsHeight) {
  // A 1526 x 16384 picture on a maximised window: what the scaler holds besides source and target stays
  // far below one copy of the picture (100 MB) or of its rows at the window's width (80 MB).
  const PixelPicture tall = Plain(1526, 16384, 0xFF204080);
  PictureScaler scaler(ViewOf(tall), 1920, 1080);
  EXPECT_LT(scaler.ScratchBytes(), 512u * 1024u);
  std::vector<std::uint32_t> band(1920u * 16u, 0);
  scaler.Rows(1000, 16, band.data());
  for (std::uint32_t pixel : band) ASSERT_EQ(pixel, 0xFF204080u);
}

TEST(FitWithin, KeepsTheAspectAndNeverGrows) {
  struct Case {
    int width, height, maxWidth, maxHeight, fitWidth, fitHeight;
  };
  for (const Case& c : {Case{6124, 4082, 1280, 800, 1200, 800}, Case{1526, 16384, 1920, 1080, 101, 1080},
                        Case{16384, 3, 1280, 800, 1280, 1}, Case{800, 600, 1280, 800, 800, 600},
                        Case{1280, 800, 1280, 800, 1280, 800}, Case{2560, 1600, 1280, 800, 1280, 800},
                        Case{0, 10, 1280, 800, 0, 0}}) {
    const PictureSize fit = FitWithin(c.width, c.height, c.maxWidth, c.maxHeight);
    EXPECT_EQ(fit.width, c.fitWidth) << c.width << "x" << c.height;
    EXPECT_EQ(fit.height, c.fitHeight) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace skin
