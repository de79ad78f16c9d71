// libFuzzer target: scaling a skin picture to a window's size, whole and in bands.
// Every channel of every target pixel lies within the smallest and largest value of that channel in the
// source; a picture of one colour stays exactly that colour; premultiplied pixels stay premultiplied (no
// colour channel above alpha); a source with padded rows reads the same as the packed one; and the target
// filled in bands of rows is the target filled at once.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "skin/picture_scale.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "picture_scale_fuzz: %s\n", what);
  __builtin_trap();
}

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Makes `pixel` premultiplied: no colour channel above its alpha.
std::uint32_t Premultiplied(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  std::uint32_t result = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) result |= std::min(Channel(pixel, shift), alpha) << shift;
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int sourceWidth = input.ConsumeIntegralInRange(1, 48);
  const int sourceHeight = input.ConsumeIntegralInRange(1, 48);
  const int width = input.ConsumeIntegralInRange(1, 96);
  const int height = input.ConsumeIntegralInRange(1, 96);
  const int padding = input.ConsumeIntegralInRange(0, 3);
  const int band = input.ConsumeIntegralInRange(1, 17);
  const bool plain = input.ConsumeBool();
  const bool premultiplied = input.ConsumeBool();

  skin::PixelPicture source{sourceWidth, sourceHeight, {}};
  const std::uint32_t first = input.ConsumeIntegral<std::uint32_t>();
  for (int i = 0; i < sourceWidth * sourceHeight; ++i) {
    std::uint32_t pixel = plain ? first : input.ConsumeIntegral<std::uint32_t>();
    if (premultiplied) pixel = Premultiplied(pixel);
    source.pixels.push_back(pixel);
  }
  std::uint32_t low[4] = {255, 255, 255, 255}, high[4] = {0, 0, 0, 0};
  for (std::uint32_t pixel : source.pixels) {
    for (int c = 0; c < 4; ++c) {
      low[c] = std::min(low[c], Channel(pixel, c * 8));
      high[c] = std::max(high[c], Channel(pixel, c * 8));
    }
  }

  std::vector<std::uint32_t> whole(static_cast<std::size_t>(width) * height, 0xDEADBEEF);
  skin::ScalePicture(source, width, height, whole.data());
  for (std::uint32_t pixel : whole) {
    for (int c = 0; c < 4; ++c) {
      const std::uint32_t value = Channel(pixel, c * 8);
      if (value < low[c] || value > high[c]) Fail("a channel outside the source's range");
    }
    if (plain && pixel != source.pixels.front()) Fail("a plain picture changed its colour");
    if (premultiplied) {
      for (int shift = 0; shift < 24; shift += 8) {
        if (Channel(pixel, shift) > (pixel >> 24)) Fail("a colour channel above alpha");
      }
    }
  }

  // The same pixels with padded rows, scaled in bands.
  const std::ptrdiff_t stride = sourceWidth + padding;
  std::vector<std::uint32_t> padded(static_cast<std::size_t>(stride) * sourceHeight, 0xA5A5A5A5);
  for (int y = 0; y < sourceHeight; ++y)
    std::copy_n(source.pixels.begin() + static_cast<std::ptrdiff_t>(y) * sourceWidth, sourceWidth,
                padded.begin() + static_cast<std::ptrdiff_t>(y) * stride);
  skin::PictureScaler scaler(skin::PixelView{sourceWidth, sourceHeight, padded.data(), stride}, width,
                             height);
  std::vector<std::uint32_t> banded(whole.size(), 0x5A5A5A5A);
  for (int row = 0; row < height; row += band)
    scaler.Rows(row, band, banded.data() + static_cast<std::size_t>(row) * width);
  if (banded != whole) Fail("the picture in bands differs from the picture at once");
  return 0;
}
