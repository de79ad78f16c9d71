#include "app/songs/song_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

struct ParseCase {
  std::string bytes;
  Items items;
};

TEST(SongsFile, Parse) {
  const std::string qinghuaci = "\xC7\xE0\xBB\xA8\xB4\xC9   C  \xB4\xF3\xB5\xF7";  // 青花瓷   C  大调
  const ParseCase cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\n\r\nb\r\n", {"a", "b"}},  // an empty line in the middle adds nothing
      {"\n\n\r\n", {}},
      {"a\r\nlast", {"a", "last"}},  // no final line end
      {"a\r\nlast\r", {"a", "last"}},
      {"a\rb\r\n", {"a\rb"}},  // a CR that does not end the line stays
      {qinghuaci + "\r\n", {qinghuaci}},
      {"\x95\x5C\r\n", {"\x95\x5C"}},  // second byte '\' belongs to the character
      {"a\r\n\x1A", {"a"}},
      {"a\r\n\x1Ax\r\n", {"a"}},  // end of file mark: what follows is ignored
      {"a\r\n\x1A\x1A\x1A", {"a"}},
      {std::string("a\r\n\0\0\0b\r\n", 10), {"a"}},
      {std::string("\0a\r\n", 4), {}},
      {"\x1A", {}},
      {std::string("a\0b\r\nc\x1A\r\n", 10), {std::string("a\0b", 3), "c\x1A"}},  // only at a line start
  };
  for (const auto& c : cases) EXPECT_EQ(songs::ParseSongFile(c.bytes), c.items) << c.bytes;
}

TEST(SongsFile, SerializeEndsEveryItemWithCrLf) {
  EXPECT_EQ(songs::SerializeSongFile({}), "");
  EXPECT_EQ(songs::SerializeSongFile({"a", "b c", "\xC7\xE0"}), "a\r\nb c\r\n\xC7\xE0\r\n");
}

TEST(SongsFile, SavingALoadedFileDropsEmptyLinesAndKeepsTheRest) {
  const std::string bytes = "one\r\n\r\ntwo\nthree";
  const Items items = songs::ParseSongFile(bytes);
  EXPECT_EQ(items, (Items{"one", "two", "three"}));
  const std::string saved = songs::SerializeSongFile(items);
  EXPECT_EQ(saved, "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(songs::ParseSongFile(saved), items);
}

// Whatever a damaged file holds, what it loads as is saved and loaded again unchanged.
TEST(SongsFile, ArbitraryBytesLoadStably) {
  std::mt19937 random(1252);
  std::uniform_int_distribution<int> length(0, 40);
  const char kAlphabet[] = {'a', '\r', '\n', '\0', '\x1A', '\xC7', '\xE0', ' '};
  std::uniform_int_distribution<int> pick(0, sizeof kAlphabet - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (int n = length(random); n > 0; --n) bytes.push_back(kAlphabet[pick(random)]);
    const Items items = songs::ParseSongFile(bytes);
    for (const auto& item : items) {
      ASSERT_FALSE(item.empty());
      ASSERT_EQ(item.find('\n'), std::string::npos);
    }
    EXPECT_EQ(songs::ParseSongFile(songs::SerializeSongFile(items)), items);
  }
}

}  // namespace
