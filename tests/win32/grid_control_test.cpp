/*
 * Drives a real grid window through Windows messages and checks what it shows, stores and reports.
 * A fixture builds a visible host window holding a filled chart, and its edit handler notes the
 * reported cells, so that tests can tell edits by the user from text set by the program. Mouse,
 * key and scroll messages go straight to the grid or its edit box and are handled before the next
 * step. Other tests save the chart to a temporary folder and load it again, offer damaged files,
 * paint into a bitmap, and destroy the window during an edit.
 */
#include "platform/grid_control.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/songs/key_chart_cells.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// The song page's key chart: 13 rows x 9 columns with titles, the title column 35 pixels wide, in a
// 296 x 208 control, so that the cells need both scroll bars.
constexpr int kRows = 13;
// Both counts include the titles in row 0 and column 0, so the editable cells are rows 1 to 12 and
// columns 1 to 8.
constexpr int kColumns = 9;
constexpr int kTitleColumnWidth = 35;
constexpr int kWidth = 296;
constexpr int kHeight = 208;

// Packs client coordinates as mouse messages carry them, x in the low word and y in the high word.
LPARAM PointAt(int x, int y) { return MAKELPARAM(x, y); }

// Client position of the middle of a cell while the grid is not scrolled.
LPARAM CellCentre(int row, int column) {
  // Only the title column has its own width: column 0 gives x = 17, and column 2 gives 35 plus one
  // and a half default widths. On a scrolled grid the same point falls on another cell.
  const int x = column == 0 ? kTitleColumnWidth / 2
                            : kTitleColumnWidth + (column - 1) * GridControl::kDefaultColumnWidth +
                                  GridControl::kDefaultColumnWidth / 2;
  return PointAt(x, row * GridControl::kRowHeight + GridControl::kRowHeight / 2);
}

std::wstring TempFolder() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // The process id and tick count keep the folders of different runs apart.
  std::wstring folder = std::wstring(base) + L"lanxi_grid_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                        std::to_wstring(GetTickCount());
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  // A folder that cannot be searched gives an empty list.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS empties an existing file, so a short content written over a longer one leaves no
  // old tail. The ASSERT below needs a function that returns void, and it leaves only this helper,
  // not the calling test.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened reads as empty. Otherwise blocks are appended until a read
  // returns no bytes, which marks the end of the file.
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

class GridControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LanxiGridTestHost";
    // The class outlives each test, so later calls fail because it is already registered; the
    // window is then created from the existing class.
    RegisterClassW(&wc);
    // The host has to be visible, because IsWindowVisible on the edit box is true only when its
    // parents are visible too.
    host_ = CreateWindowExW(0, wc.lpszClassName, L"grid test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                            400, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(host_, nullptr);
    grid_ = MakeKeyChart();
    ASSERT_NE(grid_, nullptr);
    // Connected after the chart is filled, so edits_ starts empty for each test.
    grid_->OnCellEdited([this](int row, int column) { edits_.emplace_back(row, column); });
    folder_ = TempFolder();
  }

  void TearDown() override {
    // The files go first, because RemoveDirectory removes only an empty folder.
    for (const auto& name : FolderEntries(folder_)) DeleteFileW((folder_ + L"\\" + name).c_str());
    RemoveDirectoryW(folder_.c_str());
    // Destroying the host destroys the grid window in it, and the grid object goes with its
    // window, so grid_ is not deleted here.
    if (host_) DestroyWindow(host_);
  }

  GridControl* MakeKeyChart() {
    GridControl* grid = GridControl::Create(host_, 10, 10, kWidth, kHeight, 100);
    if (!grid) return nullptr;
    grid->SetDimensions(kRows, kColumns);
    grid->SetColumnWidth(0, kTitleColumnWidth);
    // Both loops start at 1, which leaves the corner cell (0, 0) without text.
    for (int r = 1; r < kRows; ++r) grid->SetCellText(r, 0, std::to_wstring(r));
    for (int c = 1; c < kColumns; ++c) grid->SetCellText(0, c, L"歌曲名称 " + std::to_wstring(c));
    return grid;
  }

  // Double-clicks a cell and types `text` into the edit box that opens; false when none opens.
  bool StartEditingAndType(int row, int column, std::wstring_view text) {
    SendMessageW(grid_->Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, CellCentre(row, column));
    HWND editor = grid_->Editor();
    if (!editor || !IsWindowVisible(editor)) return false;
    // Selects the whole text, so the first typed character replaces it. With an empty text the
    // selection simply stays for whatever the caller sends next.
    SendMessageW(editor, EM_SETSEL, 0, -1);
    for (wchar_t ch : text) SendMessageW(editor, WM_CHAR, ch, 1);
    return true;
  }

  // Sends the key straight to the target whatever has the focus. No WM_CHAR follows, since no
  // message loop translates the key; typed text has to be sent as WM_CHAR.
  void PressKey(HWND target, WPARAM key) {
    SendMessageW(target, WM_KEYDOWN, key, 1);
    SendMessageW(target, WM_KEYUP, key, 0xC0000001);
  }

  HWND host_ = nullptr;
  GridControl* grid_ = nullptr;
  // Cells reported by the grid as (row, column), in the order of the reports.
  std::vector<std::pair<int, int>> edits_;
  std::wstring folder_;
};

