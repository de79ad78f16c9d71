#include "app/songs/key_chart_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace songs {
namespace {

using namespace std::string_literals;

// Cells that break naive formats: separators, line ends, escapes, NUL, and GBK characters whose trail
// byte is '\\' (0x5C) or '|' (0x7C).
Grid AwkwardGrid() {
  return {
      {"", "C", "\xB8\xE8\xC7\xFA\xC3\xFB\xB3\xC6 \xD2\xBB"},  // 歌曲名称 一
      {"tab\there", "crlf\r\nline", "lone\rcr"},
      {"lone\nlf", "back\\slash\\", "\x95\x5C\xCE\x5C"},  // 昞 and a character with trail 0x5C
      {"nul\0inside"s, "12:not a length", "\r\n"},
      {"", "", ""},
      {"", "", ""},  // trailing empty rows are part of the grid
  };
}

TEST(KeyChartFile, RoundTripKeepsEveryCellExactly) {
  const Grid grid = AwkwardGrid();
  const std::optional<Grid> parsed = ParseGrid(SerializeGrid(grid));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, grid);
}

TEST(KeyChartFile, ShapesRoundTrip) {
  const Grid cases[] = {
      {},
      {{}},
      {{""}},
      Grid(13, std::vector<std::string>(9)),
  };
  for (const Grid& grid : cases) {
    const std::optional<Grid> parsed = ParseGrid(SerializeGrid(grid));
    ASSERT_TRUE(parsed.has_value());
    // A grid of rows without cells is saved as zero columns and comes back as such.
    EXPECT_EQ(*parsed, grid);
  }
}

TEST(KeyChartFile, ShortRowsArePaddedWithEmptyCells) {
  const std::optional<Grid> parsed = ParseGrid(SerializeGrid({{"a"}, {"b", "c", "d"}}));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, (Grid{{"a", "", ""}, {"b", "c", "d"}}));
}

TEST(KeyChartFile, LayoutIsTheDocumentedOne) {
  const std::string bytes = SerializeGrid({{"ab", ""}});
  EXPECT_TRUE(bytes.starts_with("LanxiGrid 1 1 2\r\n2:ab\r\n0:\r\nend "));
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  EXPECT_EQ(bytes.size(), std::string("LanxiGrid 1 1 2\r\n2:ab\r\n0:\r\nend 01234567\r\n").size());
}

TEST(KeyChartFile, EveryTruncationLoadsNothing) {
  const std::string bytes = SerializeGrid(AwkwardGrid());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(ParseGrid(std::string_view(bytes).substr(0, length)).has_value()) << "length " << length;
  }
}

TEST(KeyChartFile, EveryChangedByteLoadsNothing) {
  const std::string bytes = SerializeGrid(AwkwardGrid());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
    EXPECT_FALSE(ParseGrid(damaged).has_value()) << "byte " << i;
  }
  EXPECT_FALSE(ParseGrid(bytes + "x").has_value());
  EXPECT_FALSE(ParseGrid(bytes + bytes).has_value());
}

// Seals `body` with the checksum trailer the writer would give it (FNV-1a, 32 bits), so that only the
// body's structure is judged.
std::string WithTrailer(const std::string& body) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char b : body) {
    hash ^= b;
    hash *= 16777619u;
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return body + "end " + hex + "\r\n";
}

TEST(KeyChartFile, WellSealedButMalformedBodiesLoadNothing) {
  const std::string cases[] = {
      "",
      "LanxiGrid 1 1 1\r\n",                                  // cell missing
      "LanxiGrid 2 1 1\r\n1:a\r\n",                           // unknown version
      "LanxiGrid 1 1 1\r\n2:a\r\n",                           // length runs past the cell
      "LanxiGrid 1 1 1\r\n1:ab\r\n",                          // length stops short
      "LanxiGrid 1 1 1\r\n01:a\r\n",                          // leading zero
      "LanxiGrid 1 1 1\r\n-1:a\r\n",                          // sign
      "LanxiGrid 1 1 1\r\n1:a\n",                             // bare LF after the cell
      "LanxiGrid 1 1 1\r\n1:a\r\n0:\r\n",                     // more cells than declared
      "LanxiGrid 1 1 1\r\n999999999:a\r\n",                   // huge cell length
      "LanxiGrid 1 1 1\r\n9999999999:a\r\n",                  // more digits than any length has
      "LanxiGrid 1 4096 256\r\n0:\r\n",                       // a million cells declared, one present
      "LanxiGrid 1 4097 1\r\n" + std::string(4097 * 4, '0'),  // above the row bound
      "LanxiGrid 1 1 257\r\n" + std::string(257 * 4, '0'),    // above the column bound
      "LanxiGrid 1 99999999999999999999 1\r\n0:\r\n",         // row count that would overflow
      "LanxiGrid 1 1\r\n0:\r\n",                              // column count missing
  };
  for (const std::string& body : cases) {
    EXPECT_FALSE(ParseGrid(WithTrailer(body)).has_value()) << body;
  }
  // The sealing helper itself produces loadable files from a good body.
  EXPECT_TRUE(ParseGrid(WithTrailer("LanxiGrid 1 1 1\r\n1:a\r\n")).has_value());
}

TEST(KeyChartFile, RandomGarbageLoadsNothing) {
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string prefix = "LanxiGrid 1 ";
  for (int round = 0; round < 500; ++round) {
    std::string bytes = round % 2 ? prefix : std::string();
    const int length = round % 97;
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(byte(random));
    EXPECT_FALSE(ParseGrid(bytes).has_value());
  }
}

}  // namespace
}  // namespace songs
