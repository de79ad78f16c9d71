// The song list file on disk: a file that is there but did not load is kept as "dat.txt.bak" before the first
// save writes over it, and one that cannot even be read then is not written over at all.
#include "app/songs/song_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace songs {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::string kSongs = "\xC7\xE0\xBB\xA8\xB4\xC9 C\r\n\xB5\xBE\xCF\xE3 G\r\n";  // 青花瓷 C, 稻香 G
// "青花瓷 C" and a second line in UTF-16 (little-endian, with its mark).
const std::string kUtf16 = std::string("\xFF\xFE\x52\x97\xB1\x82\xF7\x74\x20\x00\x43\x00\r\x00\n\x00", 16) +
                           std::string("\x3B\x7A\x99\x99\r\x00\n\x00", 8);

class SongFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/songs-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ / "dat.txt";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  SongFileStore Store() const { return SongFileStore(path_.wstring()); }
  fs::path Backup() const { return folder_ / "dat.txt.bak"; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  fs::path path_;
};

TEST(SongFileText, TellsASongFileFromOneASaveWouldLose) {
  const struct {
    const char* what;
    std::string bytes;
    bool text;
  } cases[] = {
      {"GBK lines", kSongs, true},
      {"empty", "", true},
      {"a last line without line end", "a\r\nb", true},
      {"zero padding after the last line", std::string("a\r\n\0\0\0", 6), true},
      {"a Ctrl+Z at the end", "a\r\n\x1A", true},
      {"padding with line ends", std::string("a\r\n\0\r\n\0", 7), true},
      {"a zero inside a line is the line's", std::string("a\0b\r\nc\r\n", 8), true},
      {"UTF-16 little-endian mark", kUtf16, false},
      {"UTF-16 big-endian mark", std::string("\xFE\xFF\x00\x61\x00\r\x00\n", 8), false},
      {"UTF-16 without a mark", std::string("a\0b\0\r\0\n\0c\0d\0", 12), false},
      {"text after a Ctrl+Z",
       "a\r\n\x1A"
       "b\r\n",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSongFileText(c.bytes), c.text) << c.what;
}

TEST_F(SongFileStoreTest, ALoadedFileIsSavedWithoutBackup) {
  WriteFile(path_, kSongs);
  SongFileStore store = Store();
  SongList list;
  EXPECT_EQ(store.Load(list), SongFileLoad::kLoaded);
  EXPECT_EQ(list.Size(), 2u);
  list.Append("new");
  EXPECT_EQ(store.Save(SongFileSnapshot(list)), SongFileSave::kSaved);
  EXPECT_EQ(ReadFile(path_), kSongs + "new\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"dat.txt"});
}

TEST_F(SongFileStoreTest, AMissingFileIsCreatedWithoutBackup) {
  SongFileStore store = Store();
  SongList list;
  EXPECT_EQ(store.Load(list), SongFileLoad::kMissing);
  list.Append("new");
  EXPECT_EQ(store.Save(SongFileSnapshot(list)), SongFileSave::kSaved);
  EXPECT_EQ(ReadFile(path_), "new\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"dat.txt"});
}

// A UTF-16 file loads as no song at all, and the first save keeps it byte for byte, over an older backup;
// later saves leave that backup alone.
TEST_F(SongFileStoreTest, AFileThatIsNotTextIsKeptBeforeTheFirstSave) {
  WriteFile(path_, kUtf16);
  WriteFile(Backup(), "older backup");
  SongFileStore store = Store();
  SongList list;
  list.Append("left from before");
  EXPECT_EQ(store.Load(list), SongFileLoad::kNotText);
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(ReadFile(path_), kUtf16) << "loading alone changes nothing";
  list.Append("new");
  EXPECT_EQ(store.Save(SongFileSnapshot(list)), SongFileSave::kSaved);
  EXPECT_EQ(ReadFile(Backup()), kUtf16);
  EXPECT_EQ(ReadFile(path_), "new\r\n");

  WriteFile(Backup(), "kept");
  list.Append("newer");
  EXPECT_EQ(store.Save(SongFileSnapshot(list)), SongFileSave::kSaved);
  EXPECT_EQ(ReadFile(Backup()), "kept") << "only the first save keeps the old file";
}

// What cannot be read cannot be kept, so it is not written over: here the song file is a folder.
TEST_F(SongFileStoreTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  ASSERT_TRUE(fs::create_directory(path_));
  WriteFile(path_ / "inside", "x");
  SongFileStore store = Store();
  SongList list;
  EXPECT_EQ(store.Load(list), SongFileLoad::kUnreadable);
  list.Append("new");
  EXPECT_EQ(store.Save(SongFileSnapshot(list)), SongFileSave::kOldFileNotKept);
  EXPECT_EQ(store.Save(SongFileSnapshot(list)), SongFileSave::kOldFileNotKept) << "and again";
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(ReadFile(path_ / "inside"), "x");
  EXPECT_EQ(Entries(), std::vector<std::string>{"dat.txt"});

  // Once it can be read (the other program let it go), the save keeps it and goes through.
  fs::remove_all(path_);
  WriteFile(path_, kSongs);
  EXPECT_EQ(store.Save(SongFileSnapshot(list)), SongFileSave::kSaved);
  EXPECT_EQ(ReadFile(Backup()), kSongs);
  EXPECT_EQ(ReadFile(path_), "new\r\n");
}

}  // namespace
}  // namespace songs
