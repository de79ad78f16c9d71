// The premultiplied blend of the painters: rounding to the nearest, an opaque top hiding what is under it, a
// clear top leaving it, and no channel wrapping round.
#include "skin/pixels.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

TEST(Pixels, MulDiv255RoundsToTheNearestForEveryValue) {
  for (std::uint32_t x = 0; x < 256; ++x) {
    for (std::uint32_t a = 0; a < 256; ++a) {
      const std::uint32_t exact2 = 2 * x * a;  // twice x * a, to compare with the halfway point in integers
      const std::uint32_t got = MulDiv255(x, a);
      EXPECT_LE(exact2, (2 * got + 1) * 255) << x << " * " << a;
      EXPECT_GE(exact2 + 255, 2 * got * 255) << x << " * " << a;
    }
  }
}

TEST(Pixels, OverAndPremultiply) {
  struct Case {
    std::uint32_t top, under, result;
  };
  const Case cases[] = {
      {0xFF102030, 0xFFA0B0C0, 0xFF102030},  // opaque: the top only
      {0x00000000, 0xFFA0B0C0, 0xFFA0B0C0},  // clear: what was under it
      {0x80400000, 0xFF0000FF, 0xFF40007F},  // half: the top plus half of what is under it
      {0x80FF0000, 0xFFFF0000, 0xFFFF0000},  // a top that is not premultiplied stops at 255
  };
  for (const Case& c : cases)
    EXPECT_EQ(Over(c.top, c.under), c.result) << std::hex << c.top << " over " << c.under;
  EXPECT_EQ(Premultiply(0xFFABCDEF), 0xFFABCDEFu);
  EXPECT_EQ(Premultiply(0x00ABCDEF), 0x00000000u);
  EXPECT_EQ(Premultiply(0x80FF0080), 0x80800040u);
}

}  // namespace
}  // namespace skin
