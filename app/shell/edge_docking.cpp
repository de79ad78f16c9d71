#include "app/shell/edge_docking.h"

namespace shell {
namespace {

// Both rectangles include their right and bottom bounds: a mouse on the column just past the window still
// counts as over it. Sums are taken wide so that no window place, however odd, overflows.
bool Within(int value, int low, long long extent) {
  return low <= value && static_cast<long long>(value) <= low + extent;
}

bool MouseOverWindow(const WindowBox& main, ScreenPoint mouse) {
  return Within(mouse.x, main.left, main.width) && Within(mouse.y, main.top, main.height);
}

bool MouseInHoverArea(const WindowBox& main, ScreenPoint mouse, int screenWidth) {
  if (Within(mouse.x, main.left, kHoverWidth) && Within(mouse.y, main.top, kHoverHeight)) return true;
  // The strip left on the screen. For a 594 x 360 window it lies inside the fixed area already; a taller
  // window hidden at the top would otherwise have its whole hover area above the screen.
  const long long bottom = static_cast<long long>(main.top) + main.height;
  if (IsHiddenAtTop(main) && Within(mouse.x, main.left, kHoverWidth) && bottom - 1 <= mouse.y &&
      mouse.y <= bottom)
    return true;
  if (IsHiddenAtRight(main, screenWidth) && Within(mouse.x, main.left, kHoverWidth) &&
      Within(mouse.y, main.top, main.height))
    return true;
  return false;
}

bool ReachesRightEdge(const WindowBox& main, int screenWidth) {
  return static_cast<long long>(main.left) + main.width >= screenWidth;
}

}  // namespace

bool IsHiddenAtTop(const WindowBox& main) { return main.top == 1 - main.height; }

bool IsHiddenAtRight(const WindowBox& main, int screenWidth) { return main.left == screenWidth - 1; }

ScreenPoint SideBarPlace(const WindowBox& main) {
  return {main.left + kSideBarOffsetX, main.top + kSideBarOffsetY};
}

bool SideBarPlaceAfterMove(const WindowBox& main, int screenWidth, ScreenPoint* place) {
  if (!ReachesRightEdge(main, screenWidth)) return false;
  if (place) *place = SideBarPlace(main);
  return true;
}

int LeftAfterSideBarClick(const WindowBox& main, int screenWidth) { return screenWidth - main.width; }

DockingStep EdgeDockingTick(const DockingInput& input) {
  DockingStep step;
  if (input.mainMaximised) return step;
  WindowBox main = input.main;
  auto moveTo = [&](int left, int top) {
    main.left = left;
    main.top = top;
    step.moveMain = true;
    step.mainLeft = left;
    step.mainTop = top;
  };

  // Leaving.
  if (!MouseOverWindow(main, input.mouse)) {
    if (main.top == 0) moveTo(main.left, 1 - main.height);
    if (ReachesRightEdge(main, input.screenWidth)) {
      moveTo(input.screenWidth - 1, main.top);
      step.sideBarShown = input.mainVisible ? Change::kSet : Change::kClear;
      step.sideBarTopmost = true;
    }
    step.mainTopmost = Change::kClear;
  }

  // Coming back, judged on the window as leaving left it.
  if (MouseInHoverArea(main, input.mouse, input.screenWidth)) {
    if (IsHiddenAtTop(main)) {
      moveTo(main.left, 0);
      step.mainTopmost = Change::kSet;
    }
    if (IsHiddenAtRight(main, input.screenWidth)) {
      moveTo(input.screenWidth - main.width, main.top);
      step.mainTopmost = Change::kSet;
    }
    step.sideBarShown = Change::kClear;
  }
  return step;
}

}  // namespace shell
