#include "app/songs/pinyin_table.h"
#include "app/songs/song_initials.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SongsPinyinTable, EveryGb2312CharacterHasALowerCaseLetter) {
  int withLetter = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const char letter =
          songs::PinyinInitial(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      const bool unassigned = lead == 0xD7 && trail >= 0xFA;  // the five empty codes ending level 1
      if (unassigned) {
        EXPECT_EQ(letter, 0) << std::hex << lead << trail;
      } else {
        EXPECT_TRUE(letter >= 'a' && letter <= 'z') << std::hex << lead << trail;
        ++withLetter;
      }
    }
  }
  EXPECT_EQ(withLetter, 6763);
}

TEST(SongsPinyinTable, OtherCodesHaveNoLetter) {
  const unsigned char codes[][2] = {
      {0xA3, 0xC1},  // full-width A
      {0xA1, 0xEF},  // black star
      {0x81, 0x40},  // GBK extension character
      {0xB0, 0xA0},  // trail byte below the GB2312 range
      {0xF8, 0xA1},  // lead byte above it
      {0xB0, 0xFF},
  };
  for (const auto& code : codes) EXPECT_EQ(songs::PinyinInitial(code[0], code[1]), 0) << std::hex << +code[0];
}

// The level-1 characters (0xB0A1..0xD7F9) are ordered by pinyin, so a correctly aligned table runs through
// the initials in alphabetical order, apart from a few characters whose first reading is not the one the
// order was made with.
TEST(SongsPinyinTable, LevelOneFollowsThePinyinOrder) {
  std::string letters;
  for (int lead = 0xB0; lead <= 0xD7; ++lead) {
    for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
      letters += songs::PinyinInitial(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
    }
  }
  ASSERT_EQ(letters.size(), 3755u);
  EXPECT_EQ(letters.front(), 'a');
  EXPECT_EQ(letters.back(), 'z');
  int outOfOrder = 0;
  for (std::size_t i = 1; i < letters.size(); ++i) outOfOrder += letters[i] < letters[i - 1];
  EXPECT_LE(outOfOrder, 25);
}

// Characters whose usual reading differs from the first one given by the reading database, or from the one
// the level-1 order was made with: the letter is that of the reading met in titles and ordinary text.
TEST(SongsPinyinTable, CharactersWithSeveralReadingsGetTheCommonOne) {
  const struct {
    const char* character;
    char letter;
  } cases[] = {
      {"\xBF\xC8", 'k'},  // 咳
      {"\xC7\xD1", 'q'},  // 茄
      {"\xBF\xFE", 'k'},  // 傀
      {"\xC6\xD2", 'p'},  // 埔
      {"\xC8\xB2", 'q'},  // 炔
      {"\xD3\xF5", 'y'},  // 吁
      {"\xD5\xB7", 'z'},  // 辗
      {"\xD7\xB5", 'z'},  // 椎
      {"\xB5\xF7", 't'},  // 调
      {"\xB3\xA4", 'c'},  // 长
      {"\xD4\xF8", 'c'},  // 曾
      {"\xCF\xC3", 's'},  // 厦
      {"\xBC\xF7", 'k'},  // 槛
      {"\xB8\xF2", 'h'},  // 蛤
      {"\xB3\xD7", 's'},  // 匙
      {"\xB1\xD9", 'p'},  // 辟
  };
  for (const auto& c : cases) {
    EXPECT_EQ(songs::PinyinInitial(static_cast<unsigned char>(c.character[0]),
                                   static_cast<unsigned char>(c.character[1])),
              c.letter)
        << c.character;
  }
}

struct InitialsCase {
  const char* line;
  const char* initials;
};

TEST(SongsInitials, Table) {
  const InitialsCase cases[] = {
      {"", ""},
      {"\xD2\xBB", "y"},                                                  // 一
      {"\xCE\xE5", "w"},                                                  // 五
      {"\xB0\xB2", "a"},                                                  // 安
      {"\xB6\xFE", "e"},                                                  // 二
      {"\xC5\xB7", "o"},                                                  // 欧
      {"\xB4\xC9", "c"},                                                  // 瓷
      {"\xB3\xA4", "c"},                                                  // 长 (cháng)
      {"\xD6\xD0\xB3\xAA\xC9\xBD", "zcs"},                                // 中唱山: zh, ch, sh
      {"\xC7\xE0\xBB\xA8\xB4\xC9   C  \xB4\xF3\xB5\xF7", "qhc   C  dt"},  // 青花瓷   C  大调
      {"520 Love!", "520 Love!"},
      {"\xA3\xC1\xA3\xE3", "\xA3\xC1\xA3\xE3"},  // Ａｃ: full-width letters stay
      {"\xA1\xEF\xCE\xD2", "\xA1\xEFw"},         // ★我
      {"\x81\x63\xCE\xD2", "\x81\x63w"},         // GBK-only character, then 我
      {"\xD7\xFA", "\xD7\xFA"},                  // unassigned code
      {"ab\xC7", "ab\xC7"},                      // lone last lead byte
      {"\xC7\xE0\x80", "q\x80"},                 // lone last byte 0x80
      {"\xFF\xFF\xC7\xE0", "\xFF\xFFq"},
  };
  for (const auto& c : cases) EXPECT_EQ(songs::Initials(c.line), c.initials) << c.line;
}

}  // namespace
