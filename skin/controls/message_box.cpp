// The skinned message box. A thread-local hook around the system's message box catches the dialog when it is
// activated and turns it into a skinned window with its own procedure; the dialog then fades in from fully
// transparent on its first paint.
//
// Every skinned dialog ends fully visible: each one fades in on its own first paint (a second dialog does
// not wait for the first one to go). Taking the focus changes nothing of its opacity: a dimming and fading
// back there flickered and held the GUI thread (and every hotkey) in its sleeps.
#include "skin/controls/message_box.h"

#include <thread>

#include "platform/window_subclass.h"
#include "skin/controls/attach.h"
#include "skin/controls/button_painters.h"
#include "skin/controls/dialog_painter.h"
#include "skin/painting.h"
#include "skin/controls/properties.h"
#include "skin/controls/release.h"
#include "skin/skin_object.h"
#include "resources/art_ids.h"

namespace skin::controls {
namespace {

thread_local HHOOK gBoxHook = nullptr;

// What the dialog's procedure keeps about it beside its SkinnedWindow record: the reference data of its
// place in the dialog's subclass chain, made when it is skinned and freed with the dialog.
struct DialogState {
  bool fadeStarted = false;
  DialogLook look;
  DialogPicture picture;
  bool dragging = false;
  RECT dragStart{};
};

constexpr UINT_PTR kSubclassId = 0x4D424F58;  // "MBOX"

// The tool bars of a message box keep painting themselves, with their back colour keyed out.
void AttachToolbars(HWND parent) {
  HWND bar = nullptr;
  while ((bar = FindWindowExW(parent, bar, L"ToolbarWindow32", nullptr)) != nullptr)
    AttachGridControl(bar, static_cast<Colour>(GetSysColor(COLOR_BTNFACE)), 0, 0);
}

void RemoveBoxHook() {
  if (gBoxHook) UnhookWindowsHookEx(gBoxHook);
  gBoxHook = nullptr;
}

void SetRoundedRegion(HWND dialog) {
  const SIZE size = [&] {
    RECT rc{};
    GetWindowRect(dialog, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
  }();
  SetWindowRgn(dialog, CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 5, 5), TRUE);
}

// Five steps of 40 ms up to the final opacity, on a thread of its own that only touches the opacity.
void FadeInDialog(HWND dialog) {
  std::thread([dialog] {
    for (int i = 1; i <= 5; ++i) {
      Sleep(40);
      SetLayeredWindowAttributes(dialog, 0, static_cast<BYTE>(kDialogOpacity * i / 5), LWA_ALPHA);
    }
  }).detach();
}

// Where the client area's top-left corner lies in the window.
POINT ClientOffset(HWND dialog) {
  RECT window{};
  GetWindowRect(dialog, &window);
  POINT client{0, 0};
  ClientToScreen(dialog, &client);
  return POINT{client.x - window.left, client.y - window.top};
}

// The caption band and the border lie outside the client area (the box keeps the system's caption and
// frame sizes): they are painted from the dialog's picture into the window DC, within what the system asks
// for in `region` (screen coordinates; nullptr or 1 for the whole frame) and never over the client area.
void PaintFrame(HWND dialog, SkinnedWindow& w, DialogState& state, HRGN region) {
  HDC dc = GetWindowDC(dialog);
  if (!dc) return;
  RECT window{};
  GetWindowRect(dialog, &window);
  if (reinterpret_cast<UINT_PTR>(region) > 1) {
    HRGN asked = CreateRectRgn(0, 0, 0, 0);
    if (asked && CombineRgn(asked, region, nullptr, RGN_COPY) != ERROR) {
      OffsetRgn(asked, -window.left, -window.top);
      ExtSelectClipRgn(dc, asked, RGN_AND);
    }
    if (asked) DeleteObject(asked);
  }
  RECT client{};
  GetClientRect(dialog, &client);
  const POINT offset = ClientOffset(dialog);
  ExcludeClipRect(dc, offset.x, offset.y, offset.x + client.right, offset.y + client.bottom);
  PaintDialog(w, state.picture, state.look, dc, POINT{0, 0});
  ReleaseDC(dialog, dc);
}

// The client part of the dialog into `dc` (client coordinates), its visible children left out.
void PaintClient(HWND dialog, SkinnedWindow& w, DialogState& state, HDC dc) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rc{};
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    ExcludeClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
  }
  const POINT offset = ClientOffset(dialog);
  PaintDialog(w, state.picture, state.look, dc, POINT{-offset.x, -offset.y});
}

