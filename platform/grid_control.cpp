#include "platform/grid_control.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "platform/gdi_helpers.h"
#include "platform/window_subclass.h"

namespace platform {
namespace {

constexpr wchar_t kGridFontName[] = L"宋体";
constexpr int kGridFontPoints = 9;
constexpr UINT_PTR kEditorSubclassId = 1;
constexpr int kEditorControlId = 1;
// Text keeps this distance from the cell's left and right edges.
constexpr int kTextPadding = 3;
constexpr int kWheelRows = 3;

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

// Falls back to a stock font when creation fails, so the destructor has to tell the two apart
// before deleting.
HFONT CreateGridFont(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  // The negative sign asks for a character height rather than a cell height. At 96 dpi this is -(9
  // * 96 / 72) = -12, at 144 dpi -18.
  const int height = -MulDiv(kGridFontPoints, dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96, 72);
  if (dc) ReleaseDC(hwnd, dc);
  HFONT font =
      CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kGridFontName);
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// An opaque text call without text fills the rectangle with the background colour, so no brush has
// to be created. The colour stays set in the DC, which does not affect the cell texts because they
// are drawn in transparent mode.
void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

GridControl* GridControl::Create(HWND parent, int x, int y, int width, int height, int id) {
  // The class is registered at the first call and the static keeps the outcome: after a failure,
  // later calls return null without trying again. A class that already exists counts as success.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Without this style the second press of a double click would arrive as another WM_LBUTTONDOWN
    // and would not open the editor.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &GridControl::WindowProc;
    // Room for the object pointer. Windows zeroes these bytes, and WindowProc relies on that to
    // see that there is no object yet.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = ModuleInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kGridClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  if (!registered) return nullptr;
  HWND hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, kGridClassName, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                              x, y, width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              ModuleInstance(), nullptr);
  // The object already exists here, because WindowProc made it while CreateWindowExW was running.
  // The window owns it: callers must not delete it, and the pointer is dead once the window is
  // destroyed.
  return hwnd ? FromHwnd(hwnd) : nullptr;
}

// The class name is checked before the extra bytes are read, since another class may keep
// something else there or have none. Returns null for a null handle or a window of another class.
GridControl* GridControl::FromHwnd(HWND hwnd) {
  wchar_t className[32] = {};
  if (!hwnd || !GetClassNameW(hwnd, className, 32) || lstrcmpiW(className, kGridClassName) != 0)
    return nullptr;
  return reinterpret_cast<GridControl*>(GetWindowLongPtrW(hwnd, 0));
}

// Runs inside WM_NCCREATE, before creation is finished, so the scroll bars are left to WM_CREATE.
GridControl::GridControl(HWND hwnd) : hwnd_(hwnd) {
  ownFont_ = CreateGridFont(hwnd);
  cells_.assign(kDefaultRows, std::vector<std::wstring>(kDefaultColumns));
  columnWidths_.assign(kDefaultColumns, kDefaultColumnWidth);
  currentRow_ = 1;
  currentColumn_ = 1;
}

GridControl::~GridControl() {
  // The stock font belongs to the system. A font received through WM_SETFONT is not deleted here
  // either; it stays the property of whoever sent it.
  if (ownFont_ && ownFont_ != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(ownFont_);
  if (backBuffer_) DeleteObject(backBuffer_);
}

// Ties the object's life to the window: made at WM_NCCREATE, deleted at WM_NCDESTROY. Messages
// that find no object get the default handling.
LRESULT CALLBACK GridControl::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<GridControl*>(GetWindowLongPtrW(hwnd, 0));
  if (msg == WM_NCCREATE && !self) {
    self = new GridControl(hwnd);
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(self));
  }
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // Cleared before the delete, so that the window no longer points to a dead object. Nothing
    // after the delete may use `self`.
    SetWindowLongPtrW(hwnd, 0, 0);
    delete self;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  return self->HandleMessage(msg, wParam, lParam);
}