TEST_F(GridControlTest, IsAWindowOfItsOwnClassThatFindsItsObject) {
  wchar_t name[32];
  GetClassNameW(grid_->Hwnd(), name, 32);
  EXPECT_STREQ(name, kGridClassName);
  EXPECT_EQ(GridControl::FromHwnd(grid_->Hwnd()), grid_);
  // A window of another class has no grid object, and the lookup must say so with null.
  EXPECT_EQ(GridControl::FromHwnd(host_), nullptr);
  EXPECT_EQ(grid_->RowCount(), kRows);
  EXPECT_EQ(grid_->ColumnCount(), kColumns);
  EXPECT_EQ(grid_->ColumnWidth(0), kTitleColumnWidth);
  EXPECT_EQ(grid_->ColumnWidth(1), GridControl::kDefaultColumnWidth);
}

TEST_F(GridControlTest, EditingByDoubleClickAndEnterChangesTheCellAndReportsIt) {
  ASSERT_TRUE(StartEditingAndType(3, 2, L"月亮代表我的心"));
  PressKey(grid_->Editor(), VK_RETURN);
  EXPECT_EQ(grid_->Editor(), nullptr);
  EXPECT_EQ(grid_->CellText(3, 2), L"月亮代表我的心");
  EXPECT_EQ(edits_, (std::vector<std::pair<int, int>>{{3, 2}}));
  // Closing the edit box has to hand the focus back to the grid, or the arrow keys would stop
  // working after an edit.
  EXPECT_EQ(GetFocus(), grid_->Hwnd());
}

TEST_F(GridControlTest, EscapeCancelsTheEdit) {
  grid_->SetCellText(2, 1, L"old");
  ASSERT_TRUE(StartEditingAndType(2, 1, L"new"));
  PressKey(grid_->Editor(), VK_ESCAPE);
  EXPECT_EQ(grid_->Editor(), nullptr);
  EXPECT_EQ(grid_->CellText(2, 1), L"old");
  EXPECT_TRUE(edits_.empty());
}

TEST_F(GridControlTest, LosingTheFocusCommitsTheEdit) {
  ASSERT_TRUE(StartEditingAndType(4, 3, L"x"));
  // The edit box gets its focus loss before SetFocus returns, so the commit can be checked at
  // once.
  SetFocus(host_);
  EXPECT_EQ(grid_->Editor(), nullptr);
  EXPECT_EQ(grid_->CellText(4, 3), L"x");
  EXPECT_EQ(edits_, (std::vector<std::pair<int, int>>{{4, 3}}));
}

