#pragma once
// Where the picture panel draws: the inner rectangle left by its margin, and where a picture goes in it for
// each placement mode. Portable (no Windows header), so it is tested natively.
#include "skin/frame_geometry.h"

namespace skin {

// Which sides of a panel have a margin.
enum PanelDock : int {
  kDockAll = 0,
  kDockTop = 1,
  kDockBottom = 2,
  kDockLeft = 3,
  kDockRight = 4,
  kDockNone = 5,
};

// The rectangle inside the margin(s) of a W x H panel; any other dock value counts as no margin.
RectF PanelInnerRect(int dock, float width, float height, float margin);

// How a picture is placed in the inner rectangle: 0 natural size at the top-left, 1 right-aligned when
// narrower than the area (else at the top-left), 2 centred in natural size, 3 stretched over the area,
// 4 tiled (the area itself; the picture repeats from its top-left).
RectF PanelPicturePlace(int mode, const RectF& inner, float pictureWidth, float pictureHeight);

}  // namespace skin
