// The skinned message box under Wine: the system's message box taken over by the hook, its region, its
// fade-in, the results it gives, the close pill and close box, and that every skinned dialog ends visible.
// The checks run from a thread timer inside the message box's own modal loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "skin/controls/dialog_painter.h"
#include "skin/controls/message_box.h"
#include "skin/controls/properties.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using controls::ShowSkinnedMessageBox;

// Steps run in turn from a 20 ms thread timer; each returns true when it is done. Steps left when the
// deadline passes count as a failure.
struct Script {
  std::vector<std::function<bool()>> steps;
  size_t next = 0;
  int ticksLeft = 500;  // 10 s
  bool timedOut = false;
};
Script* gScript = nullptr;

BOOL CALLBACK EndBox(HWND w, LPARAM) {
  PostMessageW(w, WM_COMMAND, IDOK, 0);
  PostMessageW(w, WM_COMMAND, IDYES, 0);
  return TRUE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (!gScript) return;
  if (--gScript->ticksLeft < 0) {
    gScript->timedOut = true;
    // End every box of this thread so that the test can report.
    EnumThreadWindows(GetCurrentThreadId(), &EndBox, 0);
    return;
  }
  // A step may open a nested message box, whose loop ticks here too and carries on with the steps after it;
  // such a step moves `next` on itself before it opens the box.
  while (gScript && gScript->next < gScript->steps.size()) {
    const size_t current = gScript->next;
    if (!gScript->steps[current]()) break;
    if (gScript->next == current) ++gScript->next;
  }
}

class Scripted {
 public:
  explicit Scripted(Script& script) {
    gScript = &script;
    timer_ = SetTimer(nullptr, 0, 20, &Tick);
  }
  ~Scripted() {
    KillTimer(nullptr, timer_);
    gScript = nullptr;
  }

 private:
  UINT_PTR timer_;
};