LRESULT GridControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      UpdateScrollBars();
      return 0;
    case WM_DESTROY:
      // Whatever is typed when the grid goes away is dropped: the handler may belong to a window that is
      // being torn down too.
      editing_ = false;
      // A focus loss that the edit box reports after this finds no edit open, and EndEdit returns
      // at once.
      return 0;
    case WM_SIZE:
      UpdateScrollBars();
      // The cell may have moved, because updating the scroll bars can pull the offsets back into
      // range.
      if (editing_) PlaceEditor();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    // Reports the background as erased: Paint covers the whole client area, so erasing first would
    // only flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      if (dc) Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (editor_) SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
      if (LOWORD(lParam)) InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(Font());
    case WM_GETDLGCODE:
      // In a dialog-style message loop the arrow keys would otherwise move the focus to another
      // control.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The frame of the current cell changes colour with the focus, so it has to be drawn again.
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_HSCROLL:
      OnScroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      OnScroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      // One notch away from the user is a delta of 120 and gives 1, which takes three rows off the
      // offset; ScrollTo keeps the result in range.
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      ScrollTo(scrollX_, scrollY_ - notches * kWheelRows * kRowHeight);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Taking the focus also ends an edit in progress (the edit box commits when it loses the focus).
      SetFocus(hwnd_);
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      int row = 0;
      int column = 0;
      // SetCurrentCell refuses title cells and positions outside the grid, so a double click there
      // opens no editor and the indexes used below are valid.
      if (HitTest(point, row, column) && SetCurrentCell(row, column) && msg == WM_LBUTTONDBLCLK) {
        BeginEdit(cells_[row][column], false);
      }
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT:
          MoveCurrent(0, -1);
          return 0;
        case VK_RIGHT:
          MoveCurrent(0, 1);
          return 0;
        case VK_UP:
          MoveCurrent(-1, 0);
          return 0;
        case VK_DOWN:
          MoveCurrent(1, 0);
          return 0;
        case VK_F2:
        case VK_RETURN:
          // The current cell is -1, -1 when the grid has nothing but titles; this check keeps that
          // from being used as an index.
          if (IsEditableCell(currentRow_, currentColumn_))
            BeginEdit(cells_[currentRow_][currentColumn_], false);
          return 0;
      }
      break;
    case WM_CHAR: {
      // Control characters are passed over, among them the one that follows the Enter key which
      // has just opened the editor.
      const wchar_t ch = static_cast<wchar_t>(wParam);
      // Typing over a cell starts editing it with the typed character in place of the old text.
      if (ch >= L' ' && ch != 0x7F && IsEditableCell(currentRow_, currentColumn_)) {
        BeginEdit(std::wstring_view(&ch, 1), true);
      }
      return 0;
    }
    case WM_COMMAND:
      // A command from a menu or accelerator has a zero lParam, which would equal `editor_` before
      // the first edit; the second test rules that out. Losing the focus commits what was typed.
      if (reinterpret_cast<HWND>(lParam) == editor_ && editor_ && HIWORD(wParam) == EN_KILLFOCUS)
        EndEdit(true);
      return 0;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

