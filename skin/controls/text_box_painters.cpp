#include "skin/controls/text_box_painters.h"

#include <string>

#include "skin/controls/canvas.h"
#include "skin/painting.h"
#include "skin/skin_object.h"
#include "platform/gdi_helpers.h"

namespace skin::controls {
namespace {

#include "skin/controls/glyph_pictures.inc"

// The painters fill with the same colour written as Opaque(0xFF00FF), and the two must change
// together or the keyed areas would show up on screen. Red and blue are equal, so the byte order
// makes no difference.
constexpr COLORREF kKey = RGB(255, 0, 255);  // magenta: pixels that are not copied

// Without a skin this is false, so callers fall back to opaque white.
bool Transparent() { return SkinExists() && Skin().State().transparentControls; }
int VeilAlpha() { return SkinExists() ? Skin().State().controlVeilAlpha : 160; }
LONG_PTR StyleOf(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

float F(int v) { return static_cast<float>(v); }

// The window rectangle in the control's client coordinates: canvases are placed by the client origin.
RECT WindowRectInClient(HWND control) {
  // The result usually starts at negative values: a window at (100, 100) whose client area begins
  // at (102, 102) gives left -2 and top -2. Width and height stay those of the window.
  RECT window{};
  GetWindowRect(control, &window);
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  return {window.left - origin.x, window.top - origin.y, window.right - origin.x, window.bottom - origin.y};
}

// The frame's look shared by edits and lists: the ring veiled (or opaque white) and a border.
void FillRing(Gdiplus::Graphics& g, int width, int height, const RECT& framed) {
  Gdiplus::Region ring(Gdiplus::Rect(0, 0, width, height));
  // Xor with a rectangle inside the first leaves just the ring: 100 x 20 with a framed area 2, 2
  // to 98, 18 leaves two pixels on each side.
  ring.Xor(Gdiplus::Rect(framed.left, framed.top, framed.right - framed.left, framed.bottom - framed.top));
  g.SetClip(&ring);
  Gdiplus::SolidBrush fill(Transparent() ? White(VeilAlpha()) : White(255));
  g.FillRectangle(&fill, 0, 0, width, height);
  // The clip must go, because the callers draw the border or set a clip of their own with the same
  // Graphics.
  g.ResetClip();
}

// Copies a canvas of the window rectangle to `dc` with the framed area clipped out of it (one copy under a
// clip costs far less than one a strip, above all for the colour-keyed copy).
void CopyFrame(PaintCanvas& canvas, HDC dc, const RECT& framed, bool keyed) {
  ExcludeClipRect(dc, framed.left, framed.top, framed.right, framed.bottom);
  if (keyed) {
    canvas.CopyKeyedTo(dc, kKey);
  } else {
    canvas.CopyTo(dc);
  }
}

bool HasFrame(HWND control) {
  if (StyleOf(control) & WS_BORDER) return true;
  const auto ex = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_EXSTYLE));
  // A value counts only when all its bits are set: an extended style of 0x200 fails 0x100 and
  // 0x300, then matches 0x200.
  for (DWORD bits : {0x100u, 0x300u, 0x200u, 0x1u, 0x188u}) {
    if ((ex & bits) == bits) return true;
  }
  return false;
}

}  // namespace

RECT FramedArea(HWND control) {
  RECT window{}, client{};
  GetWindowRect(control, &window);
  GetClientRect(control, &client);
  const int W = window.right - window.left, H = window.bottom - window.top;
  // The client rectangle starts at 0, 0, so right and bottom are its size. It leaves out the
  // scroll bars, which are added back: W 120, a client width of 99 and a 17-pixel bar give cw 116,
  // hence left 2 and right 118. The halving takes the borders to be equally wide on opposite
  // sides.
  int cw = client.right, ch = client.bottom;
  const LONG_PTR style = StyleOf(control);
  if (style & WS_VSCROLL) cw += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) ch += GetSystemMetrics(SM_CYHSCROLL);
  const int left = (W - cw) / 2, top = (H - ch) / 2;
  return {left, top, left + cw, top + ch};
}