TEST_F(GridControlTest, OnlyRealChangesByTheUserAreReported) {
  grid_->SetCellText(5, 5, L"programme text");  // set by the program: no event
  SendMessageW(grid_->Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, CellCentre(5, 1));
  ASSERT_NE(grid_->Editor(), nullptr);
  PressKey(grid_->Editor(), VK_RETURN);  // opened and closed without typing
  // Types nothing but leaves the cell open for the two characters below. The cell goes from empty
  // to "a" and back to empty, so the grid must compare the texts, not just note that keys were
  // typed.
  ASSERT_TRUE(StartEditingAndType(5, 2, L""));
  SendMessageW(grid_->Editor(), WM_CHAR, L'a', 1);
  SendMessageW(grid_->Editor(), WM_CHAR, VK_BACK, 1);  // typed, then taken back: same text as before
  PressKey(grid_->Editor(), VK_RETURN);
  EXPECT_TRUE(edits_.empty());
  EXPECT_EQ(grid_->CellText(5, 5), L"programme text");
}

TEST_F(GridControlTest, KeysStartEditingTheCurrentCell) {
  ASSERT_TRUE(grid_->SetCurrentCell(6, 1));
  SetFocus(grid_->Hwnd());
  // A typed character replaces the cell's text.
  grid_->SetCellText(6, 1, L"before");
  // Sent to the grid, not to an edit box: the grid has to open the box itself and pass the
  // character on.
  SendMessageW(grid_->Hwnd(), WM_CHAR, L'Q', 1);
  ASSERT_NE(grid_->Editor(), nullptr);
  PressKey(grid_->Editor(), VK_RETURN);
  EXPECT_EQ(grid_->CellText(6, 1), L"Q");
  // F2 and Enter open the cell with its text.
  for (WPARAM key : {static_cast<WPARAM>(VK_F2), static_cast<WPARAM>(VK_RETURN)}) {
    // Enter has two roles: on the grid it opens the current cell, in the edit box it commits.
    PressKey(grid_->Hwnd(), key);
    HWND editor = grid_->Editor();
    ASSERT_NE(editor, nullptr) << key;
    wchar_t text[16] = {};
    GetWindowTextW(editor, text, 16);
    EXPECT_STREQ(text, L"Q");
    // Cancelled, so "Q" is still there for the next key and the single report comes from the typed
    // character.
    PressKey(editor, VK_ESCAPE);
  }
  EXPECT_EQ(edits_, (std::vector<std::pair<int, int>>{{6, 1}}));
}

TEST_F(GridControlTest, TitleCellsAreNotEditable) {
  // The corner, both ends of the title row and both ends of the title column.
  const std::pair<int, int> titles[] = {{0, 0}, {0, 1}, {0, 8}, {1, 0}, {12, 0}};
  ASSERT_TRUE(grid_->SetCurrentCell(2, 2));
  for (auto [row, column] : titles) {
    SendMessageW(grid_->Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, CellCentre(row, column));
    EXPECT_EQ(grid_->Editor(), nullptr) << row << "," << column;
    EXPECT_FALSE(grid_->SetCurrentCell(row, column));
  }
  // A refused SetCurrentCell must leave the current cell where it was, at (2, 2).
  EXPECT_EQ(grid_->CurrentRow(), 2);
  EXPECT_EQ(grid_->CurrentColumn(), 2);
  EXPECT_EQ(grid_->CellText(0, 1), L"歌曲名称 1");
  EXPECT_TRUE(edits_.empty());
}

