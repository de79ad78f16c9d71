/*
 * Checks the arithmetic that places panels, pictures and layered windows: each case passes literal
 * sizes in and compares the returned rectangle or move plan with numbers worked out by hand. No
 * window is created here. ExpectRect does the comparing for rectangles, while the window moves
 * compare whole WindowBox values and the move and resize flags.
 */
#include <gtest/gtest.h>

#include "skin/layered_geometry.h"
#include "skin/panel_geometry.h"

namespace skin {
namespace {

void ExpectRect(const RectF& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

TEST(PanelGeometry, InnerRectangleByDock) {
  // The last argument, 6, comes off the docked sides only: kDockAll leaves 100 - 12 = 88 by 50 -
  // 12 = 38, kDockLeft 94 by 50. The unlisted value 9 has to act like kDockNone.
  struct Case {
    int dock;
    float x, y, w, h;
  } cases[] = {
      {kDockNone, 0, 0, 100, 50},   {kDockAll, 6, 6, 88, 38},  {kDockTop, 0, 6, 100, 44},
      {kDockBottom, 0, 0, 100, 44}, {kDockLeft, 6, 0, 94, 50}, {kDockRight, 0, 0, 94, 50},
      {9, 0, 0, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dock);
    ExpectRect(PanelInnerRect(c.dock, 100, 50, 6), c.x, c.y, c.w, c.h);
  }
}

TEST(PanelGeometry, PicturePlacementByMode) {
  const RectF inner{6, 6, 88, 38};
  ExpectRect(PanelPicturePlace(0, inner, 20, 10), 6, 6, 20, 10);
  ExpectRect(PanelPicturePlace(1, inner, 20, 10), 74, 6, 20, 10);
  ExpectRect(PanelPicturePlace(1, inner, 200, 10), 6, 6, 200, 10);  // wider than the area
  // Centred: 6 + (88 - 20) / 2 = 40 across and 6 + (38 - 10) / 2 = 20 down.
  ExpectRect(PanelPicturePlace(2, inner, 20, 10), 40, 20, 20, 10);
  ExpectRect(PanelPicturePlace(3, inner, 280, 48), 6, 6, 88, 38);  // the banner stretched
  ExpectRect(PanelPicturePlace(4, inner, 20, 10), 6, 6, 88, 38);
}

TEST(LayeredGeometry, MoveKeepsWhatIsNotGiven) {
  const WindowBox now{10, 20, 300, 200};
  LayeredMove sizeOnly = PlanLayeredMove(now, {}, {}, 324, 386);
  EXPECT_EQ(sizeOnly.box, (WindowBox{10, 20, 324, 386}));
  EXPECT_FALSE(sizeOnly.move);
  EXPECT_TRUE(sizeOnly.resize);
  LayeredMove xOnly = PlanLayeredMove(now, 50, {}, {}, {});
  EXPECT_EQ(xOnly.box, (WindowBox{50, 20, 300, 200}));
  EXPECT_TRUE(xOnly.move);
  EXPECT_FALSE(xOnly.resize);
  LayeredMove heightOnly = PlanLayeredMove(now, {}, {}, {}, 90);
  EXPECT_EQ(heightOnly.box, (WindowBox{10, 20, 300, 90}));
  LayeredMove nothing = PlanLayeredMove(now, {}, {}, {}, {});
  EXPECT_FALSE(nothing.move || nothing.resize);
}

TEST(LayeredGeometry, ControlPictureByBackType) {
  const RectF control{10, 10, 40, 20};
  ExpectRect(PlaceControlPicture(1, control, 100, 100), 10, 10, 40, 20);
  // One factor, 20 / 100, scales both sides, so the picture keeps its shape and leaves half the
  // width free.
  ExpectRect(PlaceControlPicture(2, control, 100, 100), 10, 10, 20, 20);  // fits the height
  ExpectRect(PlaceControlPicture(2, control, 10, 5), 10, 10, 10, 5);      // small ones stay as they are
  ExpectRect(PlaceControlPicture(0, control, 100, 100), 10, 10, 100, 100);
}

}  // namespace
}  // namespace skin
