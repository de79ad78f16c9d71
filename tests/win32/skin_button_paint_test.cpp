// How skinned buttons reach the screen: a state change (a press, a check, the mouse coming over) draws
// nothing at once and shows at the button's next paint; a picture asked into a DC (WM_PRINTCLIENT) is what
// the paint put on the button's surface, pixel for pixel; and the kept faces follow a skin change and a
// new size, read back from what the button shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "skin/controls/button_layers.h"
#include "skin/controls/button_painters.h"
#include "skin/painting.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;
using testing::Surface;

bool Invalid(HWND control) { return GetUpdateRect(control, nullptr, FALSE) != FALSE; }

// Lets the window and its buttons paint what is waiting, without handling any other message (a mouse
// leave the system posts would end a hover look under test).
void PaintWaiting(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// While it lives, buttons are made by the common controls' version 6, as in the program, whose manifest
// asks for it (the test program has none: its buttons are the system's older ones, which draw otherwise).
class CommonControls6 {
 public:
  CommonControls6() {
    const std::wstring path = testing::TempPath(L"lanxi-buttons.manifest");
    const std::string manifest =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0"><dependency>)"
        R"(<dependentAssembly><assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls")"
        R"( version="6.0.0.0" processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>)"
        R"(</dependentAssembly></dependency></assembly>)";
    testing::WriteFileBytes(path, gdiplus::Bytes(manifest.begin(), manifest.end()));
    ACTCTXW context{sizeof(context)};
    context.lpSource = path.c_str();
    context_ = CreateActCtxW(&context);
    if (context_ != INVALID_HANDLE_VALUE && !ActivateActCtx(context_, &cookie_)) {
      ReleaseActCtx(context_);
      context_ = INVALID_HANDLE_VALUE;
    }
    DeleteFileW(path.c_str());
  }
  ~CommonControls6() {
    if (context_ == INVALID_HANDLE_VALUE) return;
    DeactivateActCtx(0, cookie_);
    ReleaseActCtx(context_);
  }
  bool Active() const { return context_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE context_ = INVALID_HANDLE_VALUE;
  ULONG_PTR cookie_ = 0;
};

class SkinButtonPaintTest : public testing::SkinnedWindowTest {
 protected:
  void SetUp() override {
    SkinnedWindowTest::SetUp();
    Skin().SetSkin({.background = 0x0080FF, .accent = 0xFF8800});
  }
  // A shown window with the skin attached and `button` painted.
  HWND WindowWith(DWORD style, const wchar_t* caption, HWND* button) {
    HWND hwnd = Keep(NewTopLevel(240, 140, 0, /*show=*/true));
    *button = NewChild(hwnd, L"Button", style, 20, 40, 96, 32, caption);
    Skin().AttachWindow(hwnd);
    Skin().SetControlTextColor(*button, 0x0000C0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return hwnd;
  }
};

TEST_F(SkinButtonPaintTest, AStateChangeDrawsNothingUntilThePaintThenShowsWhatAPictureOfItShows) {
  struct Case {
    const char* what;
    DWORD style;
    std::function<void(HWND)> change;
  };
  const Case cases[] = {
      {"a press on a push button", BS_PUSHBUTTON,
       [](HWND b) { SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)); }},
      {"a push button disabled", BS_PUSHBUTTON, [](HWND b) { EnableWindow(b, FALSE); }},
      {"the mouse over a push button", BS_PUSHBUTTON,
       [](HWND b) { SendMessageW(b, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)); }},
      {"a check box checked", BS_AUTOCHECKBOX, [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0); }},
      {"a click on a check box", BS_AUTOCHECKBOX,
       [](HWND b) {
         SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
         SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED) << "the click checks it";
       }},
      {"the mouse over a check box", BS_AUTOCHECKBOX,
       [](HWND b) { SendMessageW(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); }},
      {"a radio button checked", BS_AUTORADIOBUTTON,
       [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0); }},
      {"a radio button's caption", BS_AUTORADIOBUTTON,
       [](HWND b) { SendMessageW(b, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"另一个")); }},
  };
  for (const bool version6 : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(version6 ? "common controls 6" : "the system's buttons");
      std::optional<CommonControls6> library;
      if (version6) {
        library.emplace();
        ASSERT_TRUE(library->Active());
      }
      HWND button = nullptr;
      HWND hwnd = WindowWith(c.style, L"音效", &button);
      const std::vector<Colour> before = Surface(button).Pixels();
      ASSERT_FALSE(before.empty());
      ASSERT_EQ(before, testing::PrintedClient(button))
          << "the first paint is what a picture of the button shows";
      c.change(button);
      EXPECT_EQ(Surface(button).Pixels(), before) << "nothing is drawn at the change";
      EXPECT_TRUE(Invalid(button)) << "the button waits for its paint";
      PaintWaiting(hwnd);
      const std::vector<Colour> after = Surface(button).Pixels();
      EXPECT_NE(after, before) << "the paint shows the new state";
      EXPECT_EQ(after, testing::PrintedClient(button))
          << "a picture of the button is its paint, pixel for pixel";
      SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
      DestroyWindow(hwnd);
    }
  }
}

