#pragma once
// The arithmetic of the layered picture window: what a move keeps of the window's place and size, and how
// a control's picture is fitted into the control. Portable (no Windows header), so it is tested natively.
#include <optional>

#include "skin/frame_geometry.h"

namespace skin {

struct WindowBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowBox&) const = default;
};

struct LayeredMove {
  WindowBox box;
  bool move = false;    // the position changes (x or y was given)
  bool resize = false;  // the size changes (width or height was given)
};

// Values not given keep the window's current ones; the position is left alone when neither x nor y is
// given, the size when neither width nor height is.
LayeredMove PlanLayeredMove(const WindowBox& current, std::optional<int> x, std::optional<int> y,
                            std::optional<int> width, std::optional<int> height);

// Where a control's picture is drawn inside the control's rectangle: backType 1 stretches it over the
// control, 2 scales it to fit inside keeping its aspect ratio, at the control's top-left (never larger
// than the picture's natural size when it fits already); anything else is the natural size at the
// top-left. Drawing is clipped to the control.
RectF PlaceControlPicture(int backType, const RectF& control, float pictureWidth, float pictureHeight);

}  // namespace skin
