#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/songs/song_list_search.h"
#include "platform/text_encoding.h"

namespace {

LRESULT CALLBACK PassOn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// A real extended-selection list box, as on the song page, holding `lines`, and subclassed as a control with
// events or a skin is, so that the search also works through a subclass.
class SongListSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ = CreateWindowExW(0, L"ListBox", L"",
                            WS_POPUP | LBS_EXTENDEDSEL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 0, 0, 256,
                            114, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(list_, nullptr);
    ASSERT_TRUE(SetWindowSubclass(list_, PassOn, 1, 0));
  }
  void TearDown() override {
    RemoveWindowSubclass(list_, PassOn, 1);
    DestroyWindow(list_);
  }

  void Fill(const std::vector<std::wstring>& lines) {
    for (const std::wstring& line : lines) {
      SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
      lines_.push_back(platform::ToGbk(line));
    }
  }

  std::vector<int> Selected() {
    std::vector<int> selected;
    int count = static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      if (SendMessageW(list_, LB_GETSEL, i, 0) > 0) selected.push_back(i);
    }
    return selected;
  }

  void Search(const wchar_t* text) { songs::ApplySearchToList(list_, lines_, platform::ToGbk(text)); }

  HWND list_ = nullptr;
  std::vector<std::string> lines_;
};

const std::vector<std::wstring> kLines = {L"青花瓷   C  大调", L"稻香     D  大调", L"520我爱你  E  小调",
                                          L"晴天     G  大调"};

struct Case {
  const wchar_t* search;
  std::vector<int> selected;
};
const Case kCases[] = {
    {L"qhc", {0}}, {L"QHC", {0}},  {L"hc", {0}},       {L"q", {0, 3}}, {L"C", {0}},
    {L"520", {2}}, {L"青花", {0}}, {L"dt", {0, 1, 3}}, {L"xyz", {}},   {L"输入首字母查询", {}},
};

TEST_F(SongListSearchTest, SelectsExactlyTheMatchingLines) {
  Fill(kLines);
  for (const Case& c : kCases) {
    SendMessageW(list_, LB_SETSEL, TRUE, -1);  // whatever was selected before does not survive a search
    Search(c.search);
    EXPECT_EQ(Selected(), c.selected) << platform::ToGbk(c.search);
  }
}

// Typing changes the selection from whatever the previous text left: it grows, shrinks, moves and empties.
// Each search must end exactly where a search from no selection would, with the last match as caret and
// anchor (as selecting the matches one by one leaves them).
TEST_F(SongListSearchTest, AnyPreviousSearchLeavesNoTrace) {
  Fill(kLines);
  for (const Case& before : kCases) {
    for (const Case& after : kCases) {
      Search(before.search);
      Search(after.search);
      const std::string label = platform::ToGbk(before.search) + " then " + platform::ToGbk(after.search);
      EXPECT_EQ(Selected(), after.selected) << label;
      if (!after.selected.empty()) {
        EXPECT_EQ(SendMessageW(list_, LB_GETCARETINDEX, 0, 0), after.selected.back()) << label;
        EXPECT_EQ(SendMessageW(list_, LB_GETANCHORINDEX, 0, 0), after.selected.back()) << label;
      }
    }
  }
}

TEST_F(SongListSearchTest, EmptySearchClearsTheSelectionAndEmptyListIsFine) {
  Fill(kLines);
  SendMessageW(list_, LB_SETSEL, TRUE, -1);
  Search(L"");
  EXPECT_TRUE(Selected().empty());

  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  lines_.clear();
  Search(L"q");
  EXPECT_TRUE(Selected().empty());
}

}  // namespace
