/*
 * Draws a header control as gradient cells and tells which cell lies where. Cell count,
 * rectangles, texts and formats are asked of the control by message on each call, so no copy here
 * can go stale; the font, image list and button style come from the HeaderRecord. Cells are
 * numbered from 1, and the control's messages take that number less one. LookOf reduces the
 * record's hover and press state to a HeaderLook, and PaintHeader draws hot and pressed cells from
 * the look it is given, not from the record.
 */
#include "skin/controls/header_painter.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "skin/controls/canvas.h"
#include "skin/painting.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

using Gdiplus::PointF;
using Gdiplus::RectF;

}  // namespace

// An index that is not in the registry gives 0, which is no cell's number. PtInRect leaves out the
// right and bottom edges, so a point on the border of two cells belongs to the right one.
int HeaderHitTest(SkinnedWindow& window, int index, POINT point) {
  if (!window.registries.headers.Valid(index)) return 0;
  HWND header = window.registries.headers.At(index).control;
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT rc{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
    if (PtInRect(&rc, point)) return i + 1;
  }
  return count + 1;
}

// The item numbers count only while their flag is set: with hotItem 3 but hovered false the look
// holds 0, which matches no cell because painting counts from 1.
HeaderLook LookOf(const HeaderRecord& header) {
  return HeaderLook{header.hovered ? header.hotItem : 0, header.pressed ? header.pressedItem : 0};
}

RECT HeaderItemRect(const HeaderRecord& header, int item) {
  RECT rc{};
  // Items below 1 are turned away first, as item 0 would otherwise reach the control as index -1
  // cast to an unsigned WPARAM.
  if (item < 1 || !SendMessageW(header.control, HDM_GETITEMRECT, static_cast<WPARAM>(item - 1),
                                reinterpret_cast<LPARAM>(&rc))) {
    return RECT{};
  }
  return rc;
}