TEST_F(GridControlTest, ArrowKeysMoveWithinTheCellsAndScrollThemIntoView) {
  ASSERT_TRUE(grid_->SetCurrentCell(1, 1));
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(grid_->Hwnd(), SB_HORZ, &info));
  EXPECT_EQ(info.nPos, 0);
  // The range covers the eight scrolled columns without the title column. nMax is the last
  // position itself, hence the minus 1.
  EXPECT_EQ(info.nMax, (kColumns - 1) * GridControl::kDefaultColumnWidth - 1);
  EXPECT_TRUE(GetWindowLongPtrW(grid_->Hwnd(), GWL_STYLE) & WS_HSCROLL);

  // From (1, 1) only 7 steps right and 11 steps down are possible, so 20 of each also check that
  // the extra presses stop at the last cell.
  for (int i = 0; i < 20; ++i) PressKey(grid_->Hwnd(), VK_RIGHT);
  for (int i = 0; i < 20; ++i) PressKey(grid_->Hwnd(), VK_DOWN);
  EXPECT_EQ(grid_->CurrentRow(), kRows - 1);
  EXPECT_EQ(grid_->CurrentColumn(), kColumns - 1);
  GetScrollInfo(grid_->Hwnd(), SB_HORZ, &info);
  // The furthest scroll position leaves a full page in view: a range of 0 to 799 with a page of
  // 250 would end at 550.
  EXPECT_EQ(info.nPos, info.nMax + 1 - static_cast<int>(info.nPage));
  // The last cell is clicked where it now shows: at the right and bottom edges of the client area.
  RECT client;
  GetClientRect(grid_->Hwnd(), &client);
  // The grid is scrolled to its end, so CellCentre no longer fits; a point 5 pixels in from the
  // corner hits the last cell instead.
  SendMessageW(grid_->Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, PointAt(client.right - 5, client.bottom - 5));
  EXPECT_NE(grid_->Editor(), nullptr);

  for (int i = 0; i < 20; ++i) PressKey(grid_->Hwnd(), VK_LEFT);
  for (int i = 0; i < 20; ++i) PressKey(grid_->Hwnd(), VK_UP);
  // The way back stops at row 1 and column 1, not in the titles.
  EXPECT_EQ(grid_->CurrentRow(), 1);
  EXPECT_EQ(grid_->CurrentColumn(), 1);
  GetScrollInfo(grid_->Hwnd(), SB_HORZ, &info);
  EXPECT_EQ(info.nPos, 0);
}

