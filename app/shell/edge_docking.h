#pragma once
// Edge docking: the main window tucks itself away at the top or right edge of the monitor it is on when the
// mouse leaves it, leaving one row or column of pixels on the screen, and comes back when the mouse returns
// to that strip. At the right edge the side bar stands beside the hidden window. These are the geometry rules
// alone, over screen pixels; the Win32 side reads the window, the mouse and the monitors and applies the
// answers.
//
// There is no hidden flag: the window is hidden at the top exactly when top = monitor top + 1 - height, and
// hidden at the right exactly when left = monitor right - 1. With one monitor these are 1 - height and screen
// width - 1.
#include <span>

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

// A monitor in screen pixels, its right and bottom bounds outside it (as the system gives them).
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The edges the window docks at: the top and the right of its monitor, and whether the desktop ends there.
// Where another monitor goes on beyond an edge, next to the window, the window does not tuck away across it
// (it would only land on that monitor in full view); it still comes back from there.
struct DockingScreen {
  int top = 0;
  int right = 0;
  bool topIsDesktopEdge = true;
  bool rightIsDesktopEdge = true;

  // The only monitor, at the origin, `width` pixels wide.
  static constexpr DockingScreen Primary(int width) { return {0, width, true, true}; }
};

// The monitor `main` docks on, among `monitors` (the primary first): the one it is hidden at the top or the
// right of, else the one it covers most, else the first. Whether the desktop ends at its top above the
// window's columns, and at its right beside the window's rows, is judged against all of them. With no
// monitors at all the window docks nowhere.
DockingScreen ScreenOfWindow(const WindowBox& main, std::span<const ScreenRect> monitors);

// Everything a timer tick reads, fresh each time.
struct DockingInput {
  WindowBox main;
  bool mainVisible = false;
  ScreenPoint mouse;
  DockingScreen screen;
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

bool IsHiddenAtTop(const WindowBox& main, const DockingScreen& screen);
bool IsHiddenAtRight(const WindowBox& main, const DockingScreen& screen);

// The side bar's top-left corner beside a main window: 20 pixels to its left, 120 below its top.
ScreenPoint SideBarPlace(const WindowBox& main);

// Main window position changed: whether the side bar follows it (only when the main window's right edge is
// at or beyond its monitor's right edge), and if so, where. Returns false when the side bar stays put.
bool SideBarPlaceAfterMove(const WindowBox& main, const DockingScreen& screen, ScreenPoint* place);

// Side bar click: the main window's new left, which puts its right edge on its monitor's right edge.
int LeftAfterSideBarClick(const WindowBox& main, const DockingScreen& screen);

// Timer tick: leaving (hide at the top and/or the right when the mouse is outside the window), then coming
// back (when the mouse is in the hover area of the window as it is after leaving).
DockingStep EdgeDockingTick(const DockingInput& input);

}  // namespace shell