void PaintHeader(const HeaderRecord& r, const HeaderLook& look, HDC dc) {
  HWND header = r.control;
  if (!dc || !IsWindow(header)) return;
  const SkinState& state = Skin().State();
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  const int margin = static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0));
  const std::shared_ptr<Gdiplus::Font> font = MakeFont(r.font, Gdiplus::UnitPixel);
  // Cells outside the clip box would be drawn only to be clipped away: a hover change asks for its two cells.
  RECT clip{};
  // When the clip box can't be read, clipped is false and the cells are drawn without the test.
  const bool clipped = GetClipBox(dc, &clip) != ERROR;
  int itemsEnd = 0;
  for (int i = 1; i <= count; ++i) {
    RECT rc{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i - 1), reinterpret_cast<LPARAM>(&rc));
    // This has to come before the skips below: the strip after the last cell starts here, even
    // when that cell is outside the clip box.
    itemsEnd = std::max(itemsEnd, static_cast<int>(rc.right));
    wchar_t text[261] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i - 1), reinterpret_cast<LPARAM>(&item));
    const int cw = rc.right - rc.left, ch = rc.bottom - rc.top;
    if (cw <= 0 || ch <= 0) continue;
    RECT visible{};
    if (clipped && !IntersectRect(&visible, &rc, &clip)) continue;
    HDC canvas = CreateControlCanvas(header, rc);
    if (!canvas) continue;
    auto imageList = reinterpret_cast<HIMAGELIST>(r.imageList);
    int iconWidth = 0, iconHeight = 0;
    const bool hasIcon = (item.fmt & HDF_IMAGE) && imageList && item.iImage >= 0 &&
                         ImageList_GetIconSize(imageList, &iconWidth, &iconHeight);
    // The icon width feeds the text layout, so a cell without an icon must count it as 0 for its
    // text to start at the margin.
    if (!hasIcon) iconWidth = iconHeight = 0;
    {
      Gdiplus::Graphics g(canvas);
      const float w = static_cast<float>(cw), h = static_cast<float>(ch);
      const RectF all(0, 0, w, h);
      // With transparent controls off, the alpha of 255 covers the background completely;
      // otherwise it shows through the white.
      Gdiplus::SolidBrush veil(WithAlpha(kWhite, state.transparentControls ? state.controlVeilAlpha : 255));
      g.FillRectangle(&veil, all);
      if (r.buttons) {
        FillGradientRect(g, all, PointF(0, 0), PointF(0, h), WithAlpha(kWhite, 80),
                         WithAlpha(state.accentColor, 120));
        // The hot and pressed gradients are laid over the normal one, so a cell that is both gets
        // both, the pressed one last. Headers without the button style show neither.
        if (i == look.hotItem)
          FillGradientRect(g, all, PointF(0, 0), PointF(0, h), WithAlpha(state.accentColor, 60),
                           WithAlpha(kBlack, 30));
        if (i == look.pressedItem)
          FillGradientRect(g, all, PointF(0, 0), PointF(0, h), WithAlpha(kBlack, 30), WithAlpha(kWhite, 120));
      } else {
        FillGradientRect(g, all, PointF(0, 0), PointF(0, h), WithAlpha(state.accentColor, 60),
                         WithAlpha(state.accentColor, 10));
      }
      // The gradient's end is kept at 2 for a cell one pixel high, so the brush never gets too
      // short a line.
      Gdiplus::LinearGradientBrush divider(PointF(0, 0), PointF(0, h > 1 ? h : 2), WithAlpha(kBlack, 60),
                                           WithAlpha(kWhite, 50));
      Gdiplus::Pen pen(&divider, 1.0f);
      g.DrawLine(&pen, PointF(w - 1, 0), PointF(w - 1, h));

      Gdiplus::StringFormat format;
      format.SetAlignment(Gdiplus::StringAlignmentNear);
      format.SetLineAlignment(Gdiplus::StringAlignmentNear);
      format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
      RectF measured;
      g.MeasureString(text, -1, font.get(), PointF(0, 0), &format, &measured);
      const float t = measured.Width, a = static_cast<float>(iconWidth), m = static_cast<float>(margin);
      // x0 is where the icon starts, with the text right after it. For w = 100, a 40 wide text, a
      // 16 wide icon and a margin of 6, right alignment gives 100 - 16 - 40 = 44 and centring
      // gives (100 - 16 - 6 - 40) / 2 = 19. A 90 wide text doesn't fit (90 + 16 + 6 >= 100), so
      // the cell falls back to the margin and the text is cut with an ellipsis.
      float x0 = m;
      if (item.fmt & HDF_RIGHT) {
        x0 = t + a + m >= w ? m : w - a - t;
      } else if (item.fmt & HDF_CENTER) {
        x0 = t + a + m >= w ? m : (w - a - m - t) / 2;
      }
      g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
      Gdiplus::SolidBrush black(WithAlpha(kBlack, 255));
      g.DrawString(text, -1, font.get(), RectF(x0 + a, 0, w - a - 2 * m, h), &format, &black);
      // The icon is drawn by GDI on the same canvas, so GDI+ must finish its pending drawing first
      // or the two could land out of order.
      g.Flush(Gdiplus::FlushIntentionSync);
      if (hasIcon) {
        ImageList_Draw(imageList, item.iImage, canvas, static_cast<int>(x0), (ch - iconHeight) / 2,
                       ILD_TRANSPARENT);
      }
    }
    BitBlt(dc, rc.left, rc.top, cw, ch, canvas, 0, 0, SRCCOPY);
    ReleaseControlCanvas(canvas);
  }
  // Past the last cell the header shows its background under the cells' white, so that nothing of an
  // earlier picture stays there (the header's erase leaves it to the paint).
  RECT client{};
  GetClientRect(header, &client);
  // With cells ending at 300 in a client area 400 wide this is the strip from 300 to 400. A header
  // without items has itemsEnd 0 and gets the strip over its whole client area.
  const RECT rest{itemsEnd, 0, client.right, client.bottom};
  RECT visible{};
  if (IsRectEmpty(&rest) || (clipped && !IntersectRect(&visible, &rest, &clip))) return;
  if (HDC canvas = CreateControlCanvas(header, rest)) {
    {
      Gdiplus::Graphics g(canvas);
      Gdiplus::SolidBrush veil(WithAlpha(kWhite, state.transparentControls ? state.controlVeilAlpha : 255));
      g.FillRectangle(&veil, 0, 0, rest.right - rest.left, rest.bottom - rest.top);
    }
    BitBlt(dc, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top, canvas, 0, 0, SRCCOPY);
    ReleaseControlCanvas(canvas);
  }
}

}  // namespace skin::controls
