/*
 * Computes plain rectangles without state; sizes are not checked, so a margin larger than the
 * panel gives negative ones.
 */
#include "skin/panel_geometry.h"

namespace skin {

// A 200 x 100 panel with margin 6 gives {6, 6, 188, 88} for kDockAll and {0, 6, 200, 94} for
// kDockTop.
RectF PanelInnerRect(int dock, float width, float height, float margin) {
  const float m = margin;
  switch (dock) {
    case kDockAll:
      return {m, m, width - 2 * m, height - 2 * m};
    case kDockTop:
      return {0, m, width, height - m};
    case kDockBottom:
      return {0, 0, width, height - m};
    case kDockLeft:
      return {m, 0, width - m, height};
    case kDockRight:
      return {0, 0, width - m, height};
    default:
      return {0, 0, width, height};
  }
}

RectF PanelPicturePlace(int mode, const RectF& inner, float pictureWidth, float pictureHeight) {
  switch (mode) {
    case 1:
      if (pictureWidth < inner.width) {
        return {inner.x + inner.width - pictureWidth, inner.y, pictureWidth, pictureHeight};
      }
      return {inner.x, inner.y, pictureWidth, pictureHeight};
    case 2:
      // A picture larger than the area overhangs evenly: 300 wide in 188 at x = 6 starts at -50,
      // so the caller has to clip.
      return {inner.x + (inner.width - pictureWidth) / 2, inner.y + (inner.height - pictureHeight) / 2,
              pictureWidth, pictureHeight};
    case 3:
    case 4:
      return inner;
    default:
      return {inner.x, inner.y, pictureWidth, pictureHeight};
  }
}

}  // namespace skin