// Enter and Esc end an edit; the edit box swallows their characters so that no beep follows.
LRESULT CALLBACK GridControl::EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR refData) {
  auto* self = reinterpret_cast<GridControl*>(refData);
  switch (msg) {
    case WM_GETDLGCODE:
      return platform::DefSubclass(hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        self->EndEdit(wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L'\r' || wParam == L'\n' || wParam == 0x1B) return 0;
      break;
    case WM_NCDESTROY:
      platform::RemoveSubclass(hwnd, &GridControl::EditorProc, kEditorSubclassId);
      break;
  }
  return platform::DefSubclass(hwnd, msg, wParam, lParam);
}

// Texts and widths that still fit are kept; new cells are empty and new columns get the default
// width. Sizes outside the limits are clamped, not refused.
void GridControl::SetDimensions(int rows, int columns) {
  rows = std::clamp(rows, 0, kMaxRows);
  columns = std::clamp(columns, 0, kMaxColumns);
  // An edit whose cell is about to vanish is dropped without a callback, before the cell goes.
  if (editing_ && (editRow_ >= rows || editColumn_ >= columns)) EndEdit(false);
  cells_.resize(static_cast<size_t>(rows));
  // Covers old and new rows alike, so all rows keep the same length as `columnWidths_`. The
  // indexing elsewhere depends on this.
  for (auto& row : cells_) row.resize(static_cast<size_t>(columns));
  columnWidths_.resize(static_cast<size_t>(columns), kDefaultColumnWidth);
  // With 5 rows and 4 columns, a current cell of (8, 2) becomes (4, 2). A grid that had no current
  // cell gets (1, 1) once it has room for one.
  if (rows > 1 && columns > 1) {
    currentRow_ = std::clamp(currentRow_, 1, rows - 1);
    currentColumn_ = std::clamp(currentColumn_, 1, columns - 1);
  } else {
    currentRow_ = currentColumn_ = -1;
  }
  UpdateScrollBars();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// A negative width counts as 0. A column of width 0 takes no room, and HitTest does not find it.
void GridControl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= ColumnCount()) return;
  columnWidths_[static_cast<size_t>(column)] = std::max(width, 0);
  UpdateScrollBars();
  if (editing_) PlaceEditor();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

int GridControl::ColumnWidth(int column) const {
  return column >= 0 && column < ColumnCount() ? columnWidths_[static_cast<size_t>(column)] : 0;
}

// Positions outside the grid are ignored. This does not raise the edited callback, and an edit box
// open over the cell keeps its own text.
void GridControl::SetCellText(int row, int column, std::wstring_view text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return;
  cells_[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
  const RECT cell = CellRect(row, column);
  InvalidateRect(hwnd_, &cell, FALSE);
}

std::wstring GridControl::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// False for titles and for the -1 that means no current cell, so callers also use it as the bounds
// check before indexing `cells_`.
bool GridControl::IsEditableCell(int row, int column) const {
  return row >= 1 && row < RowCount() && column >= 1 && column < ColumnCount();
}

bool GridControl::SetCurrentCell(int row, int column) {
  if (!IsEditableCell(row, column)) return false;
  // Moving to another cell commits the open edit, which can run the edited callback before the
  // current cell changes.
  if (editing_ && (row != editRow_ || column != editColumn_)) EndEdit(true);
  currentRow_ = row;
  currentColumn_ = column;
  ScrollIntoView(row, column);
  InvalidateRect(hwnd_, nullptr, FALSE);
  return true;
}

void GridControl::MoveCurrent(int rowStep, int columnStep) {
  // Without a current cell there may be a single row or column, and the clamps below would then
  // get an upper limit under their lower one, which std::clamp does not allow.
  if (currentRow_ < 0) return;
  const int row = std::clamp(currentRow_ + rowStep, 1, RowCount() - 1);
  const int column = std::clamp(currentColumn_ + columnStep, 1, ColumnCount() - 1);
  SetCurrentCell(row, column);
}

GridControl::Cells GridControl::AllCells() const { return cells_; }

// The grid becomes as wide as the longest row, and shorter rows are filled with empty texts: rows
// of 3 and 5 cells give a 2 x 5 grid whose first row ends in two empty cells. An open edit is
// dropped, since its cell gets a new text.
void GridControl::SetAllCells(const Cells& cells) {
  if (editing_) EndEdit(false);
  std::size_t columns = 0;
  for (const auto& row : cells) columns = std::max(columns, row.size());
  // The limits are applied before the casts, so a very large size cannot overflow int.
  SetDimensions(static_cast<int>(std::min<std::size_t>(cells.size(), kMaxRows)),
                static_cast<int>(std::min<std::size_t>(columns, kMaxColumns)));
  for (std::size_t r = 0; r < cells_.size(); ++r) {
    for (std::size_t c = 0; c < cells_[r].size(); ++c) {
      cells_[r][c] = c < cells[r].size() ? cells[r][c] : std::wstring();
    }
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
}

int GridControl::TitleColumnWidth() const { return ColumnCount() > 0 ? columnWidths_[0] : 0; }

int GridControl::TitleRowHeight() const { return RowCount() > 0 ? kRowHeight : 0; }

// Width of the scrolling columns alone; the title column is left out because it does not scroll.
int GridControl::ContentWidth() const {
  int width = 0;
  for (int c = 1; c < ColumnCount(); ++c) width += columnWidths_[static_cast<size_t>(c)];
  return width;
}

int GridControl::ContentHeight() const { return std::max(RowCount() - 1, 0) * kRowHeight; }

// Result in client coordinates, possibly under the title column or negative. With a title 40 wide,
// columns of 60 and 50 and an offset of 20, column 1 starts at 20 and column 2 at 80.
int GridControl::ColumnLeft(int column) const {
  if (column == 0) return 0;
  int left = TitleColumnWidth() - scrollX_;
  for (int c = 1; c < column; ++c) left += columnWidths_[static_cast<size_t>(c)];
  return left;
}

int GridControl::RowTop(int row) const {
  return row == 0 ? 0 : TitleRowHeight() + (row - 1) * kRowHeight - scrollY_;
}

RECT GridControl::CellRect(int row, int column) const {
  const int left = ColumnLeft(column);
  const int top = RowTop(row);
  return RECT{left, top, left + ColumnWidth(column), top + kRowHeight};
}

// The titles are tested first because scrolled cells lie hidden beneath them. On a false result
// `row` and `column` may have been overwritten with -1.
bool GridControl::HitTest(POINT point, int& row, int& column) const {
  if (point.x < 0 || point.y < 0) return false;
  row = -1;
  column = -1;
  if (point.y < TitleRowHeight()) {
    row = 0;
  } else if (RowCount() > 1) {
    // If rows were 20 high, y = 45 at an offset of 10 would give 1 + (45 - 20 + 10) / 20 = 2.
    const int r = 1 + (point.y - TitleRowHeight() + scrollY_) / kRowHeight;
    if (r < RowCount()) row = r;
  }
  if (point.x < TitleColumnWidth()) {
    column = 0;
  } else {
    for (int c = 1; c < ColumnCount(); ++c) {
      const int left = ColumnLeft(c);
      if (point.x >= left && point.x < left + ColumnWidth(c)) {
        column = c;
        break;
      }
    }
  }
  return row >= 0 && column >= 0;
}

void GridControl::UpdateScrollBars() {
  // Showing or hiding a bar changes the client area and sends WM_SIZE, whose handler calls this
  // method again.
  if (updatingScrollBars_) return;
  updatingScrollBars_ = true;
  // Showing one bar narrows the room for the other direction, so settle the pair over a few rounds.
  for (int round = 0; round < 3; ++round) {
    RECT before;
    GetClientRect(hwnd_, &before);
    const int viewWidth = std::max<int>(before.right - TitleColumnWidth(), 0);
    const int viewHeight = std::max<int>(before.bottom - TitleRowHeight(), 0);
    // Content that shrank, or a view that grew, can leave the offsets too large; they are pulled
    // back before the bars are set.
    scrollX_ = std::clamp(scrollX_, 0, std::max(ContentWidth() - viewWidth, 0));
    scrollY_ = std::clamp(scrollY_, 0, std::max(ContentHeight() - viewHeight, 0));
    // `nMax` is the last pixel, not the size. Content of 500 in a view of 200 gives 499 - 200 + 1
    // = 300 as the furthest position, the same limit as the clamp above. Windows hides a bar whose
    // page covers the whole range.
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(ContentWidth() - 1, 0),
                    static_cast<UINT>(viewWidth),
                    scrollX_,
                    0};
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    info.nMax = std::max(ContentHeight() - 1, 0);
    info.nPage = static_cast<UINT>(viewHeight);
    info.nPos = scrollY_;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    RECT after;
    GetClientRect(hwnd_, &after);
    // Settled once setting the bars no longer changes the client area; the limit on rounds stops a
    // pair of bars that keep switching each other.
    if (after.right == before.right && after.bottom == before.bottom) break;
  }
  updatingScrollBars_ = false;
}

// Takes any target and clamps it, so callers need not check the range. The bars, the edit box and
// the picture are updated only when an offset really changes.
void GridControl::ScrollTo(int x, int y) {
  RECT client;
  GetClientRect(hwnd_, &client);
  x = std::clamp(x, 0, std::max<int>(ContentWidth() - (client.right - TitleColumnWidth()), 0));
  y = std::clamp(y, 0, std::max<int>(ContentHeight() - (client.bottom - TitleRowHeight()), 0));
  if (x == scrollX_ && y == scrollY_) return;
  scrollX_ = x;
  scrollY_ = y;
  SetScrollPos(hwnd_, SB_HORZ, scrollX_, TRUE);
  SetScrollPos(hwnd_, SB_VERT, scrollY_, TRUE);
  if (editing_) PlaceEditor();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void GridControl::ScrollIntoView(int row, int column) {
  RECT client;
  GetClientRect(hwnd_, &client);
  const int viewWidth = std::max<int>(client.right - TitleColumnWidth(), 0);
  const int viewHeight = std::max<int>(client.bottom - TitleRowHeight(), 0);
  // Adding the offset back gives positions within the scrolling content, which do not depend on
  // the current scroll state.
  const int left = ColumnLeft(column) - TitleColumnWidth() + scrollX_;
  const int right = left + ColumnWidth(column);
  const int top = RowTop(row) - TitleRowHeight() + scrollY_;
  const int bottom = top + kRowHeight;
  // Moves as little as needed. A cell too large for the view shows its start: left 100, right 400
  // and a view of 200 give min(100, 400 - 200) = 100.
  int x = scrollX_;
  int y = scrollY_;
  if (left < x)
    x = left;
  else if (right > x + viewWidth)
    x = std::min(left, right - viewWidth);
  if (top < y)
    y = top;
  else if (bottom > y + viewHeight)
    y = std::min(top, bottom - viewHeight);
  ScrollTo(x, y);
}

// Line steps move horizontally from one column edge to the next, so that a whole column comes into view.
int GridControl::NextColumnBoundary(int x, int direction) const {
  // Columns of 60, 50 and 80 have edges at 60, 110 and 190. From 75 a step right goes to 110 and a
  // step left to 60; from 60 a step left goes to 0. To the right of the last edge the position
  // stays as it is.
  int edge = 0;
  int previous = 0;
  for (int c = 1; c < ColumnCount(); ++c) {
    edge += columnWidths_[static_cast<size_t>(c)];
    if (direction > 0 && edge > x) return edge;
    if (direction < 0 && edge >= x) return previous;
    previous = edge;
  }
  return direction > 0 ? x : previous;
}

void GridControl::OnScroll(int bar, WORD request) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd_, bar, &info);
  const bool horizontal = bar == SB_HORZ;
  const int position = horizontal ? scrollX_ : scrollY_;
  const int page = static_cast<int>(info.nPage);
  int target = position;
  switch (request) {
    case SB_LINEUP:
      target = horizontal ? NextColumnBoundary(position, -1) : position - kRowHeight;
      break;
    case SB_LINEDOWN:
      target = horizontal ? NextColumnBoundary(position, 1) : position + kRowHeight;
      break;
    case SB_PAGEUP:
      target = position - page;
      break;
    case SB_PAGEDOWN:
      target = position + page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The position inside the scroll message has just 16 bits; this one has the full range.
      target = info.nTrackPos;
      break;
    case SB_TOP:
      target = 0;
      break;
    case SB_BOTTOM:
      // Beyond the furthest position on purpose; ScrollTo clamps it to the end.
      target = info.nMax;
      break;
    default:
      // The end-of-scroll notice arrives here and needs no movement.
      return;
  }
  if (horizontal)
    ScrollTo(target, scrollY_);
  else
    ScrollTo(scrollX_, target);
}

bool GridControl::BeginEdit(std::wstring_view text, bool replacesCell) {
  if (!IsEditableCell(currentRow_, currentColumn_)) return false;
  if (editing_) EndEdit(true);
  ScrollIntoView(currentRow_, currentColumn_);
  if (!editor_) {
    editor_ = CreateWindowExW(0, L"Edit", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditorControlId)),
                              ModuleInstance(), nullptr);
    if (!editor_) return false;
    platform::SetSubclass(editor_, &GridControl::EditorProc, kEditorSubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
  }
  editRow_ = currentRow_;
  editColumn_ = currentColumn_;
  SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  SetWindowTextW(editor_, std::wstring(text).c_str());
  // Only a change made in the edit box counts as an edit, except when typing replaced the cell's text.
  SendMessageW(editor_, EM_SETMODIFY, replacesCell ? TRUE : FALSE, 0);
  const int end = GetWindowTextLengthW(editor_);
  SendMessageW(editor_, EM_SETSEL, end, end);
  editing_ = true;
  PlaceEditor();
  ShowWindow(editor_, SW_SHOW);
  SetFocus(editor_);
  return true;
}