struct DialogSearch {
  const std::wstring* caption;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND w, LPARAM l) {
  auto* s = reinterpret_cast<DialogSearch*>(l);
  wchar_t cls[16] = {}, text[128] = {};
  GetClassNameW(w, cls, 16);
  GetWindowTextW(w, text, 128);
  if (wcscmp(cls, L"#32770") == 0 && *s->caption == text) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

HWND FindDialog(const std::wstring& caption) {
  DialogSearch search{&caption, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int Opacity(HWND w) {
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_LAYERED)) return -1;
  if (!GetLayeredWindowAttributes(w, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return -1;
  return alpha;
}

// A pixel of what the window's surface holds now (window coordinates, caption included).
Colour WindowPixel(HWND window, int x, int y) {
  HDC dc = GetWindowDC(window);
  const auto c = static_cast<Colour>(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return c;
}

// How many pixels of the dialog's window surface, after its pending paints, differ from its kept picture,
// leaving out its children and the rounded corners outside its region; -1 when there is no picture yet.
int UnlikeItsPicture(HWND dialog) {
  SkinnedWindow* w = Skin().Find(dialog);
  if (!w || w->mem.Empty()) return -1;
  RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  OffscreenPicture shown;
  if (!shown.Ensure(w->mem.width, w->mem.height)) return -1;
  HDC dc = GetWindowDC(dialog);
  BitBlt(shown.dc, 0, 0, shown.width, shown.height, dc, 0, 0, SRCCOPY);
  ReleaseDC(dialog, dc);
  RECT window{};
  GetWindowRect(dialog, &window);
  std::vector<RECT> children;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT rc{};
    GetWindowRect(c, &rc);
    OffsetRect(&rc, -window.left, -window.top);
    if (IsWindowVisible(c)) children.push_back(rc);
  }
  auto underChild = [&](int x, int y) {
    return std::any_of(children.begin(), children.end(), [&](const RECT& rc) {
      return PtInRect(&rc, POINT{x, y});
    });
  };
  int unlike = 0;
  for (int y = 3; y < shown.height - 3; ++y) {
    for (int x = 3; x < shown.width - 3; ++x) {
      if (!underChild(x, y)) unlike += testing::PixelOf(shown, x, y) != testing::PixelOf(w->mem, x, y);
    }
  }
  return unlike;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Skin().SetDefaults();
    Skin().SetControlOptions(true, 0);
    Skin().SetSkin({.background = 0x806040});
  }
  void TearDown() override {
    testing::Pump();
    Skin().SetDefaults();
    EXPECT_EQ(Skin().WindowCount(), 0) << "every dialog's skin is released with it";
  }
};

TEST_F(MessageBoxTest, ResultsAreTheSystemsMinusOne) {
  struct Case {
    UINT flags;
    WPARAM button;
    int result;
  };
  const Case cases[] = {
      {MB_OK, IDOK, 0}, {MB_YESNO, IDYES, 5}, {MB_YESNO, IDNO, 6}, {MB_OKCANCEL, IDCANCEL, 1}};
  for (const Case& c : cases) {
    Script script;
    HWND dialog = nullptr;
    script.steps = {
        [&] { return (dialog = FindDialog(L"结果")) != nullptr && Skin().Find(dialog) != nullptr; },
        [&] {
          PostMessageW(dialog, WM_COMMAND, c.button, 0);
          return true;
        },
    };
    Scripted run(script);
    EXPECT_EQ(ShowSkinnedMessageBox(nullptr, L"选一个", c.flags, L"结果"), c.result) << c.button;
    EXPECT_FALSE(script.timedOut);
  }
}

TEST_F(MessageBoxTest, SkinnedRoundedFadedInAndClosedByItsCloseBox) {
  Script script;
  HWND dialog = nullptr;
  bool rounded = false, startsTransparent = false, ownProcedure = false, pillRed = false, pillGone = false,
       drawnAtOnce = true;
  int unlikePicture = -1;
  int width = 0;
  script.steps = {
      [&] {
        dialog = FindDialog(L"提示信息");
        if (!dialog || !Skin().Find(dialog)) return false;
        startsTransparent = Opacity(dialog) >= 0 && Opacity(dialog) < 250;
        ownProcedure = prop::Get(dialog, prop::kPreviousProc) != 0 &&
                       prop::Get(dialog, prop::kIndex) == Skin().NumberOf(dialog);
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        RECT rc{};
        GetWindowRect(dialog, &rc);
        width = rc.right - rc.left;
        rounded = GetWindowRgn(dialog, region) != ERROR && !PtInRegion(region, 0, 0) &&
                  PtInRegion(region, width / 2, (rc.bottom - rc.top) / 2);
        DeleteObject(region);
        return true;
      },
      [&] { return Opacity(dialog) == controls::kDialogOpacity; },
      [&] {
        // The window's surface shows the dialog's picture everywhere but under its children: the caption
        // band and the border outside the client area as well as the client area around the controls.
        unlikePicture = UnlikeItsPicture(dialog);
        if (unlikePicture < 0) return false;
        return true;
      },
      [&] {
        // The close pill, read from the window's own surface: red once the window has painted after the mouse
        // came over the close box (and not before: the move only asks for the paint), gone once it has
        // painted after the mouse moved on.
        const int x = width - controls::kDialogCloseWidth + 9, y = 12;
        const Colour plain = WindowPixel(dialog, x, y);
        SendMessageW(dialog, WM_NCMOUSEMOVE, HTCLOSE, 0);
        drawnAtOnce = WindowPixel(dialog, x, y) != plain;
        RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW);
        const Colour hovered = WindowPixel(dialog, x, y);
        pillRed = RedOf(hovered) > GreenOf(hovered) + 40 && RedOf(hovered) > RedOf(plain);
        SendMessageW(dialog, WM_NCMOUSEMOVE, HTCAPTION, 0);
        RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW);
        pillGone = WindowPixel(dialog, x, y) == plain;
        return true;
      },
      [&] {
        // Released over the close box: the dialog closes as with the system's close command.
        SendMessageW(dialog, WM_NCLBUTTONDOWN, HTCLOSE, 0);
        SendMessageW(dialog, WM_NCLBUTTONUP, HTCLOSE, 0);
        return true;
      },
  };
  int result = -2;
  {
    Scripted run(script);
    result = ShowSkinnedMessageBox(nullptr, L"一条提示", MB_OK, L"提示信息");
    EXPECT_FALSE(script.timedOut);
  }
  // Closed as the system's close command closes it: the result the system's own box of the same kind gives
  // when it is closed, less one (never the failure return, -1).
  Script plain;
  plain.steps = {[&] {
    HWND box = FindDialog(L"系统的提示");
    if (!box) return false;
    PostMessageW(box, WM_CLOSE, 0, 0);
    return true;
  }};
  int systemResult = 0;
  {
    Scripted run(plain);
    systemResult = MessageBoxExW(nullptr, L"一条提示", L"系统的提示", MB_OK, 0);
    EXPECT_FALSE(plain.timedOut);
  }
  ASSERT_GT(systemResult, 0) << "the system's box did not show";
  EXPECT_EQ(result, systemResult - 1);
  EXPECT_TRUE(startsTransparent);
  EXPECT_TRUE(ownProcedure);
  EXPECT_TRUE(rounded);
  EXPECT_TRUE(pillRed);
  EXPECT_TRUE(pillGone);
  EXPECT_EQ(unlikePicture, 0) << "pixels of the window's surface unlike the dialog's picture";
  EXPECT_FALSE(drawnAtOnce) << "the hover look is drawn by the paint, not by the mouse move";
}

