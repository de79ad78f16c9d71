// The background brushes handed to transparent controls in answer to their colour messages: kept while what
// they show holds, and freed with the control they were made for.
#include <gtest/gtest.h>
#include <windows.h>

#include "skin/controls/properties.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;

class SkinControlBrushesTest : public testing::SkinnedWindowTest {};

TEST_F(SkinControlBrushesTest, ADestroyedControlsBrushGoesWithIt) {
  HWND window = Keep(NewTopLevel(300, 200, 0, /*show=*/true));
  HWND edit = NewChild(window, L"Edit", 0, 10, 70, 80, 20);
  Skin().SetSkin({.background = 0x0080FF});
  Skin().AttachWindow(window);
  Skin().RenderWindow(Skin().NumberOf(window), nullptr, false);
  HDC dc = GetDC(edit);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
  ReleaseDC(edit, dc);
  auto bitmap = prop::GetHandle<HBITMAP>(edit, prop::kBackgroundBitmap);
  ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  ASSERT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  DestroyWindow(edit);
  EXPECT_EQ(GetObjectType(brush), 0u) << "the brush outlived its control";
  EXPECT_EQ(GetObjectType(bitmap), 0u) << "the brush's bitmap outlived its control";
}

}  // namespace
}  // namespace skin