TEST_F(GridControlTest, ScrollBarsAndWheelMoveTheCellsUnderTheTitles) {
  auto position = [this](int bar) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(grid_->Hwnd(), bar, &info);
    return info.nPos;
  };
  // Line steps go from one column edge to the next.
  SendMessageW(grid_->Hwnd(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(position(SB_HORZ), GridControl::kDefaultColumnWidth);
  // Two steps forward and one back leave the grid one column along. SB_LINEDOWN and SB_LINEUP have
  // the same values as SB_LINERIGHT and SB_LINELEFT, so they serve for the horizontal bar too.
  SendMessageW(grid_->Hwnd(), WM_HSCROLL, SB_LINEDOWN, 0);
  SendMessageW(grid_->Hwnd(), WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(position(SB_HORZ), GridControl::kDefaultColumnWidth);
  // One wheel notch down moves three rows, never past the last row.
  SendMessageW(grid_->Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(position(SB_VERT), 3 * GridControl::kRowHeight);
  SendMessageW(grid_->Hwnd(), WM_VSCROLL, SB_BOTTOM, 0);
  SCROLLINFO vertical{sizeof vertical, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(grid_->Hwnd(), SB_VERT, &vertical);
  EXPECT_EQ(vertical.nPos, vertical.nMax + 1 - static_cast<int>(vertical.nPage));
  // Brings the rows back to the top while the columns stay scrolled by one, so the click below
  // meets row 2 but column 2.
  SendMessageW(grid_->Hwnd(), WM_VSCROLL, SB_TOP, 0);

  // Where column 1 was unscrolled, column 2 now shows; the title column and row stay put.
  SendMessageW(grid_->Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, CellCentre(2, 1));
  EXPECT_EQ(grid_->CurrentRow(), 2);
  EXPECT_EQ(grid_->CurrentColumn(), 2);
  ASSERT_NE(grid_->Editor(), nullptr);
  RECT editor;
  GetWindowRect(grid_->Editor(), &editor);
  // Two points map the whole rectangle from screen to grid coordinates.
  MapWindowPoints(nullptr, grid_->Hwnd(), reinterpret_cast<POINT*>(&editor), 2);
  // The scrolled cell starts right after the title column at 35, and the edit box lies one pixel
  // inside it, at 36.
  EXPECT_EQ(editor.left, kTitleColumnWidth + 1);
  PressKey(grid_->Editor(), VK_ESCAPE);
  SendMessageW(grid_->Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, CellCentre(0, 1));
  EXPECT_EQ(grid_->Editor(), nullptr);
}

TEST_F(GridControlTest, SavedCellsLoadIntoAFreshControl) {
  grid_->SetCellText(1, 1, L"甜蜜蜜");
  // A tab, a line break and a backslash could each be mistaken for part of the file's own layout,
  // so they must come back unchanged.
  grid_->SetCellText(2, 3, L"tab\there");
  grid_->SetCellText(3, 4, L"two\r\nlines");
  grid_->SetCellText(12, 8, L"back\\slash 表");
  const std::wstring path = folder_ + L"\\gjbg.ini";
  songs::KeyChartStore store(path);
  ASSERT_TRUE(songs::SaveKeyChart(*grid_, store));
  // Written in place of the old file, with no temporary left beside it.
  ASSERT_TRUE(songs::SaveKeyChart(*grid_, store));
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::wstring>{L"gjbg.ini"});
  // GBK on disk: 甜蜜蜜 is CC F0 C3 DB C3 DB.
  EXPECT_NE(ReadBytes(path).find("\xCC\xF0\xC3\xDB\xC3\xDB"), std::string::npos);

  // Given no size or titles, so whatever it shows after loading has come from the file.
  GridControl* fresh = GridControl::Create(host_, 10, 10, kWidth, kHeight, 101);
  ASSERT_NE(fresh, nullptr);
  // A store of its own, so the load cannot lean on anything the saving store still holds.
  songs::KeyChartStore freshStore(path);
  ASSERT_TRUE(songs::LoadKeyChart(*fresh, freshStore));
  ASSERT_EQ(fresh->RowCount(), kRows);
  ASSERT_EQ(fresh->ColumnCount(), kColumns);
  // Starts at 0, so the titles are compared as well.
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c)
      EXPECT_EQ(fresh->CellText(r, c), grid_->CellText(r, c)) << r << "," << c;
  }
  DestroyWindow(fresh->Hwnd());
}

TEST_F(GridControlTest, MissingTruncatedOrGarbageFilesLeaveTheGridAsItWas) {
  grid_->SetCellText(1, 1, L"keep");
  const std::wstring good = folder_ + L"\\good.ini";
  songs::KeyChartStore goodStore(good);
  ASSERT_TRUE(songs::SaveKeyChart(*grid_, goodStore));
  const std::string bytes = ReadBytes(good);
  // Differs from the saved "keep", so a load that changed cells before it found the damage would
  // show up.
  grid_->SetCellText(1, 1, L"current");

  const std::wstring bad = folder_ + L"\\bad.ini";
  // Empty, cut in half, short by a single byte, well-formed but with a foreign section, and plain
  // garbage. The cut files begin like a good one, so the damage shows only further in.
  const std::string contents[] = {
      "",
      bytes.substr(0, bytes.size() / 2),
      bytes.substr(0, bytes.size() - 1),
      "[配置]\r\nkey=value\r\n",
      std::string(5000, '\xFF'),
  };
  for (const std::string& content : contents) {
    WriteBytes(bad, content);
    songs::KeyChartStore badStore(bad);
    EXPECT_FALSE(songs::LoadKeyChart(*grid_, badStore));
  }
  songs::KeyChartStore missingStore(folder_ + L"\\missing.ini");
  EXPECT_FALSE(songs::LoadKeyChart(*grid_, missingStore));
  EXPECT_EQ(grid_->CellText(1, 1), L"current");
  EXPECT_EQ(grid_->CellText(0, 1), L"歌曲名称 1");
  EXPECT_EQ(grid_->RowCount(), kRows);
  EXPECT_EQ(grid_->ColumnCount(), kColumns);
}

TEST_F(GridControlTest, PrintClientDrawsTitlesAndCellsInTheirColours) {
  grid_->SetCellText(1, 1, L"WWWW");
  RECT client;
  GetClientRect(grid_->Hwnd(), &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // The negative height makes the bitmap's first row the top one. The client area starts at (0,
  // 0), so right and bottom are its width and height.
  info.bmiHeader = {sizeof info.bmiHeader, client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A colour the grid never uses shows any pixel that the grid left unpainted.
  const COLORREF unpainted = RGB(255, 0, 255);
  HBRUSH brush = CreateSolidBrush(unpainted);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  SendMessageW(grid_->Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);

  const COLORREF headerColour = GetSysColor(COLOR_BTNFACE);
  const COLORREF cellColour = GetSysColor(COLOR_WINDOW);
  // If the system used one colour for both, the checks below could not tell titles from cells.
  ASSERT_NE(headerColour, cellColour);
  // Corner, column title and row title, each away from its text.
  EXPECT_EQ(GetPixel(dc, 3, 3), headerColour);
  EXPECT_EQ(GetPixel(dc, kTitleColumnWidth + 3, 3), headerColour);
  EXPECT_EQ(GetPixel(dc, 3, GridControl::kRowHeight * 4 + 3), headerColour);
  // An empty cell away from the current one.
  const int emptyX = kTitleColumnWidth + GridControl::kDefaultColumnWidth * 2 + 10;
  // The point lies in cell (3, 3): two default widths past the title column plus 10 pixels, and
  // the middle of row 3. Only cell (1, 1) and the titles have text.
  const int emptyY = GridControl::kRowHeight * 3 + GridControl::kRowHeight / 2;
  EXPECT_EQ(GetPixel(dc, emptyX, emptyY), cellColour);
  // The text of cell (1, 1) leaves ink in the cell's middle; no pixel was left unpainted.
  int ink = 0;
  // Scans 36 pixels along the middle line of the cell, which the slanted strokes of the W letters
  // cross.
  for (int x = kTitleColumnWidth + 4; x < kTitleColumnWidth + 40; ++x) {
    if (GetPixel(dc, x, GridControl::kRowHeight + GridControl::kRowHeight / 2) != cellColour) ++ink;
  }
  EXPECT_GT(ink, 0);
  int left = 0;
  // Samples every third pixel in both directions, which finds unpainted areas without reading the
  // whole bitmap.
  for (int x = 0; x < client.right; x += 3) {
    for (int y = 0; y < client.bottom; y += 3) left += GetPixel(dc, x, y) == unpainted ? 1 : 0;
  }
  EXPECT_EQ(left, 0);

  // The bitmap has to be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(GridControlTest, ObjectGoesWithItsWindow) {
  GridControl* extra = GridControl::Create(host_, 0, 0, 100, 100, 102);
  ASSERT_NE(extra, nullptr);
  // CellCentre assumes this title width, so the new grid needs it before the click on (1, 1).
  extra->SetColumnWidth(0, kTitleColumnWidth);
  HWND hwnd = extra->Hwnd();
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, CellCentre(1, 1));
  ASSERT_NE(extra->Editor(), nullptr);
  // Destroyed while an edit is open: the edit may still be committed as its box loses the focus, while the
  // object is alive; nothing is reported once it is gone.
  SendMessageW(extra->Editor(), WM_CHAR, L'z', 1);
  std::vector<std::pair<int, int>> reported;
  // The handler refers to a local vector, which is still alive while DestroyWindow runs and may
  // commit the edit.
  extra->OnCellEdited([&reported](int row, int column) { reported.emplace_back(row, column); });
  DestroyWindow(hwnd);
  // Either outcome is accepted, no report or one for cell (1, 1), but not a second report.
  EXPECT_LE(reported.size(), 1u);
  for (const auto& cell : reported) EXPECT_EQ(cell, std::make_pair(1, 1));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(GridControl::FromHwnd(hwnd), nullptr);
}

}  // namespace
}  // namespace platform
