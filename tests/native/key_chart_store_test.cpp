#include "app/songs/key_chart_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace songs {
namespace {

std::wstring W(const std::string& path) { return std::filesystem::path(path).wstring(); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const Grid kChart = {{"", "\xB8\xE8"}, {"C", "\xC7\xE0\xBB\xA8\xB4\xC9"}};  // 歌, 青花瓷
const Grid kEdited = {{"", "\xB8\xE8"}, {"C", "new"}};

class KeyChartStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/songs-chart-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/gjbg.ini";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    std::remove((path_ + ".bak").c_str());
    rmdir((path_ + ".dir").c_str());
    rmdir(folder_.c_str());
  }
  std::string folder_;
  std::string path_;
};

TEST_F(KeyChartStoreTest, ALoadedChartIsSavedWithoutBackup) {
  WriteFile(path_, SerializeGrid(kChart));
  KeyChartStore store(W(path_));
  EXPECT_EQ(store.Load(), kChart);
  ASSERT_TRUE(store.Save(kEdited));
  EXPECT_EQ(ParseGrid(ReadFile(path_)), kEdited);
  EXPECT_FALSE(Exists(store.BackupPath()));
}

TEST_F(KeyChartStoreTest, AMissingFileIsCreatedWithoutBackup) {
  KeyChartStore store(W(path_));
  EXPECT_EQ(store.Load(), std::nullopt);
  ASSERT_TRUE(store.Save(kChart));
  EXPECT_EQ(ParseGrid(ReadFile(path_)), kChart);
  EXPECT_FALSE(Exists(store.BackupPath()));
}

// A file that is there but does not load is kept byte for byte as "gjbg.ini.bak" before the first save
// replaces it, over any older backup; later saves leave that backup alone.
TEST_F(KeyChartStoreTest, AFileThatDidNotLoadIsKeptBeforeTheFirstSave) {
  const std::string good = SerializeGrid(kChart);
  const std::string damaged[] = {
      good.substr(0, good.size() - 1),             // cut short
      good.substr(0, 20) + "x" + good.substr(21),  // one byte changed
      "[\xC5\xE4\xD6\xC3]\r\nkey=value\r\n",       // an INI file from elsewhere
      std::string("\0\xFF\xFE", 3),
      "",
  };
  for (const std::string& old : damaged) {
    WriteFile(path_, old);
    WriteFile(path_ + ".bak", "older backup");
    KeyChartStore store(W(path_));
    EXPECT_EQ(store.Load(), std::nullopt);
    EXPECT_EQ(ReadFile(path_), old) << "loading alone changes nothing";
    ASSERT_TRUE(store.Save(kEdited));
    EXPECT_EQ(ReadFile(store.BackupPath()), old);
    EXPECT_EQ(ParseGrid(ReadFile(path_)), kEdited);

    WriteFile(store.BackupPath(), "kept");
    ASSERT_TRUE(store.Save(kChart));
    EXPECT_EQ(ReadFile(store.BackupPath()), "kept") << "only the first save keeps the old file";
  }
}

// What cannot be kept is not overwritten: a chart path that is a folder gives a failed save and stays.
TEST_F(KeyChartStoreTest, ASaveThatCannotKeepTheOldFileFailsAndWritesNothing) {
  KeyChartStore store(W(path_ + ".dir"));
  ASSERT_EQ(mkdir((path_ + ".dir").c_str(), 0700), 0);
  EXPECT_EQ(store.Load(), std::nullopt);
  EXPECT_FALSE(store.Save(kChart));
  EXPECT_FALSE(Exists(store.BackupPath()));

  KeyChartStore nowhere(W(folder_ + "/missing/gjbg.ini"));
  EXPECT_EQ(nowhere.Load(), std::nullopt);
  EXPECT_FALSE(nowhere.Save(kChart));
}

}  // namespace
}  // namespace songs