void GridControl::EndEdit(bool commit) {
  if (!editing_) return;
  // Cleared first: taking the focus back below makes the edit box report its focus loss, which ends
  // editing again.
  editing_ = false;
  // Unless the box reports a change, the cell stays as it is, even on commit.
  const bool modified = commit && SendMessageW(editor_, EM_GETMODIFY, 0, 0) != 0;
  const std::wstring text = modified ? WindowText(editor_) : std::wstring();
  // The focus is taken back only from the box itself. If the edit ended because the user went to
  // another window, the focus has to stay there.
  if (GetFocus() == editor_) SetFocus(hwnd_);
  ShowWindow(editor_, SW_HIDE);
  const int row = editRow_;
  const int column = editColumn_;
  if (!modified || !IsEditableCell(row, column)) return;
  std::wstring& cell = cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
  // Typing a letter and deleting it again marks the box as modified but leaves the same text, and
  // that is not reported.
  if (cell == text) return;
  cell = text;
  const RECT rect = CellRect(row, column);
  InvalidateRect(hwnd_, &rect, FALSE);
  // The last step, after the edit is closed and the cell is stored: the handler reads the new
  // text, and nothing here uses the cell after it returns.
  if (onCellEdited_) onCellEdited_(row, column);
}

void GridControl::PlaceEditor() {
  if (!editor_) return;
  // A cell from 100 to 160 gets a box that starts at 101 and is 58 wide, so it ends before the
  // line at pixel 159. The max calls below keep very narrow columns from giving a negative size.
  const RECT cell = CellRect(editRow_, editColumn_);
  // Inside the grid lines on the right and bottom edges of the cell.
  MoveWindow(editor_, cell.left + 1, cell.top + 1, std::max<int>(cell.right - cell.left - 2, 0),
             std::max<int>(cell.bottom - cell.top - 2, 0), TRUE);
}

