// The form layer delivers control events as callbacks, also for controls on tab pages (whose notifications
// go to the tab control first), and only for what the user did where that matters.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/form.h"

namespace {

using form::Kind;

// Pages are numbered from 1 here, so combo and slider belong to the second page, while SelectPage
// counts from 0. r1 and r2 name no tab and stay outside both pages.
form::FormSpec TestSpec() {
  form::FormSpec layout;
  layout.caption = L"form test";
  layout.x = 10;
  layout.y = 10;
  layout.width = 300;
  layout.height = 200;
  layout.controls = {
      {Kind::Tab, L"tab", 0, 30, 300, 170, L"", L"", 0, {L"1", L"2"}},
      {Kind::Button, L"onPage1", 10, 30, 60, 24, L"b", L"tab", 1},
      {Kind::Edit, L"edit", 80, 30, 100, 24, L"", L"tab", 1},
      {Kind::ComboBox, L"combo", 10, 60, 100, 20, L"", L"tab", 2},
      {Kind::Slider, L"slider", 10, 100, 100, 24, L"", L"tab", 2},
      {Kind::RadioButton, L"r1", 200, 30, 40, 20, L"1"},
      {Kind::RadioButton, L"r2", 200, 50, 40, 20, L"2"},
  };
  return layout;
}

// Returns as soon as the queue is empty, so a message that arrives later needs another call.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class FormEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    // Set before Load, because the handler runs while Load is still at work and would be missed
    // afterwards.
    form_.onCreated = [this] { created_ = true; };
    ASSERT_TRUE(form_.Load(/*hidden=*/true));
  }
  void TearDown() override { form_.Destroy(); }

  form::Form form_{TestSpec()};
  bool created_ = false;
};

TEST_F(FormEvents, CreatedHandlerRunsInsideLoad) { EXPECT_TRUE(created_); }

TEST_F(FormEvents, ClickOnATabPageReachesTheForm) {
  int clicks = 0;
  form_.OnClick(L"onPage1", [&] { ++clicks; });
  // The button notifies its parent before SendMessage returns, so the count can be checked without
  // pumping messages.
  SendMessageW(form_.Control(L"onPage1"), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormEvents, RightButtonReleaseGivesTheScreenPoint) {
  POINT got{-1, -1};
  form_.OnRightButtonUp(L"onPage1", [&](POINT at) { got = at; });
  HWND button = form_.Control(L"onPage1");
  // The message carries a point relative to the button, (5, 6), and the handler gets it in screen
  // coordinates, so the expected point is mapped through the same button.
  SendMessageW(button, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
  POINT expected{5, 6};
  ClientToScreen(button, &expected);
  EXPECT_EQ(got.x, expected.x);
  EXPECT_EQ(got.y, expected.y);
}

TEST_F(FormEvents, TextChangesAndTheirOrigin) {
  int changes = 0;
  form_.OnTextChanged(L"edit", [&] { ++changes; });
  form_.SetText(L"edit", L"abc");
  EXPECT_EQ(changes, 1);  // a change made by the program counts too
  EXPECT_EQ(form_.Text(L"edit"), L"abc");
}

TEST_F(FormEvents, ProgrammaticComboSelectionIsNoUserChoice) {
  int picks = 0;
  form_.OnItemSelected(L"combo", [&] { ++picks; });
  HWND combo = form_.Control(L"combo");
  // The list needs an item before index 0 can be selected. CB_SETCURSEL makes the control send no
  // CBN_SELCHANGE, so the count stays 0 here.
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(picks, 0);
  // What the control sends when the user picks an item.
  SendMessageW(form_.Control(L"tab"), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  EXPECT_EQ(picks, 1);
}

TEST_F(FormEvents, SliderPositionReachesTheHandler) {
  LPARAM position = -1;
  form_.OnPositionChanged(L"slider", [&](LPARAM p) { position = p; });
  HWND slider = form_.Control(L"slider");
  // TBM_SETPOS sends no scroll message, so the notification is then played by hand, through the
  // tab as the slider's parent. The position 50 stands both in the control and in the message.
  SendMessageW(slider, TBM_SETPOS, TRUE, 50);
  SendMessageW(form_.Control(L"tab"), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 50),
               reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(position, 50);
}

TEST_F(FormEvents, RadioButtonsFormOneGroup) {
  SendMessageW(form_.Control(L"r1"), BM_CLICK, 0, 0);
  // This click must also clear r1, which Windows does only for automatic radio buttons of the same
  // group.
  SendMessageW(form_.Control(L"r2"), BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(form_.Control(L"r1"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(form_.Control(L"r2"), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(FormEvents, PagesShowOnlyTheirControls) {
  auto shown = [&](const wchar_t* name) {
    // Reads the control's own style bit, because IsWindowVisible is also false when a parent is
    // hidden, and this form is loaded hidden.
    return (GetWindowLongW(form_.Control(name), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  EXPECT_TRUE(shown(L"onPage1"));
  EXPECT_FALSE(shown(L"combo"));
  form_.SelectPage(L"tab", 1);
  EXPECT_FALSE(shown(L"onPage1"));
  EXPECT_TRUE(shown(L"combo"));
}

TEST_F(FormEvents, TagTimerAndPostedJobs) {
  form_.SetTag(L"12");
  EXPECT_EQ(form_.Tag(), L"12");
  bool ran = false;
  form_.Post([&] { ran = true; });
  Pump();
  EXPECT_TRUE(ran);
}

TEST_F(FormEvents, AfterPaintRunsOnceTheShownWindowAndItsControlsHavePainted) {
  HWND window = form_.Hwnd();
  HWND button = form_.Control(L"onPage1");
  int runs = 0;
  // Both start as true, so a job that never runs cannot pass the checks below.
  bool windowWaited = true, buttonWaited = true;
  form_.Show();
  ASSERT_TRUE(GetUpdateRect(button, nullptr, FALSE)) << "a window just shown waits for its paint";
  form_.AfterPaint([&] {
    ++runs;
    windowWaited = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    buttonWaited = GetUpdateRect(button, nullptr, FALSE) != FALSE;
  });
  // Up to 5 s for the job, then on to 300 ms after the show, to see that it does not run twice.
  const ULONGLONG shown = GetTickCount64();
  // The limit is measured from the show, not from the job: a job that runs at 20 ms keeps the loop
  // going until 300 ms, one that runs at 900 ms ends it at once.
  while (GetTickCount64() - shown < (runs > 0 ? 300u : 5000u)) {
    Pump();
    Sleep(5);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(windowWaited) << "the job ran before the window had painted";
  EXPECT_FALSE(buttonWaited) << "the job ran before the control had painted";
}

TEST(FormLifetime, CloseRequestCanBeRefused) {
  form::Form window(TestSpec());
  int requests = 0;
  window.onCloseRequest = [&] {
    ++requests;
    return false;
  };
  ASSERT_TRUE(window.Load(/*hidden=*/true));
  SendMessageW(window.Hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(window.IsLoaded());
  // Without a handler the same message closes the window, so IsLoaded turns false.
  window.onCloseRequest = nullptr;
  SendMessageW(window.Hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(window.IsLoaded());
}

}  // namespace
