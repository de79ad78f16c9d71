// The tips of the sound buttons on a real tooltip control: one tool per button, the whole button, seen
// through the button's own mouse messages; the text it holds follows each change, and the button's caption
// stays as it is.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/soundpad/slot_tips.h"

namespace {

class SlotTips : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    top_ = CreateWindowExW(0, L"STATIC", L"slot tips", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(top_);
    for (int i = 0; i < 2; ++i) {
      buttons_[i] = CreateWindowExW(0, L"BUTTON", i ? L"笑声" : L"掌声", WS_CHILD | WS_VISIBLE, 10 + 100 * i,
                                    10, 90, 30, top_, nullptr, GetModuleHandleW(nullptr), nullptr);
      ASSERT_TRUE(buttons_[i]);
    }
  }
  void TearDown() override {
    if (top_) DestroyWindow(top_);
  }

  // The tool that stands for `button`, as the tooltip reports it.
  TTTOOLINFOW ToolOf(HWND tooltip, HWND button) {
    const auto count = static_cast<UINT>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    for (UINT i = 0; i < count; ++i) {
      TTTOOLINFOW info{};
      info.cbSize = sizeof(info);
      if (SendMessageW(tooltip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)) &&
          info.uId == reinterpret_cast<UINT_PTR>(button))
        return info;
    }
    return {};
  }

  HWND top_ = nullptr;
  HWND buttons_[2] = {};
};

TEST_F(SlotTips, EachButtonIsOneWholeToolWhoseTextFollowsEveryChange) {
  soundpad::ButtonTips tips;
  ASSERT_TRUE(tips.Create(top_));
  EXPECT_EQ(GetWindow(tips.Tooltip(), GW_OWNER), top_);
  tips.Set(buttons_[0], L"掌声\r\n热键：CTRL+A");
  tips.Set(buttons_[1], L"右键设置音效");
  ASSERT_EQ(SendMessageW(tips.Tooltip(), TTM_GETTOOLCOUNT, 0, 0), 2);
  for (HWND button : buttons_) {
    const TTTOOLINFOW tool = ToolOf(tips.Tooltip(), button);
    EXPECT_EQ(tool.uFlags & TTF_IDISHWND, UINT{TTF_IDISHWND});
    EXPECT_EQ(tool.hwnd, top_);
    // The button's mouse reaches the tooltip through the program's own chain: a chain of the common
    // controls would be read from a window property at every message the button gets.
    EXPECT_EQ(GetPropW(button, L"CC32SubclassInfo"), nullptr);
  }
  EXPECT_EQ(tips.Text(buttons_[0]), L"掌声\r\n热键：CTRL+A");
  EXPECT_EQ(tips.Text(buttons_[1]), L"右键设置音效");

  // A refused registration, then a new name: the same tool, the new text; the other button keeps its own.
  tips.Set(buttons_[0], L"掌声\r\n热键：CTRL+A\r\n热键被其他程序占用，未生效");
  EXPECT_EQ(tips.Text(buttons_[0]), L"掌声\r\n热键：CTRL+A\r\n热键被其他程序占用，未生效");
  tips.Set(buttons_[1], L"欢迎");
  EXPECT_EQ(tips.Text(buttons_[1]), L"欢迎");
  EXPECT_EQ(tips.Text(buttons_[0]), L"掌声\r\n热键：CTRL+A\r\n热键被其他程序占用，未生效");
  EXPECT_EQ(SendMessageW(tips.Tooltip(), TTM_GETTOOLCOUNT, 0, 0), 2);

  wchar_t caption[32] = {};
  GetWindowTextW(buttons_[0], caption, 32);
  EXPECT_STREQ(caption, L"掌声") << "the tip leaves the caption alone";
}

// The menu loop of the test's window: what the tooltip does while a menu of its owner is open.
struct MenuLook {
  HWND tooltip = nullptr;
  HWND button = nullptr;
  int ticks = 0;
  bool shownAtOpen = true;
  bool shownLater = true;
};
MenuLook* look = nullptr;

// The mouse resting on a button, as the button's messages tell the tooltip.
void MouseRestsOn(HWND button) {
  RECT rect{};
  GetClientRect(button, &rect);
  POINT centre{rect.right / 2, rect.bottom / 2};
  POINT screen = centre;
  ClientToScreen(button, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
}

bool ShownWithin(HWND tooltip, DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (IsWindowVisible(tooltip)) return true;
    Sleep(5);
  }
  return false;
}

