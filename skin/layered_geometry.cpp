/*
 * Stateless arithmetic that merges requested window values with current ones and places a picture
 * within a control.
 */
#include "skin/layered_geometry.h"

#include <algorithm>

namespace skin {

LayeredMove PlanLayeredMove(const WindowBox& current, std::optional<int> x, std::optional<int> y,
                            std::optional<int> width, std::optional<int> height) {
  LayeredMove plan;
  plan.box = {x.value_or(current.x), y.value_or(current.y), width.value_or(current.width),
              height.value_or(current.height)};
  // Presence counts, not change: x equal to the current x still sets `move`.
  plan.move = x.has_value() || y.has_value();
  plan.resize = width.has_value() || height.has_value();
  return plan;
}

RectF PlaceControlPicture(int backType, const RectF& control, float pictureWidth, float pictureHeight) {
  if (backType == 1) return control;
  if (backType == 2 && pictureWidth > 0 && pictureHeight > 0) {
    // A 200 x 100 picture in a 100 x 100 control gets min(0.5, 1, 1) = 0.5, hence 100 x 50.
    const float scale = std::min({control.width / pictureWidth, control.height / pictureHeight, 1.0f});
    return {control.x, control.y, pictureWidth * scale, pictureHeight * scale};
  }
  return {control.x, control.y, pictureWidth, pictureHeight};
}

}  // namespace skin