// A button the mouse is over keeps its hover look through any paint, not only the one the mouse asked for.
TEST_F(SkinButtonPaintTest, AButtonPaintedAgainUnderTheMouseKeepsItsHoverLook) {
  for (const DWORD style : {static_cast<DWORD>(BS_PUSHBUTTON), static_cast<DWORD>(BS_AUTOCHECKBOX)}) {
    SCOPED_TRACE(style);
    HWND button = nullptr;
    HWND hwnd = WindowWith(style, L"音效", &button);
    const std::vector<Colour> cold = Surface(button).Pixels();
    SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    PaintWaiting(hwnd);
    const std::vector<Colour> hot = Surface(button).Pixels();
    ASSERT_NE(hot, cold);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(Surface(button).Pixels(), hot);
    SendMessageW(button, WM_MOUSELEAVE, 0, 0);
    PaintWaiting(hwnd);
    EXPECT_EQ(Surface(button).Pixels(), cold) << "the mouse gone, the look is the cold one again";
    DestroyWindow(hwnd);
  }
}

// However its update region came (with its border, with erasing), a button takes one paint for it and is
// valid afterwards, with a border or without one.
TEST_F(SkinButtonPaintTest, AnInvalidatedButtonTakesOnePaintAndIsValidAfterIt) {
  for (const DWORD style :
       {static_cast<DWORD>(BS_PUSHBUTTON), static_cast<DWORD>(BS_AUTOCHECKBOX),
        static_cast<DWORD>(BS_PUSHBUTTON | WS_BORDER), static_cast<DWORD>(BS_AUTOCHECKBOX | WS_BORDER)}) {
    SCOPED_TRACE(style);
    HWND button = nullptr;
    HWND hwnd = WindowWith(style, L"音效", &button);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    int paints = 0;
    MSG msg;
    while (paints < 5 && PeekMessageW(&msg, button, WM_PAINT, WM_PAINT, PM_REMOVE)) {
      ++paints;
      DispatchMessageW(&msg);
    }
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(Invalid(button));
    DestroyWindow(hwnd);
  }
}

// What the painter draws of the button in `state`, into a DC of its size.
std::vector<Colour> PaintedIn(HWND window, HWND control, UINT state) {
  controls::Registry<controls::ButtonRecord>& buttons = Skin().Find(window)->registries.buttons;
  RECT client{};
  GetClientRect(control, &client);
  OffscreenPicture picture;
  if (!picture.Ensure(client.right, client.bottom)) return {};
  controls::PaintPushButton(buttons.At(buttons.Find(control)), picture.dc, state, client);
  GdiFlush();
  std::vector<Colour> pixels;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) pixels.push_back(testing::PixelOf(picture, x, y));
  return pixels;
}

// A push button's paint draws the state the button is in: pushed, disabled.
TEST_F(SkinButtonPaintTest, APushButtonsPaintShowsThePushedAndDisabledStatesItIsIn) {
  HWND button = nullptr;
  HWND hwnd = WindowWith(BS_PUSHBUTTON, L"音效", &button);
  EXPECT_EQ(Surface(button).Pixels(), PaintedIn(hwnd, button, 0));
  SendMessageW(button, BM_SETSTATE, TRUE, 0);
  PaintWaiting(hwnd);
  EXPECT_EQ(Surface(button).Pixels(), PaintedIn(hwnd, button, controls::kStatePressed));
  SendMessageW(button, BM_SETSTATE, FALSE, 0);
  EnableWindow(button, FALSE);
  PaintWaiting(hwnd);
  EXPECT_EQ(Surface(button).Pixels(), PaintedIn(hwnd, button, controls::kStateDisabled));
}

// The kept face of a push button is the skin's and the size's of now: after a new accent, and after the
// button grows, what it shows is what a button painted for the first time shows.
TEST_F(SkinButtonPaintTest, AfterASkinChangeOrANewSizeAButtonShowsItsFreshFace) {
  HWND button = nullptr;
  HWND hwnd = WindowWith(BS_PUSHBUTTON, L"常用音效", &button);
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));  // the hot face carries the accent
  PaintWaiting(hwnd);
  const std::vector<Colour> orange = Surface(button).Pixels();
  auto fresh = [&] {
    controls::ForgetButtonLayers(nullptr);
    return testing::PrintedClient(button);
  };

  Skin().SetSkin({.background = 0x0080FF, .accent = 0x00A000});
  PaintWaiting(hwnd);
  EXPECT_EQ(controls::KeptFaceCount(), 1u) << "the faces of the skin before are let go";
  const std::vector<Colour> green = Surface(button).Pixels();
  EXPECT_NE(green, orange) << "the new accent shows";
  EXPECT_EQ(green, fresh());

  SetWindowPos(button, nullptr, 0, 0, 128, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PaintWaiting(hwnd);
  const std::vector<Colour> larger = Surface(button).Pixels();
  ASSERT_EQ(larger.size(), 128u * 40u);
  EXPECT_EQ(larger, fresh());
}

}  // namespace
}  // namespace skin
