/*
 * Songs go into a SongList, are pushed into a real list box through ShowNewLines, and are read
 * back from the control to be compared with the list's own lines. SongList holds GBK bytes while
 * the control holds wide text, so comparing the two means decoding the lines first. The list and
 * the control are changed by separate calls: a test changes the list, then brings the control up
 * to date and checks that both agree.
 */
#include "app/songs/song_list_view.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/songs/song_list_search.h"
#include "platform/text_encoding.h"

namespace {

// A real extended-selection list box, as on the song page, showing a SongList.
class SongListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ = CreateWindowExW(0, L"ListBox", L"",
                            WS_POPUP | LBS_EXTENDEDSEL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 0, 0, 256,
                            114, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override { DestroyWindow(list_); }

  std::vector<std::wstring> Items() const {
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(songs::ListItemText(list_, i));
    return items;
  }

  // Runs the lines through FromGbk, so a line with invalid bytes is expected to appear as that
  // decoder renders it, with no fixed text assumed.
  std::vector<std::wstring> Shown(const songs::SongList& songs) const {
    std::vector<std::wstring> shown;
    for (const std::string& line : songs.Lines()) shown.push_back(platform::FromGbk(line));
    return shown;
  }

  HWND list_ = nullptr;
};

TEST_F(SongListViewTest, TheListBoxShowsEveryLineInOrderWithItemValueZero) {
  songs::SongList songs;
  // 青花瓷, a line with a stray byte, one in UTF-8, and a plain one.
  songs.LoadFromFileBytes("\xC7\xE0\xBB\xA8\xB4\xC9   C\r\nstray \x80 byte\r\n\xE9\x9D\x92 utf-8\r\n520\r\n");
  songs::ShowNewLines(list_, songs, true);
  EXPECT_EQ(Items(), Shown(songs));
  EXPECT_EQ(Items()[0], L"青花瓷   C");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SendMessageW(list_, LB_GETITEMDATA, i, 0), 0) << i;
  // The view shows the lines; the list keeps their bytes whatever the display made of them.
  EXPECT_EQ(songs.Lines()[1], "stray \x80 byte");

  songs.Append("\xD0\xC2\xB8\xE8");  // 新歌
  songs::ShowNewLines(list_, songs, false);
  EXPECT_EQ(Items().back(), L"新歌");
  EXPECT_EQ(Items(), Shown(songs));
}

TEST_F(SongListViewTest, RemovingTheSelectedItemsKeepsListAndViewInStep) {
  songs::SongList songs;
  for (const char* line : {"1", "2", "3", "4", "5", "6", "7"}) songs.Append(line);
  songs::ShowNewLines(list_, songs, false);
  for (int index : {1, 4, 6}) SendMessageW(list_, LB_SETSEL, TRUE, index);
  // The indexes are taken once, before either side shrinks, because both removals below number the
  // items as they stood. Indexes 1, 4 and 6 are "2", "5" and "7", which leaves "1", "3", "4" and
  // "6".
  const std::vector<int> selected = songs::SelectedItems(list_);
  ASSERT_EQ(selected, (std::vector<int>{1, 4, 6}));
  songs.Remove(selected);
  songs::RemoveItems(list_, selected);
  EXPECT_EQ(songs.Lines(), (std::vector<std::string>{"1", "3", "4", "6"}));
  EXPECT_EQ(Items(), Shown(songs));
  EXPECT_TRUE(songs::SelectedItems(list_).empty());
}

}  // namespace