// Draws into a bitmap and copies it over in one step, so no half-drawn state is seen. The bitmap
// is kept between paints and replaced when the client size changes.
void GridControl::Paint(HDC target) {
  if (!target) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) return;
  // A 32-bit picture of its own rather than one compatible with `target`, which for WM_PRINTCLIENT may be
  // a memory DC still holding its one-pixel monochrome bitmap.
  if (!backBuffer_ || backBufferSize_.cx != width || backBufferSize_.cy != height) {
    if (backBuffer_) DeleteObject(backBuffer_);
    backBuffer_ = platform::NewDibSection(width, height);
    backBufferSize_ = backBuffer_ ? SIZE{width, height} : SIZE{0, 0};
    if (!backBuffer_) return;
  }
  HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) return;
  HGDIOBJ oldBitmap = SelectObject(memory, backBuffer_);
  DrawCells(memory, width, height);
  BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  // The bitmap has to leave the DC, since one that is still selected cannot be deleted when the
  // size changes.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
}

void GridControl::DrawCells(HDC dc, int width, int height) const {
  const RECT all{0, 0, width, height};
  // The bitmap still holds the previous picture, so the area beyond the last row and column has to
  // be cleared too.
  FillColour(dc, all, GetSysColor(COLOR_WINDOW));
  if (RowCount() == 0 || ColumnCount() == 0) return;
  HGDIOBJ oldFont = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);

  const int titleWidth = TitleColumnWidth();
  const int titleHeight = TitleRowHeight();
  // Skips rows hidden under the title row and stops at the first one below the view, since row
  // tops only grow. The columns work the same way.
  auto visibleRows = [&](auto draw) {
    for (int r = 1; r < RowCount(); ++r) {
      const int top = RowTop(r);
      if (top >= height) break;
      if (top + kRowHeight > titleHeight) draw(r);
    }
  };
  auto visibleColumns = [&](auto draw) {
    for (int c = 1; c < ColumnCount(); ++c) {
      const int left = ColumnLeft(c);
      if (left >= width) break;
      if (left + ColumnWidth(c) > titleWidth) draw(c);
    }
  };

  // The scrolled cells first, clipped so that they slide under the title row and column.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, titleWidth, titleHeight, width, height);
  visibleRows([&](int r) { visibleColumns([&](int c) { DrawCell(dc, r, c); }); });
  // Drawn while the clip is in force, so the frame also slides under the titles. Two nested
  // one-pixel frames make it two pixels thick.
  if (IsEditableCell(currentRow_, currentColumn_)) {
    RECT frame = CellRect(currentRow_, currentColumn_);
    // The edit box is part of the grid for the user, so its focus counts as the grid's own.
    const bool focused = GetFocus() == hwnd_ || (editing_ && GetFocus() == editor_);
    // System colour brushes belong to Windows and must not be deleted.
    HBRUSH brush = GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW);
    FrameRect(dc, &frame, brush);
    InflateRect(&frame, -1, -1);
    FrameRect(dc, &frame, brush);
  }
  // IntersectClipRect can only shrink the clip, so it has to be undone before each title strip;
  // otherwise nothing of the titles would be drawn.
  RestoreDC(dc, saved);

  const int savedTitles = SaveDC(dc);
  // The top titles follow horizontal scrolling and the left ones vertical scrolling, so each strip
  // has its own clip. The corner does not move and is drawn last without one.
  IntersectClipRect(dc, titleWidth, 0, width, titleHeight);
  visibleColumns([&](int c) { DrawCell(dc, 0, c); });
  RestoreDC(dc, savedTitles);
  const int savedColumn = SaveDC(dc);
  IntersectClipRect(dc, 0, titleHeight, titleWidth, height);
  visibleRows([&](int r) { DrawCell(dc, r, 0); });
  RestoreDC(dc, savedColumn);
  DrawCell(dc, 0, 0);

  SelectObject(dc, oldFont);
}