void CALLBACK LookDuringMenu(HWND, UINT, UINT_PTR, DWORD) {
  ++look->ticks;
  if (look->ticks == 1) {
    look->shownAtOpen = IsWindowVisible(look->tooltip) != FALSE;
    // Even a mouse that moves on the button again brings no tip while the menu is open.
    MouseRestsOn(look->button);
  } else if (look->ticks == 8) {
    look->shownLater = IsWindowVisible(look->tooltip) != FALSE;
    EndMenu();
  }
}

TEST_F(SlotTips, NoTipStaysOrShowsWhileAMenuOfTheirWindowIsOpen) {
  soundpad::ButtonTips tips;
  ASSERT_TRUE(tips.Create(top_));
  tips.Set(buttons_[0], L"掌声\r\n热键：CTRL+A");
  SendMessageW(tips.Tooltip(), TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(10, 0));
  ShowWindow(top_, SW_SHOW);
  MouseRestsOn(buttons_[0]);
  ASSERT_TRUE(ShownWithin(tips.Tooltip(), 3000)) << "the tip did not show for the resting mouse";

  MenuLook seen;
  seen.tooltip = tips.Tooltip();
  seen.button = buttons_[0];
  look = &seen;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"设置快捷键");
  const UINT_PTR timer = SetTimer(nullptr, 0, 40, &LookDuringMenu);
  RECT rect{};
  GetWindowRect(buttons_[0], &rect);
  TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, rect.left + 3, rect.bottom + 3, 0, top_, nullptr);
  KillTimer(nullptr, timer);
  DestroyMenu(menu);
  look = nullptr;
  ASSERT_GE(seen.ticks, 8) << "the menu closed early";
  EXPECT_FALSE(seen.shownAtOpen) << "the tip stayed over the menu";
  EXPECT_FALSE(seen.shownLater) << "the tip came back over the menu";

  // Once the menu is closed the tips work again.
  MouseRestsOn(buttons_[1]);
  MouseRestsOn(buttons_[0]);
  EXPECT_TRUE(ShownWithin(tips.Tooltip(), 3000)) << "no tip after the menu";
}

// A right click quicker than the tip: the tip still waiting for its delay when the menu opens never comes
// over the menu.
bool tipSeenDuringMenu = false;
int menuTicks = 0;
HWND watchedTooltip = nullptr;

void CALLBACK WatchTipDuringMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (IsWindowVisible(watchedTooltip)) tipSeenDuringMenu = true;
  if (++menuTicks == 15) EndMenu();
}

TEST_F(SlotTips, ATipStillToComeWhenAMenuOpensNeverShowsOverIt) {
  soundpad::ButtonTips tips;
  ASSERT_TRUE(tips.Create(top_));
  tips.Set(buttons_[0], L"掌声\r\n热键：CTRL+A");
  SendMessageW(tips.Tooltip(), TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(100, 0));
  ShowWindow(top_, SW_SHOW);
  MouseRestsOn(buttons_[0]);
  ASSERT_FALSE(IsWindowVisible(tips.Tooltip())) << "the tip came before its delay";

  watchedTooltip = tips.Tooltip();
  tipSeenDuringMenu = false;
  menuTicks = 0;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"设置快捷键");
  const UINT_PTR timer = SetTimer(nullptr, 0, 40, &WatchTipDuringMenu);
  RECT rect{};
  GetWindowRect(buttons_[0], &rect);
  TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, rect.left + 3, rect.bottom + 3, 0, top_, nullptr);
  KillTimer(nullptr, timer);
  DestroyMenu(menu);
  ASSERT_GE(menuTicks, 15) << "the menu closed early";
  EXPECT_FALSE(tipSeenDuringMenu) << "the tip waiting at the right click showed over the menu";

  // The next time the mouse comes to rest, the tip comes as before.
  MouseRestsOn(buttons_[1]);
  MouseRestsOn(buttons_[0]);
  EXPECT_TRUE(ShownWithin(tips.Tooltip(), 3000)) << "no tip after the menu";
}

}  // namespace
