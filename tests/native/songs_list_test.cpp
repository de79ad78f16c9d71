#include "app/songs/song_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/songs/song_file.h"
#include "tests/native/read_only_folder.h"

namespace {

using Lines = std::vector<std::string>;

std::wstring W(const std::string& path) { return std::filesystem::path(path).wstring(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SongListFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/songs-list-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/dat.txt";
  }
  void TearDown() override {
    chmod(folder_.c_str(), 0700);
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  std::string folder_;
  std::string path_;
};

struct EditCase {
  const char* what;
  Lines before;
  std::vector<int> removed;
  Lines after;
};

TEST(SongList, RemoveTakesExactlyTheGivenLinesAndKeepsTheOrder) {
  const Lines seven = {"1", "2", "3", "4", "5", "6", "7"};
  const EditCase cases[] = {
      {"items 2, 5 and 7", seven, {1, 4, 6}, {"1", "3", "4", "6"}},
      {"any order", seven, {6, 1, 4}, {"1", "3", "4", "6"}},
      {"repeated index", seven, {2, 2}, {"1", "2", "4", "5", "6", "7"}},
      {"out of range", seven, {-1, 7, 100}, seven},
      {"all", {"a", "b"}, {0, 1}, {}},
      {"nothing", {"a"}, {}, {"a"}},
      {"empty list", {}, {0}, {}},
      {"equal lines, one removed", {"x", "x", "x"}, {1}, {"x", "x"}},
  };
  for (const EditCase& c : cases) {
    songs::SongList list;
    for (const std::string& line : c.before) list.Append(line);
    list.Remove(c.removed);
    EXPECT_EQ(list.Lines(), c.after) << c.what;
  }
}

TEST(SongList, AppendKeepsAnyTextAsItIsAtTheEnd) {
  songs::SongList list;
  list.LoadFromFileBytes("one\r\ntwo\r\n");
  const std::string prompt = "\xCA\xE4\xC8\xEB\xCA\xD7\xD7\xD6\xC4\xB8\xB2\xE9\xD1\xAF";  // 输入首字母查询
  list.Append(prompt);
  list.Append("one");  // duplicates are not checked
  list.Append("\x80\xFF");
  EXPECT_EQ(list.Lines(), (Lines{"one", "two", prompt, "one", "\x80\xFF"}));
  list.LoadFromFileBytes("");
  EXPECT_EQ(list.Size(), 0u);
}

// Lines that are not valid GBK, as another editor or a damaged file leaves them: each comes back from a load
// and a save byte for byte, CR LF ended, with only the empty lines dropped.
TEST_F(SongListFiles, LinesThatAreNotGbkRoundTripByteForByte) {
  const Lines odd = {
      "\x80",                                              // a byte that starts no GBK character
      "\xFF\xFE",                                          // not GBK, looks like a UTF-16 byte order mark
      "\xEF\xBB\xBF\xE9\x9D\x92\xE8\x8A\xB1\xE7\x93\xB7",  // UTF-8 with a byte order mark: 青花瓷
      "abc\xC7",                                           // a lead byte cut off at the line end
      "\xC7\xE0\x7F \xB4\xF3",                             // a lead byte before DEL
      "\xA1\x20\xA1\xA1",              // a lead byte before a space, then a full-width space
      "\xB4\xF3\xB5\xF7\xFF",          // 大调 and a stray byte
      "tab\tand \x1A inside",          // control bytes inside a line
      std::string("nul\0inside", 10),  // a NUL inside a line
      "cr\rinside",                    // a lone CR that does not end the line
      "\x81\x30\x81\x30",              // GB18030 four-byte form, not GBK
  };
  std::string file;
  for (const std::string& line : odd) file += line + (line.size() % 2 ? "\n" : "\r\n\r\n");
  WriteFile(path_, file);

  songs::SongList list;
  list.LoadFromFileBytes(ReadFile(path_));
  ASSERT_EQ(list.Lines(), odd);
  ASSERT_TRUE(songs::SongFileSnapshot(list).WriteTo(W(path_)));
  std::string expected;
  for (const std::string& line : odd) expected += line + "\r\n";
  EXPECT_EQ(ReadFile(path_), expected);
}

// A save writes the list as it was when the save began, whatever is done to the list afterwards.
TEST_F(SongListFiles, SaveWritesTheListAsItWasWhenTheSaveBegan) {
  songs::SongList list;
  list.LoadFromFileBytes("a\r\nb\r\nc\r\n");
  const songs::SongFileSnapshot snapshot(list);
  list.Remove({0, 2});
  list.Append("d");
  list.LoadFromFileBytes("x\r\n");
  ASSERT_TRUE(snapshot.WriteTo(W(path_)));
  EXPECT_EQ(ReadFile(path_), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(list.Lines(), Lines{"x"});
}

TEST_F(SongListFiles, EmptyListWritesAnEmptyFileAndAMissingFolderFailsTheSave) {
  WriteFile(path_, "old\r\n");
  songs::SongList list;
  ASSERT_TRUE(songs::SongFileSnapshot(list).WriteTo(W(path_)));
  EXPECT_EQ(ReadFile(path_), "");

  list.Append("new");
  EXPECT_FALSE(songs::SongFileSnapshot(list).WriteTo(W(folder_ + "/missing/dat.txt")));
}

TEST_F(SongListFiles, AReadOnlyFolderGivesAFailedSaveAndKeepsTheOldFile) {
  WriteFile(path_, "old\r\n");
  songs::SongList list;
  list.Append("new");
  const std::optional<bool> saved =
      read_only_folder::With(folder_, [&] { return songs::SongFileSnapshot(list).WriteTo(W(path_)); });
  ASSERT_TRUE(saved.has_value()) << "the folder could not be made read-only here";
  EXPECT_FALSE(*saved);
  EXPECT_EQ(ReadFile(path_), "old\r\n");
}

}  // namespace
