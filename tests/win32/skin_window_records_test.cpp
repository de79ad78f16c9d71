// How the skin finds what it keeps for a window: a skinned window's record and a skinned control's entry are
// found through the window's subclass chain, from the attach until the skin lets the window go.
#include <gtest/gtest.h>
#include <windows.h>

#include "skin/controls/attach.h"
#include "skin/controls/release.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;

class SkinWindowRecordsTest : public testing::SkinnedWindowTest {};

TEST_F(SkinWindowRecordsTest, RecordsAreFoundFromAttachUntilTheSkinLetsTheWindowGo) {
  HWND window = Keep(NewTopLevel(200, 150));
  HWND other = Keep(NewTopLevel(200, 150));
  HWND button = NewChild(window, L"Button", BS_PUSHBUTTON, 10, 40, 80, 24, L"b");
  EXPECT_EQ(Skin().Find(window), nullptr);
  Skin().AttachWindow(other);
  Skin().AttachWindow(window);
  SkinnedWindow* record = Skin().Find(window);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->hwnd, window);
  EXPECT_EQ(Skin().NumberOf(window), 2);
  EXPECT_EQ(Skin().Window(2), record);
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(controls::HoverRepaintCount(button), 1);

  // Released while the window stays: neither it nor its controls have a record any more, and their
  // messages reach their own procedures.
  controls::ReleaseWindowSkin(window);
  EXPECT_EQ(Skin().Find(window), nullptr);
  EXPECT_EQ(Skin().NumberOf(window), 0);
  EXPECT_EQ(Skin().NumberOf(other), 1);
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(controls::HoverRepaintCount(button), 0);

  // Attached again, it has a new record.
  Skin().AttachWindow(window);
  ASSERT_NE(Skin().Find(window), nullptr);
  EXPECT_EQ(Skin().NumberOf(window), 2);
}

}  // namespace
}  // namespace skin
