#pragma once
// Edge docking: the main window tucks itself away at the top or right screen edge when the mouse leaves it,
// leaving one row or column of pixels on the screen, and comes back when the mouse returns to that strip.
// At the right edge the side bar stands beside the hidden window. These are the geometry rules alone, over
// screen pixels; the Win32 side reads the window, the mouse and the screen and applies the answers.
//
// There is no hidden flag: the window is hidden at the top exactly when top = 1 - height, and hidden at the
// right exactly when left = screen width - 1.

namespace shell {

// Side bar size and its place relative to the main window's top-left corner.
inline constexpr int kSideBarWidth = 22;
inline constexpr int kSideBarHeight = 150;
inline constexpr int kSideBarOffsetX = -20;
inline constexpr int kSideBarOffsetY = 120;
// The area that brings a hidden window back, from its top-left corner. Fixed numbers rather than the
// window's own size (594 x 360), so the last four columns of the window do not count. A window of another
// size (the frame lets the user resize it) also comes back from the strip of it that stays on the screen:
// the top row for as wide as the hover area reaches, the last column for as tall as the window is.
inline constexpr int kHoverWidth = 590;
inline constexpr int kHoverHeight = 360;

// A window's place and size in screen pixels.
struct WindowBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// Everything a timer tick reads, fresh each time.
struct DockingInput {
  WindowBox main;
  bool mainVisible = false;
  ScreenPoint mouse;
  int screenWidth = 0;
  // A maximised window covers the screen and has nowhere to tuck away: it never docks.
  bool mainMaximised = false;
};

enum class Change { kNone, kSet, kClear };

// What one tick does: the net effect of its steps taken in order. Every move of the main window is a move
// even when a later step of the same tick puts it back, so the side bar still follows it.
struct DockingStep {
  bool moveMain = false;
  int mainLeft = 0;  // where the main window goes when moveMain
  int mainTop = 0;
  Change sideBarShown = Change::kNone;
  bool sideBarTopmost = false;  // make the side bar always on top
  Change mainTopmost = Change::kNone;
};

bool IsHiddenAtTop(const WindowBox& main);
bool IsHiddenAtRight(const WindowBox& main, int screenWidth);

// The side bar's top-left corner beside a main window: 20 pixels to its left, 120 below its top.
ScreenPoint SideBarPlace(const WindowBox& main);

// Main window position changed: whether the side bar follows it (only when the main window's right edge is
// at or beyond the screen's right edge), and if so, where. Returns false when the side bar stays put.
bool SideBarPlaceAfterMove(const WindowBox& main, int screenWidth, ScreenPoint* place);

// Side bar click: the main window's new left, which puts its right edge on the screen's right edge.
int LeftAfterSideBarClick(const WindowBox& main, int screenWidth);

// Timer tick: leaving (hide at the top and/or the right when the mouse is outside the window), then coming
// back (when the mouse is in the hover area of the window as it is after leaving).
DockingStep EdgeDockingTick(const DockingInput& input);

}  // namespace shell