// Paints the background, the lines and then the text. The caller sets the font, the transparent
// text mode and the clip, and passes a position inside the grid.
void GridControl::DrawCell(HDC dc, int row, int column) const {
  const bool title = row == 0 || column == 0;
  RECT rect = CellRect(row, column);
  FillColour(dc, rect, GetSysColor(title ? COLOR_BTNFACE : COLOR_WINDOW));

  // Grid lines on the right and bottom edge; the neighbours draw the others.
  const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
  // The right and bottom values of a RECT are exclusive, so this strip is one pixel wide and lies
  // inside the cell.
  const RECT right{rect.right - 1, rect.top, rect.right, rect.bottom};
  const RECT bottom{rect.left, rect.bottom - 1, rect.right, rect.bottom};
  FillColour(dc, right, line);
  FillColour(dc, bottom, line);

  const std::wstring& text = cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
  if (text.empty()) return;
  // Leaves out the grid lines as well as the padding. A text too long for the rest ends in an
  // ellipsis, and an ampersand is drawn as it stands.
  RECT textRect{rect.left + kTextPadding, rect.top, rect.right - 1 - kTextPadding, rect.bottom - 1};
  SetTextColor(dc, GetSysColor(title ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (title ? DT_CENTER : DT_LEFT));
}

}  // namespace platform
