#pragma once
// Colours as the program stores them (GDI values 0x00BBGGRR: red in the low byte) and as GDI+ draws them
// (ARGB 0xAARRGGBB). Portable: no Windows header.
#include <cstdint>

namespace skin {

using Colour = std::uint32_t;  // 0x00BBGGRR
using Argb = std::uint32_t;    // 0xAARRGGBB

constexpr Colour Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr std::uint32_t RedOf(Colour c) { return c & 0xFF; }
constexpr std::uint32_t GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr std::uint32_t BlueOf(Colour c) { return (c >> 16) & 0xFF; }

// The GDI colour as ARGB: red and blue exchanged, and the alpha in the top byte (255 unless `useAlpha`).
constexpr Argb ToArgb(Colour c, int alpha, bool useAlpha) {
  const std::uint32_t a = useAlpha ? static_cast<std::uint32_t>(alpha) & 0xFF : 0xFF;
  return (a << 24) | (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c);
}

// The colour with each component inverted.
constexpr Colour Inverse(Colour c) { return ~c & 0xFFFFFF; }

inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kDefaultAccent = 0xDDCA22;

}  // namespace skin