bool HasScrollBars(HWND control) { return (StyleOf(control) & (WS_VSCROLL | WS_HSCROLL)) != 0; }

HRGN ScrollBarRegion(HWND control) {
  const LONG_PTR style = StyleOf(control);
  if (!(style & (WS_VSCROLL | WS_HSCROLL))) return nullptr;
  RECT vertical{}, horizontal{};
  bool hasVertical = false, hasHorizontal = false;
  // GetScrollBarInfo needs the structure's size filled in beforehand. A bar whose query fails is
  // left out, so the result can be an empty region rather than nullptr.
  SCROLLBARINFO info{sizeof(info)};
  if ((style & WS_VSCROLL) && GetScrollBarInfo(control, OBJID_VSCROLL, &info)) {
    vertical = info.rcScrollBar;
    hasVertical = true;
  }
  if ((style & WS_HSCROLL) && GetScrollBarInfo(control, OBJID_HSCROLL, &info)) {
    horizontal = info.rcScrollBar;
    hasHorizontal = true;
  }
  // The corner between two scroll bars belongs to the vertical one.
  if (hasVertical && hasHorizontal) vertical.bottom += horizontal.bottom - horizontal.top;
  // CombineRgn needs an existing region as its destination, so an empty one is made first and each
  // bar is added to it.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (hasVertical) {
    HRGN part = CreateRectRgnIndirect(&vertical);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  if (hasHorizontal) {
    HRGN part = CreateRectRgnIndirect(&horizontal);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  return region;
}

void PaintEditFrame(const EditRecord& record, FieldLook look, HDC dc) {
  HWND edit = record.control;
  if (!dc || !edit) return;
  const bool focused = look.focused, hovered = look.hovered;
  const RECT rect = WindowRectInClient(edit);
  const int W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (W <= 0 || H <= 0) return;
  const RECT framed = FramedArea(edit);
  PaintCanvas canvas(edit, rect);
  Gdiplus::Graphics& g = canvas.Graphics();
  FillRing(g, W, H, framed);
  if (hovered) {
    Gdiplus::Pen pen(Accent(180), 2);
    g.DrawRectangle(&pen, 1, 1, W - 2, H - 2);
  } else {
    Gdiplus::Pen pen(focused ? Accent(180) : Black(80), 1);
    g.DrawRectangle(&pen, 0, 0, W - 1, H - 1);
  }
  CopyFrame(canvas, dc, framed, false);
}

void PaintListFrame(const ListRecord& record, FieldLook look, HDC dc) {
  HWND control = record.control;
  if (!dc || !control) return;
  const bool focused = look.focused, hovered = look.hovered;
  const RECT rect = WindowRectInClient(control);
  const int W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (W <= 0 || H <= 0) return;
  const RECT framed = FramedArea(control);
  PaintCanvas canvas(control, rect);
  Gdiplus::Graphics& g = canvas.Graphics();
  Gdiplus::SolidBrush key(Opaque(0xFF00FF));
  if (HasClass(control, L"ComboLBox") || !HasFrame(control)) {
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.FillRectangle(&key, 0, 0, W, H);
  } else {
    FillRing(g, W, H, framed);
    g.SetClip(Gdiplus::Rect(framed.left, framed.top, framed.right - framed.left, framed.bottom - framed.top));
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.FillRectangle(&key, 0, 0, W, H);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    g.ResetClip();
    if (hovered) {
      Gdiplus::Pen pen(Accent(200), 2);
      g.DrawRectangle(&pen, 1, 1, W - 2, H - 2);
    } else {
      Gdiplus::Pen pen(focused ? Accent(200) : Black(90), 1);
      g.DrawRectangle(&pen, 0, 0, W - 1, H - 1);
    }
  }
  CopyFrame(canvas, dc, framed, true);
}

void PaintCombo(const ComboRecord& record, FieldLook look, HDC dc) {
  HWND combo = record.control;
  if (!dc || !combo) return;
  const bool focused = look.focused, hovered = look.hovered;
  const RECT rect = WindowRectInClient(combo);
  const int W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (W <= 0 || H <= 0) return;
  const LONG_PTR style = StyleOf(combo);
  // A drop-down list's arrow box is 17 pixels wide, a drop-down combo box's 18 (beside its edit).
  const int a = (style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST ? 17 : 18;
  const int x0 = W - a - 2, y0 = 2, h = H - 4;
  PaintCanvas canvas(combo, rect);
  Gdiplus::Graphics& g = canvas.Graphics();
  Gdiplus::SolidBrush back(Transparent() ? White(VeilAlpha()) : White(255));
  g.FillRectangle(&back, 0, 0, W, H);
  // Child windows draw themselves: their place is keyed out of the copy.
  RECT window{};
  GetWindowRect(combo, &window);
  Gdiplus::SolidBrush key(Opaque(0xFF00FF));
  g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  for (HWND child = GetWindow(combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT box{};
    GetWindowRect(child, &box);
    OffsetRect(&box, -window.left, -window.top);
    if (HasClass(child, L"ComboLBox")) InflateRect(&box, -2, -2);
    g.FillRectangle(&key, static_cast<INT>(box.left), static_cast<INT>(box.top),
                    static_cast<INT>(box.right - box.left), static_cast<INT>(box.bottom - box.top));
    if (!(style & 0x1)) break;  // only the first child of a drop-down combo box
  }
  g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  Gdiplus::Pen border((hovered || focused) ? Accent(200) : Black(80), 1);
  g.DrawRectangle(&border, 0, 0, W - 1, H - 1);
  if (style & 0x2) {
    Gdiplus::GraphicsPath box, inner;
    AddRoundedRect(box, F(x0), F(y0), F(a - 1), F(h - 1), 4);
    Gdiplus::Pen edge(hovered ? Accent(200) : Black(80), 1);
    g.DrawPath(&edge, &box);
    AddRoundedRect(inner, F(x0 + 1), F(y0 + 1), F(a - 2), F(h - 2), 1);
    auto fill = hovered ? VerticalGradient(F(x0 + 1), F(y0), F(y0 + h - 2), White(100), Accent(150))
                        : VerticalGradient(F(x0 + 1), F(y0), F(y0 + h - 2), Accent(30), Accent(100));
    g.FillPath(fill.get(), &inner);
    const SIZE arrow = EncodedPictureSize(kDropArrowPng, sizeof(kDropArrowPng));
    DrawPicture(g, kDropArrowPng, sizeof(kDropArrowPng), F(x0 + (a - arrow.cx) / 2),
                F(y0 + (h - arrow.cy) / 2));
  }
  if (style & 0x1) {
    const std::wstring text = platform::WindowText(combo);
    if (!text.empty()) {
      auto font = MakeFont(FontSpec{L"宋体", 12, 0}, Gdiplus::UnitPixel);
      Gdiplus::SolidBrush brush(Opaque(TextColourOf(combo)));
      Gdiplus::StringFormat format;
      g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
      g.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(),
                   Gdiplus::RectF(2, (H - 12) / 2.0f, F(W - 17), F(H - 4)), &format, &brush);
    }
  }
  canvas.CopyKeyedTo(dc, kKey);
}

void InvalidateFrame(HWND control) {
  // The ring in client coordinates, which reach into the non-client area for RDW_FRAME.
  const RECT window = WindowRectInClient(control);
  RECT framed = FramedArea(control);
  OffsetRect(&framed, window.left, window.top);
  HRGN ring = CreateRectRgnIndirect(&window);
  HRGN inner = CreateRectRgnIndirect(&framed);
  CombineRgn(ring, ring, inner, RGN_DIFF);
  DeleteObject(inner);
  RedrawWindow(control, nullptr, ring, RDW_INVALIDATE | RDW_FRAME);
  DeleteObject(ring);
}

void VeilClientArea(HWND control, HDC dc) {
  RECT client{};
  GetClientRect(control, &client);
  if (!dc || client.right <= 0 || client.bottom <= 0) return;
  HDC canvas = VeiledClientCanvas(control);
  if (!canvas) return;
  BitBlt(dc, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
  ReleaseControlCanvas(canvas);
}

}  // namespace skin::controls
