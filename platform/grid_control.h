#pragma once
// "LanxiGrid": a small table of text cells with one fixed title row and one fixed title column, scroll bars
// when the cells do not fit, a current cell moved by mouse and arrow keys, and editing in place. The song
// page's key chart is one; its owner keeps the cells in a file of its own through AllCells / SetAllCells.
//
// Painting: the whole client area is drawn into an off-screen picture and copied in one go. WM_PAINT always
// draws onto the window itself (through BeginPaint, whatever wParam holds), so a skin layer that subclasses
// the grid can let it paint and then read the window's pixels back; WM_PRINTCLIENT draws into the DC it is
// given. Cells are painted in the system window colour, so a layer that keys that colour out shows its own
// background through the empty parts of every cell.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr wchar_t kGridClassName[] = L"LanxiGrid";

class GridControl {
 public:
  static constexpr int kDefaultColumnWidth = 80;
  static constexpr int kRowHeight = 22;
  static constexpr int kDefaultRows = 2;
  static constexpr int kDefaultColumns = 2;
  // Bounds on the dimensions, far above any chart a user keeps.
  static constexpr int kMaxRows = 4096;
  static constexpr int kMaxColumns = 256;

  // Every cell's text, row by row, the title row and column included.
  using Cells = std::vector<std::vector<std::wstring>>;

  // Creates a visible child grid of kDefaultRows x kDefaultColumns empty cells. The object lives as long as
  // its window: it is deleted when the window is destroyed. Null when the window cannot be created.
  static GridControl* Create(HWND parent, int x, int y, int width, int height, int id);
  // The grid object of a "LanxiGrid" window, or null for any other window.
  static GridControl* FromHwnd(HWND hwnd);

  GridControl(const GridControl&) = delete;
  GridControl& operator=(const GridControl&) = delete;

  HWND Hwnd() const { return hwnd_; }

  // Rows and columns including the title row and column. Texts of cells that stay inside keep their text;
  // new cells are empty and new columns kDefaultColumnWidth wide. Counts are capped at kMaxRows and
  // kMaxColumns.
  void SetDimensions(int rows, int columns);
  int RowCount() const { return static_cast<int>(cells_.size()); }
  int ColumnCount() const { return static_cast<int>(columnWidths_.size()); }
  void SetColumnWidth(int column, int width);
  int ColumnWidth(int column) const;

  // Setting a text never raises the cell-edited event. Cells outside the grid are ignored / read as empty.
  void SetCellText(int row, int column, std::wstring_view text);
  std::wstring CellText(int row, int column) const;

  // The current cell is never a title cell; (-1, -1) when the grid has no other cells.
  int CurrentRow() const { return currentRow_; }
  int CurrentColumn() const { return currentColumn_; }
  // Makes a cell current and scrolls it into view; false (and nothing changes) for title cells and cells
  // outside the grid.
  bool SetCurrentCell(int row, int column);

  // The in-place edit box while a cell is being edited, else null.
  HWND Editor() const { return editing_ ? editor_ : nullptr; }

  Cells AllCells() const;
  // Replaces the dimensions (rows of `cells`, columns of its longest row, both capped) and every cell's text
  // (empty where a row is short); ends an edit in progress without keeping it. Column widths stay as they
  // are. Never raises the cell-edited event.
  void SetAllCells(const Cells& cells);

  // Raised after the user has changed a cell's text by editing it in place (not when editing ends with the
  // text unchanged, nor when the program sets texts), with the cell's row and column.
  void OnCellEdited(std::function<void(int row, int column)> handler) { onCellEdited_ = std::move(handler); }

 private:
  explicit GridControl(HWND hwnd);
  ~GridControl();

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR refData);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  // Geometry: client coordinates of the scrolled cells; the title row and column stay in place.
  int TitleColumnWidth() const;
  int TitleRowHeight() const;
  int ContentWidth() const;   // all columns but the title column
  int ContentHeight() const;  // all rows but the title row
  int ColumnLeft(int column) const;
  int RowTop(int row) const;
  RECT CellRect(int row, int column) const;
  bool HitTest(POINT point, int& row, int& column) const;
  bool IsEditableCell(int row, int column) const;

  void UpdateScrollBars();
  void ScrollTo(int x, int y);
  void ScrollIntoView(int row, int column);
  void OnScroll(int bar, WORD request);
  int NextColumnBoundary(int x, int direction) const;

  void MoveCurrent(int rowStep, int columnStep);
  bool BeginEdit(std::wstring_view text, bool replacesCell);
  void EndEdit(bool commit);
  void PlaceEditor();

  void Paint(HDC target);
  void DrawCells(HDC dc, int width, int height) const;
  void DrawCell(HDC dc, int row, int column) const;
  HFONT Font() const { return font_ ? font_ : ownFont_; }

  HWND hwnd_;
  std::vector<std::vector<std::wstring>> cells_;
  std::vector<int> columnWidths_;
  int currentRow_ = -1;
  int currentColumn_ = -1;
  int scrollX_ = 0;
  int scrollY_ = 0;
  bool updatingScrollBars_ = false;

  HWND editor_ = nullptr;
  bool editing_ = false;
  int editRow_ = -1;
  int editColumn_ = -1;

  HFONT ownFont_ = nullptr;
  HFONT font_ = nullptr;  // given through WM_SETFONT, not owned
  HBITMAP backBuffer_ = nullptr;
  SIZE backBufferSize_{0, 0};

  std::function<void(int, int)> onCellEdited_;
};

}  // namespace platform
