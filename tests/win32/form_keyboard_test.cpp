// Esc in a small window of the program does what the window's close box does, wherever the focus is in it;
// an open drop-down list keeps the key for itself.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/form.h"
#include "platform/form_keyboard.h"

namespace {

using form::Kind;

form::FormSpec EscapeSpec() {
  form::FormSpec layout;
  layout.caption = L"esc test";
  layout.x = 10;
  layout.y = 10;
  layout.width = 300;
  layout.height = 200;
  layout.controls = {
      {Kind::Edit, L"edit", 10, 10, 100, 24, L"name"},
      {Kind::ComboBox, L"combo", 10, 40, 100, 20, L""},
      {Kind::RadioButton, L"radio", 10, 70, 60, 20, L"CTRL"},
      {Kind::Tab, L"tab", 120, 10, 170, 100, L"", L"", 0, {L"1"}},
      {Kind::CheckBox, L"check", 8, 8, 100, 24, L"on", L"tab", 1},
      {Kind::Button, L"button", 8, 40, 60, 24, L"ok", L"tab", 1},
  };
  return layout;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A key press as the message loop hands it to the control that has the focus.
void Press(HWND control, WPARAM key) {
  SendMessageW(control, WM_KEYDOWN, key, 1);
  if (key == VK_ESCAPE) SendMessageW(control, WM_CHAR, VK_ESCAPE, 1);
  SendMessageW(control, WM_KEYUP, key, LPARAM(0xC0000001));
  Pump();
}

class CloseOnEscape : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    window_.onCloseRequest = [this] {
      ++closeRequests_;
      return false;
    };
    ASSERT_TRUE(window_.Load(/*hidden=*/false));
    HWND combo = window_.Control(L"combo");
    for (const wchar_t* item : {L"A", L"B", L"C"})
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    form::CloseOnEscape(window_);
  }
  void TearDown() override {
    window_.onCloseRequest = nullptr;
    window_.Destroy();
  }

  form::Form window_{EscapeSpec()};
  int closeRequests_ = 0;
};

TEST_F(CloseOnEscape, EscAnywhereInTheWindowIsOneCloseRequest) {
  for (const wchar_t* name : {L"", L"edit", L"combo", L"radio", L"check", L"button"}) {
    HWND target = *name ? window_.Control(name) : window_.Hwnd();
    ASSERT_TRUE(target) << name;
    const int before = closeRequests_;
    Press(target, VK_ESCAPE);
    EXPECT_EQ(closeRequests_, before + 1)
        << "Esc in " << (*name ? "a control" : "the window") << " #" << closeRequests_;
  }
  EXPECT_EQ(window_.Text(L"edit"), L"name") << "Esc is not typed into the box";
  // Other keys are the controls' own.
  for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{'A'}, WPARAM{VK_DOWN}}) Press(window_.Control(L"edit"), key);
  EXPECT_EQ(closeRequests_, 6);
}

TEST_F(CloseOnEscape, AnOpenDropDownListTakesEscForItself) {
  HWND combo = window_.Control(L"combo");
  SetFocus(combo);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  Press(combo, VK_ESCAPE);
  EXPECT_EQ(closeRequests_, 0) << "Esc closed the window under an open list";
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  Press(combo, VK_ESCAPE);
  EXPECT_EQ(closeRequests_, 1);
}

TEST_F(CloseOnEscape, TheCloseRequestHandlerDecides) {
  // With no handler the form closes the window on a close request, as its close box does.
  window_.onCloseRequest = nullptr;
  Press(window_.Control(L"check"), VK_ESCAPE);
  EXPECT_FALSE(window_.IsLoaded());
}

}  // namespace