// The close box's look changed: its rectangle (on the caption band, outside the client area) paints again.
void SetCloseHovered(HWND dialog, SkinnedWindow& w, DialogState& state, bool hovered) {
  if (state.look.closeHovered == hovered) return;
  state.look.closeHovered = hovered;
  RECT box = DialogButtonRect(w, 1);
  const POINT offset = ClientOffset(dialog);
  OffsetRect(&box, -offset.x, -offset.y);
  RedrawWindow(dialog, &box, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

LRESULT CALLBACK BoxHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto dialog = reinterpret_cast<HWND>(wParam);
    if (HasClass(dialog, L"#32770") && !GetPropW(dialog, prop::kPreviousProc)) SkinDialog(dialog);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR refData) {
  auto* kept = reinterpret_cast<DialogState*>(refData);
  auto passOn = [&] { return platform::DefSubclass(dialog, msg, wParam, lParam); };
  if (msg == WM_NCDESTROY) {
    // The dialog's skin is released first; its own procedure still gets its last message.
    ReleaseWindowSkin(dialog);
    const LRESULT result = passOn();
    delete kept;
    prop::Forget(dialog);
    return result;
  }
  SkinnedWindow* w = SkinExists() ? Skin().Find(dialog) : nullptr;
  if (!w || !kept) return passOn();
  DialogState& state = *kept;
  switch (msg) {
    case WM_DRAWITEM:
      // The box's buttons are owner-drawn skinned buttons: a dialog procedure, not the frame's, hears of
      // them.
      if (lParam && OnDrawItem(Skin().NumberOf(dialog), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
        return TRUE;
      break;
    case WM_SIZE:
      SetRoundedRegion(dialog);
      LayoutDialogButtons(*w, WindowSize(dialog).cx);
      // The picture of the new size differs everywhere (the border, the title's halo): the system keeps
      // the old client pixels of a dialog that grows, so the whole window is asked to paint.
      RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
      break;
    case WM_ACTIVATE:
      RemoveBoxHook();
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      if (dc) PaintClient(dialog, *w, state, dc);
      EndPaint(dialog, &ps);
      // The caption band and border come from the same picture, which the client's paint may have drawn
      // again (a new skin asks only the client area to repaint).
      PaintFrame(dialog, *w, state, nullptr);
      if (!state.fadeStarted) {
        state.fadeStarted = true;
        FadeInDialog(dialog);
      }
      return DefWindowProcW(dialog, msg, wParam, lParam);
    }
    case WM_PRINTCLIENT:
      // A picture asked into a DC: the client part of the dialog's picture, children and all left to them.
      if (wParam) {
        const POINT offset = ClientOffset(dialog);
        PaintDialog(*w, state.picture, state.look, reinterpret_cast<HDC>(wParam),
                    POINT{-offset.x, -offset.y});
      }
      return 0;
    case WM_NCHITTEST:
      return DialogHitTest(*w, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    case WM_NCPAINT:
      // No system frame: the dialog's own caption band and border.
      PaintFrame(dialog, *w, state, reinterpret_cast<HRGN>(wParam));
      return 0;
    case WM_NCACTIVATE:
      return 1;
    case WM_NCMOUSEMOVE:
      if (wParam == HTCLOSE) {
        if (!state.look.closeHovered) {
          SetCloseHovered(dialog, *w, state, true);
          // Leaving the window altogether also takes the pill away.
          TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE | TME_NONCLIENT, dialog, 0};
          TrackMouseEvent(&track);
        }
        return 0;
      }
      SetCloseHovered(dialog, *w, state, false);
      break;
    case WM_NCMOUSELEAVE:
      SetCloseHovered(dialog, *w, state, false);
      break;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTCAPTION) {
        GetWindowRect(dialog, &state.dragStart);
        state.dragging = true;
        break;
      }
      if (wParam == HTCLOSE) return 0;
      break;
    case WM_NCLBUTTONUP:
      state.dragging = false;
      if (wParam == HTCLOSE) {
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_CHANGEUISTATE:
      if (LOWORD(wParam) == UIS_INITIALIZE) return 0;
      break;
    default:
      break;
  }
  return passOn();
}

}  // namespace

bool SkinDialog(HWND dialog) {
  if (!dialog || !SkinExists() || Skin().Find(dialog)) return false;
  SetRoundedRegion(dialog);

  auto record = std::make_unique<SkinnedWindow>();
  SkinnedWindow& w = *record;
  w.hwnd = dialog;
  w.captionHeight = kDialogCaptionHeight;
  w.showHelp = w.showMainMenu = w.showMinimize = w.showMaximize = false;
  w.showClose = true;
  w.showTitle = true;
  w.captionGloss = false;
  w.sizable = false;
  w.captionEnabled = true;
  w.titleColor = kWhite;
  w.titleHaloColor = 0x808080;
  w.titleFont = L"宋体";
  w.titleSize = 13;
  w.titleBold = false;
  w.needsRepaint = true;
  CaptionButton close;
  close.box = {kCommandClose, kCloseButtonWidth, kCaptionButtonHeight, {}};
  close.image = gdiplus::ResourceBytes(art::kCaptionClose);
  close.decoded = std::shared_ptr<Gdiplus::Bitmap>(gdiplus::DecodePicture(close.image).release());
  close.tooltipText = L"关闭";
  w.captionButtons.push_back(std::move(close));
  w.strip.width = kCloseButtonWidth + (1 - 1) + 3;
  w.strip.height = kButtonStripHeight;
  w.strip.y = 0;
  const int number = Skin().AddWindow(std::move(record));
  SkinnedWindow* added = Skin().Window(number);
  if (!added) return false;

  SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) | WS_SYSMENU);
  SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) | WS_EX_LAYERED);
  SetLayeredWindowAttributes(dialog, 0, 0, LWA_ALPHA);
  LayoutDialogButtons(*added, WindowSize(dialog).cx);

  AttachControls(number, dialog);
  AttachLabels(number, dialog);
  AttachToolbars(dialog);

  // "Hw_hProc" names the procedure the skin took over, as on every skinned window.
  const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(dialog, GWLP_WNDPROC));
  auto* state = new DialogState;
  if (!platform::SetSubclass(dialog, &MessageBoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(state))) {
    delete state;
    return false;
  }
  prop::SetHandle(dialog, prop::kPreviousProc, previous);
  prop::Set(dialog, prop::kIndex, number);
  // The system may have drawn its frame before the dialog was taken over: the whole window paints again
  // through the dialog's own procedure.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  return true;
}

int ShowSkinnedMessageBox(HWND owner, const std::wstring& text, UINT flags, const std::wstring& caption) {
  RemoveBoxHook();
  gBoxHook = SetWindowsHookExW(WH_CBT, &BoxHookProc, nullptr, GetCurrentThreadId());
  const int result = MessageBoxExW(owner, text.c_str(), caption.c_str(), flags, 0);
  // A box that never got activated leaves the hook behind.
  RemoveBoxHook();
  return result - 1;
}

}  // namespace skin::controls
