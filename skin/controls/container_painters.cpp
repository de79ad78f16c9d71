// Containers show the window background behind them with an optional translucent tint (the canvas brings
// both), and a double rounded outline or a group-box frame with its caption.
#include <string>

#include "skin/controls/canvas.h"
#include "skin/controls/container_painters.h"
#include "skin/painting.h"
#include "skin/controls/properties.h"
#include "skin/skin_object.h"
#include "platform/gdi_helpers.h"

namespace skin::controls {
namespace {

// Steps 1 and 2 of a container's paint: a canvas of its client area with everything drawn on it.
HDC DrawContainer(const ContainerRecord& r, SIZE size) {
  HDC canvas = CreateControlCanvas(r.control, RECT{0, 0, size.cx, size.cy});
  if (!canvas) return nullptr;
  if (r.groupBox) {
    PaintGroupBox(r, canvas);
  } else if (r.border) {
    Gdiplus::Graphics g(canvas);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const float w = static_cast<float>(size.cx), h = static_cast<float>(size.cy);
    StrokeRounded(g, 0, 0, w - 1, h - 1, 5, WithAlpha(kBlack, 40));
    StrokeRounded(g, 1, 1, w - 3, h - 3, 3, WithAlpha(kWhite, 100));
  }
  return canvas;
}

}  // namespace

void PaintContainer(const ContainerRecord& r, HDC dc) {
  if (!dc || !IsWindow(r.control)) return;
  const SIZE size = ClientSize(r.control);
  HDC canvas = DrawContainer(r, size);
  if (!canvas) return;
  BitBlt(dc, 0, 0, size.cx, size.cy, canvas, 0, 0, SRCCOPY);
  ReleaseControlCanvas(canvas);
}

void PaintGroupBox(const ContainerRecord& r, HDC canvas) {
  if (!canvas) return;
  const SIZE size = ClientSize(r.control);
  const float w = static_cast<float>(size.cx), h = static_cast<float>(size.cy);
  {
    Gdiplus::Graphics g(canvas);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    StrokeRounded(g, 0, 5, w - 1, h - 6, 5, WithAlpha(kBlack, 40));
    StrokeRounded(g, 1, 6, w - 3, h - 8, 3, WithAlpha(kWhite, 90));
  }
  const std::wstring text = platform::WindowText(r.control);
  if (text.empty()) return;
  const std::shared_ptr<Gdiplus::Font> font = MakeFont(r.captionFont, Gdiplus::UnitPixel);
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  float measured = 0;
  {
    Gdiplus::Graphics g(canvas);
    Gdiplus::RectF bounds;
    g.MeasureString(text.c_str(), -1, font.get(), Gdiplus::PointF(0, 0), &format, &bounds);
    measured = bounds.Width;
  }
  const LONG_PTR style = GetWindowLongPtrW(r.control, GWL_STYLE);
  float x;
  if ((style & 0x300) == 0x300) {
    x = (w - measured) / 2;
  } else if (style & 0x100) {
    x = 10;
  } else {
    x = w - measured - 10;
  }
  const Gdiplus::RectF box(x, 1, measured, font->GetSize() + 3);
  // The frame lines under the caption give way to the background.
  RestoreBackground(
      r.control, canvas,
      RECT{static_cast<LONG>(box.X), static_cast<LONG>(box.Y), static_cast<LONG>(box.X + box.Width + 1),
           static_cast<LONG>(box.Y + box.Height + 1)});
  Gdiplus::Graphics g(canvas);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  Gdiplus::SolidBrush brush(WithAlpha(static_cast<Colour>(prop::Get(r.control, prop::kTextColour)), 255));
  g.DrawString(text.c_str(), -1, font.get(), box, &format, &brush);
}

void RestoreBackground(HWND control, HDC dc, const RECT& rect) {
  RECT client{};
  GetClientRect(control, &client);
  HDC background = CreateControlCanvas(control, client);
  if (!background) return;
  BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, background, rect.left,
         rect.top, SRCCOPY);
  ReleaseControlCanvas(background);
}

void LayoutContainerChildren(SkinnedWindow& window, int index) {
  if (!window.registries.containers.Valid(index)) return;
  const ContainerRecord& r = window.registries.containers.At(index);
  const SIZE size = ClientSize(r.control);
  for (const DockedChild& child : r.docked) {
    if (child.window) MoveWindow(child.window, 2, child.top, size.cx - 4, size.cy - child.top, TRUE);
  }
}

}  // namespace skin::controls
