// The main window's controls stand where the layout tables put them: loaded through the form layer and read
// back with GetWindowRect, relative to the window or to the tab control that holds them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/main_window/main_window_layout.h"
#include "app/soundpad/slot_buttons.h"
#include "platform/form.h"

namespace {

// GetWindowRect gives screen coordinates; mapping both corners in one call turns them into the
// parent's client coordinates, so the parent's caption and border do not count towards x and y.
RECT RectIn(HWND control, HWND parent) {
  RECT rc{};
  GetWindowRect(control, &rc);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

struct Placement {
  const wchar_t* name;
  const wchar_t* parent;  // nullptr: the window itself
  int x, y, width, height;
};

class MainWindowLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control classes have to be registered before Load, since a window of an unregistered
    // class cannot be created.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    // A fatal failure here skips the test body, so the tests use window_ without checking that it
    // loaded.
    ASSERT_TRUE(window_.Load(/*hidden=*/true));
  }
  void TearDown() override { window_.Destroy(); }

  void ExpectPlaced(const Placement& p) {
    HWND control = window_.Control(p.name);
    ASSERT_NE(control, nullptr) << "missing control";
    HWND parent = p.parent ? window_.Control(p.parent) : window_.Hwnd();
    // The parent is checked as well as the place, because RectIn would map a control into a window
    // that does not hold it just the same. For 按钮1 the mapped rectangle is {16, 24, 112, 56},
    // which gives the table's 96 by 32.
    EXPECT_EQ(GetParent(control), parent);
    RECT rc = RectIn(control, parent);
    EXPECT_EQ(rc.left, p.x);
    EXPECT_EQ(rc.top, p.y);
    EXPECT_EQ(rc.right - rc.left, p.width);
    EXPECT_EQ(rc.bottom - rc.top, p.height);
  }

  // Each test gets a fixture of its own, so a page selected in one test does not carry over to the
  // next.
  form::Form window_{main_window::MainWindowSpec()};
};

TEST_F(MainWindowLayout, WindowHasItsCaptionPlaceAndSize) {
  wchar_t caption[64]{};
  GetWindowTextW(window_.Hwnd(), caption, 64);
  EXPECT_STREQ(caption, L"澜汐主持音效精简版 v8.2.14");
  RECT rc{};
  // Left unmapped: the window's place is in screen coordinates and its size includes the caption
  // and borders.
  GetWindowRect(window_.Hwnd(), &rc);
  EXPECT_EQ(rc.left, 50);
  EXPECT_EQ(rc.top, 50);
  EXPECT_EQ(rc.right - rc.left, 594);
  EXPECT_EQ(rc.bottom - rc.top, 360);
}

TEST_F(MainWindowLayout, ControlsStandWhereTheTablesPutThem) {
  // 按钮1, 按钮21 and 按钮41 share one place because they are on different pages of the same tab
  // control. Hidden controls keep their rectangles, so no page has to be selected first.
  const Placement placements[] = {
      {L"图片框1", nullptr, 8, 32, 296, 56},      {L"选择夹1", nullptr, 8, 88, 576, 224},
      {L"停止播放", nullptr, 248, 328, 96, 24},   {L"滑块条1", nullptr, 8, 328, 160, 24},
      {L"画板1", nullptr, 584, 0, 8, 64},         {L"QQ", nullptr, 304, 64, 88, 24},
      {L"旺旺", nullptr, 400, 64, 88, 24},        {L"淘宝", nullptr, 496, 64, 88, 24},
      {L"按钮1", L"选择夹1", 16, 24, 96, 32},     {L"按钮5", L"选择夹1", 464, 24, 96, 32},
      {L"按钮6", L"选择夹1", 16, 72, 96, 32},     {L"按钮20", L"选择夹1", 464, 168, 96, 32},
      {L"按钮21", L"选择夹1", 16, 24, 96, 32},    {L"按钮41", L"选择夹1", 16, 24, 96, 32},
      {L"按钮60", L"选择夹1", 464, 168, 96, 32},  {L"透明标签3", L"选择夹1", 8, 8, 256, 24},
      {L"列表框1", L"选择夹1", 8, 32, 256, 114},  {L"编辑框1", L"选择夹1", 8, 157, 256, 24},
      {L"按钮71", L"选择夹1", 8, 191, 48, 24},    {L"按钮72", L"选择夹1", 64, 191, 48, 24},
      {L"按钮73", L"选择夹1", 120, 191, 48, 24},  {L"按钮74", L"选择夹1", 184, 191, 80, 24},
      {L"选择夹3", L"选择夹1", 272, 8, 296, 208},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(testing::Message() << "control index " << (&p - placements));
    ExpectPlaced(p);
  }
  // The drop-down list's closed height is the system's; its place and width are the table's.
  RECT box = RectIn(window_.Control(L"组合框1"), window_.Hwnd());
  EXPECT_EQ(box.left, 424);
  EXPECT_EQ(box.top, 328);
  EXPECT_EQ(box.right - box.left, 160);
}

TEST_F(MainWindowLayout, EverySlotButtonIsOnItsPage) {
  HWND tab = window_.Control(L"选择夹1");
  // Sixty slots at twenty a page fill pages 0 to 2: slot 20 gives 19 / 20 = 0 and slot 21 gives 20
  // / 20 = 1. On page 3 every slot button must be hidden.
  for (int page = 0; page < 4; ++page) {
    window_.SelectPage(L"选择夹1", page);
    for (int slot = 1; slot <= 60; ++slot) {
      HWND button = window_.Control(soundpad::SlotButtonName(slot));
      ASSERT_NE(button, nullptr) << slot;
      EXPECT_EQ(GetParent(button), tab);
      bool onThisPage = (slot - 1) / 20 == page;
      // The button's own style bit is read because IsWindowVisible also needs every ancestor
      // visible, and this window is loaded hidden.
      bool shown = (GetWindowLongW(button, GWL_STYLE) & WS_VISIBLE) != 0;
      EXPECT_EQ(shown, onThisPage) << slot << " page " << page;
    }
  }
}

TEST_F(MainWindowLayout, ControlsCarryTheirNamesAsAtoms) {
  HWND button = window_.Control(L"按钮5");
  // The property's value is the atom itself, not a pointer; a missing property reads as 0 and
  // stops the test before the name lookup.
  auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(button, form::kNameProperty)));
  ASSERT_NE(atom, 0);
  wchar_t name[32]{};
  GlobalGetAtomNameW(atom, name, 32);
  EXPECT_STREQ(name, L"按钮5");
  wchar_t className[32]{};
  GetClassNameW(button, className, 32);
  EXPECT_STREQ(className, L"Button");
}

}  // namespace
