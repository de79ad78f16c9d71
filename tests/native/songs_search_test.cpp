#include "app/songs/song_search.h"
#include "app/songs/song_initials.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::string kQingHuaCi = "\xC7\xE0\xBB\xA8\xB4\xC9   C  \xB4\xF3\xB5\xF7";  // 青花瓷   C  大调
const std::string kPrompt = "\xCA\xE4\xC8\xEB\xCA\xD7\xD7\xD6\xC4\xB8\xB2\xE9\xD1\xAF";  // 输入首字母查询

struct SearchCase {
  const char* search;
  std::string line;
  bool selected;
};

TEST(SongsSearch, Table) {
  const SearchCase cases[] = {
      {"qhc", kQingHuaCi, true},
      {"QHC", kQingHuaCi, true},
      {"hc", kQingHuaCi, true},  // anywhere in the initials
      {"qHc   c  DT", kQingHuaCi, true},
      {"C", kQingHuaCi, true},
      {"dt", kQingHuaCi, true},
      {"qhd", kQingHuaCi, false},
      {"", kQingHuaCi, false},
      {"C", "\xB3\xA4\xB3\xC7", true},  // 长城: 长 reads cháng
      {"c", "Bb major", false},
      {"\xC7\xE0\xBB\xA8", kQingHuaCi, true},                     // 青花
      {"\xBB\xA8\xB4\xC9", kQingHuaCi, true},                     // 花瓷
      {"\xBB\xA8\xB4\xC9", "1234567\xBB\xA8\xB4\xC9", true},      // 花瓷 ending at byte 11
      {"\xBB\xA8\xB4\xC9", "123456789\xBB\xA8\xB4\xC9", true},    // ending exactly at byte 13
      {"\xBB\xA8\xB4\xC9", "1234567890\xBB\xA8\xB4\xC9", false},  // would end at byte 14
      // 青 cut in half by the 13-byte limit: its first byte alone is not an occurrence.
      {"\xC7", "123456789012\xC7\xE0", false},
      {"2\xC7", "123456789012\xC7\xE0", false},
      {"\xB4\xF3\xB5\xF7", kQingHuaCi, false},  // 大调 lies beyond the first 13 bytes
      // Six characters fit in the first 13 bytes; seven never do: 月亮代表我的 / 月亮代表我的心.
      {"\xD4\xC2\xC1\xC1\xB4\xFA\xB1\xED\xCE\xD2\xB5\xC4",
       "\xD4\xC2\xC1\xC1\xB4\xFA\xB1\xED\xCE\xD2\xB5\xC4\xD0\xC4", true},
      {"\xD4\xC2\xC1\xC1\xB4\xFA\xB1\xED\xCE\xD2\xB5\xC4\xD0\xC4",
       "\xD4\xC2\xC1\xC1\xB4\xFA\xB1\xED\xCE\xD2\xB5\xC4\xD0\xC4", false},
      {"520", "520 \xCE\xD2\xB0\xAE\xC4\xE3", true},  // 520 我爱你
      {"wan", "520 \xCE\xD2\xB0\xAE\xC4\xE3", true},
      {"\xE0\xBB", kQingHuaCi, false},  // bytes spanning two characters
      // 0x8163 is one character whose second byte is 'c': no occurrence starts there.
      {"c", "\x81\x63", false},
      {"C", "\x81\x63", false},
      {"\x81\x63", "x\x81\x63", true},
      {"\x81\x43", "x\x81\x63", false},        // the second byte of a character is not a letter to fold
      {"\xA3\xC1", "\xA3\xC1\xA3\xE3", true},  // full-width letters match themselves
      {"a", "\xA3\xC1\xA3\xE3", false},
      {"\xC7", "ab\xC7", true},  // a lone last lead byte is a character of its own
      {"b\xC7", "ab\xC7", true},
      {"\xC7\xE0", "ab\xC7", false},
      {kPrompt.c_str(), kQingHuaCi, false},
      {kPrompt.c_str(), kPrompt, false},  // the prompt never selects, not even itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(songs::MatchesSearch(c.line, c.search), c.selected)
        << "search " << c.search << " line " << c.line;
  }
}

TEST(SongsSearch, SelectionTestsEveryLineInOrder) {
  const std::vector<std::string> lines = {
      kQingHuaCi,
      "\xB6\xAB\xB7\xE7\xC6\xC6   C  \xD0\xA1\xB5\xF7",  // 东风破   C  小调
      "520 \xCE\xD2\xB0\xAE\xC4\xE3",                    // 520 我爱你
      "",
      "\xB5\xBE\xCF\xE3   G  \xB4\xF3\xB5\xF7",  // 稻香   G  大调
      kQingHuaCi,
  };
  EXPECT_EQ(songs::SearchSelection(lines, "qhc"),
            (std::vector<bool>{true, false, false, false, false, true}));
  EXPECT_EQ(songs::SearchSelection(lines, "c"), (std::vector<bool>{true, true, false, false, false, true}));
  EXPECT_EQ(songs::SearchSelection(lines, "dt"), (std::vector<bool>{true, false, false, false, true, true}));
  EXPECT_EQ(songs::SearchSelection(lines, "520"),
            (std::vector<bool>{false, false, true, false, false, false}));
  EXPECT_EQ(songs::SearchSelection(lines, ""), std::vector<bool>(lines.size(), false));
  EXPECT_EQ(songs::SearchSelection(lines, kPrompt), std::vector<bool>(lines.size(), false));
}

TEST(SongsSearch, EmptyListSelectsNothing) {
  EXPECT_TRUE(songs::SearchSelection({}, "qhc").empty());
  EXPECT_TRUE(songs::SearchSelection({}, "").empty());
}

// Arbitrary bytes, mostly high ones, must never read outside the line; and every start of a line that ends
// at a character boundary within the first 13 bytes finds that line.
TEST(SongsSearch, ArbitraryBytesAndLineStarts) {
  std::mt19937 random(936);
  std::uniform_int_distribution<int> length(0, 24);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    for (int n = length(random); n > 0; --n) {
      const int b = byte(random);
      line.push_back(static_cast<char>(b < 96 ? b % 32 + 'A' : b));
    }
    const std::string initials = songs::Initials(line);
    ASSERT_LE(initials.size(), line.size());
    for (std::size_t end = 0; end < line.size() && end < songs::kLineHeadLength;) {
      end += (static_cast<unsigned char>(line[end]) >= 0x80 && end + 1 < line.size()) ? 2 : 1;
      if (end > songs::kLineHeadLength) break;
      EXPECT_TRUE(songs::MatchesSearch(line, line.substr(0, end))) << line << " / " << end;
    }
    songs::MatchesSearch(line, line);
    songs::MatchesSearch(initials, line);
  }
}

}  // namespace