TEST_F(MessageBoxTest, EveryDialogEndsVisible) {
  // A dialog that gets the focus after its fade-in, and a second dialog opened while the first is shown,
  // both end at the full opacity.
  Script script;
  HWND first = nullptr, second = nullptr;
  int secondResult = -1;
  bool closeBoxMoved = false;
  script.steps = {
      [&] { return (first = FindDialog(L"第一个")) && Opacity(first) == controls::kDialogOpacity; },
      [&] {
        SendMessageW(first, WM_SETFOCUS, 0, 0);
        return true;
      },
      [&] { return Opacity(first) == controls::kDialogOpacity; },
      [&] {
        // Resizing keeps the close box 36 pixels from the right edge.
        RECT rc{};
        GetWindowRect(first, &rc);
        SetWindowPos(first, nullptr, 0, 0, rc.right - rc.left + 40, rc.bottom - rc.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SkinnedWindow* w = Skin().Find(first);
        closeBoxMoved = w && w->strip.x == rc.right - rc.left + 40 - controls::kDialogCloseWidth;
        return true;
      },
      [&] {
        gScript->next = 5;  // the nested box's loop carries the script on from the next step
        secondResult = ShowSkinnedMessageBox(first, L"第二条", MB_OK, L"第二个");
        PostMessageW(first, WM_COMMAND, IDOK, 0);
        return true;
      },
      [&] { return (second = FindDialog(L"第二个")) && Opacity(second) == controls::kDialogOpacity; },
      [&] {
        PostMessageW(second, WM_COMMAND, IDOK, 0);
        return true;
      },
  };
  Scripted run(script);
  EXPECT_EQ(ShowSkinnedMessageBox(nullptr, L"第一条", MB_OK, L"第一个"), 0);
  EXPECT_FALSE(script.timedOut);
  EXPECT_EQ(secondResult, 0);
  EXPECT_TRUE(closeBoxMoved);
}

// A box that takes the focus once it has faded in stays as it is: no dimming and fading back (which kept the
// GUI thread in sleeps), and once it is gone, none of the values kept for its window properties is left.
TEST_F(MessageBoxTest, TheFocusLeavesTheBoxAsItIsAndItsKeptPropertiesGoWithIt) {
  testing::Pump();
  const size_t keptBefore = prop::KeptCount();
  Script script;
  HWND dialog = nullptr;
  std::vector<int> opacities;
  script.steps = {
      [&] { return (dialog = FindDialog(L"焦点")) && Opacity(dialog) == controls::kDialogOpacity; },
      [&] {
        for (int i = 0; i < 3; ++i) {
          SendMessageW(dialog, WM_SETFOCUS, 0, 0);
          opacities.push_back(Opacity(dialog));
        }
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
      },
  };
  {
    Scripted run(script);
    EXPECT_EQ(ShowSkinnedMessageBox(nullptr, L"一条提示", MB_OK, L"焦点"), 0);
    EXPECT_FALSE(script.timedOut);
  }
  const int full = controls::kDialogOpacity;
  EXPECT_EQ(opacities, (std::vector<int>{full, full, full})) << "the opacity right after each focus";
  testing::Pump();
  EXPECT_EQ(prop::KeptCount(), keptBefore) << "values kept for the properties of the box and its controls";
}

// The kept picture of a dialog is drawn again for a new size, and the whole window shows it: the system
// keeps a growing dialog's old client pixels, drawn for the old width.
TEST_F(MessageBoxTest, AResizeShowsTheWholePictureOfTheNewSize) {
  Script script;
  HWND dialog = nullptr;
  int unlikeAfterResize = -1;
  script.steps = {
      [&] { return (dialog = FindDialog(L"变大")) && Opacity(dialog) == controls::kDialogOpacity; },
      [&] {
        if (UnlikeItsPicture(dialog) < 0) return false;
        RECT rc{};
        GetWindowRect(dialog, &rc);
        SetWindowPos(dialog, nullptr, 0, 0, rc.right - rc.left + 60, rc.bottom - rc.top + 30,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        unlikeAfterResize = UnlikeItsPicture(dialog);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
      },
  };
  {
    Scripted run(script);
    EXPECT_EQ(ShowSkinnedMessageBox(nullptr, L"一条提示", MB_OK, L"变大"), 0);
    EXPECT_FALSE(script.timedOut);
  }
  EXPECT_EQ(unlikeAfterResize, 0) << "pixels unlike the new picture after the resize";
}

TEST_F(MessageBoxTest, HitTestOfCaptionCloseBoxAndClient) {
  SkinnedWindow w;
  w.hwnd = testing::NewTopLevel(300, 120);
  SetWindowPos(w.hwnd, nullptr, 100, 100, 300, 120, SWP_NOZORDER | SWP_NOACTIVATE);
  controls::LayoutDialogButtons(w, 300);
  struct Case {
    int x, y;
    LRESULT hit;
  };
  const Case cases[] = {{100 + 300 - 20, 110, HTCLOSE},
                        {100 + 300 - 3, 110, HTCAPTION},
                        {100 + 150, 110, HTCAPTION},
                        {100 + 300 - 20, 100 + 22, HTCAPTION},
                        {100 + 150, 100 + 60, HTCLIENT}};
  for (const Case& c : cases)
    EXPECT_EQ(controls::DialogHitTest(w, POINT{c.x, c.y}), c.hit) << c.x << "," << c.y;
  DestroyWindow(w.hwnd);
}

}  // namespace
}  // namespace skin
