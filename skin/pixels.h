#pragma once
// Premultiplied 32-bit pixels (0xAARRGGBB with each colour already multiplied by the alpha), as GDI+'s PARGB
// bitmaps and layered windows hold them: the one blend every painter that works on pixels directly uses.
// Portable: no Windows header.
#include <cstdint>

namespace skin {

// x * a / 255, rounded to the nearest (x and a 0..255).
constexpr std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// A straight ARGB colour premultiplied by its own alpha.
constexpr std::uint32_t Premultiply(std::uint32_t argb) {
  const std::uint32_t alpha = argb >> 24;
  std::uint32_t result = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) result |= MulDiv255((argb >> shift) & 0xFF, alpha) << shift;
  return result;
}

// `top` laid over `under` ("source over"): each channel is top + under * (255 - top's alpha) / 255, held to
// 255 (a top that is not truly premultiplied cannot wrap a channel round).
constexpr std::uint32_t Over(std::uint32_t top, std::uint32_t under) {
  const std::uint32_t keep = 255 - (top >> 24);
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t channel = ((top >> shift) & 0xFF) + MulDiv255((under >> shift) & 0xFF, keep);
    if (channel > 255) channel = 255;
    result |= channel << shift;
  }
  return result;
}

}  // namespace skin
