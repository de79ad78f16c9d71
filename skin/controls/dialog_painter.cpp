// A skinned dialog draws its whole window itself, caption and border included, on the skin background.
#include "skin/controls/dialog_painter.h"

#include <algorithm>
#include <string>

#include "skin/controls/canvas.h"
#include "skin/painting.h"
#include "skin/controls/properties.h"
#include "skin/skin_object.h"
#include "platform/gdi_helpers.h"

namespace skin::controls {
namespace {

using Gdiplus::PointF;
using Gdiplus::RectF;

// The title bitmap is shrunk by this factor and the text is set in from its corner by half of it,
// so one value sets both the blur and the room left for it.
constexpr float kHalo = 4.0f;

SIZE Size(HWND window) { return WindowSize(window); }

// The skin background under two veils, and the caption band's gloss.
void DrawBackground(Gdiplus::Graphics& g, int width, int height) {
  const SkinState& state = Skin().State();
  g.Clear(WithAlpha(state.backgroundColor, 255));
  if (Gdiplus::Bitmap* picture = Skin().SkinPicture()) {
    g.DrawImage(picture, 0.0f, 0.0f, static_cast<float>(picture->GetWidth()),
                static_cast<float>(picture->GetHeight()));
  }
  const RectF all(0, 0, static_cast<float>(width), static_cast<float>(height));
  // The tone at alpha 220 leaves about 14% of the picture visible (35/255), and the white veil
  // keeps about 61% of that (155/255), so roughly 8% of the skin picture shows through.
  Gdiplus::SolidBrush tone(WithAlpha(state.backgroundColor, 220)), veil(WithAlpha(kWhite, 100));
  g.FillRectangle(&tone, all);
  g.FillRectangle(&veil, all);
  // The gradient line ends at 30 but the band is 26 high, so the gloss stops just short of its
  // final dark tone.
  FillGradientRect(g, RectF(0, 0, static_cast<float>(width), 26), PointF(0, 0), PointF(0, 30),
                   WithAlpha(kWhite, 100), WithAlpha(kBlack, 20));
}

// The title in black over a soft white halo: the text's outline drawn white, blurred by shrinking the picture
// to a quarter and enlarging it again, then the outline once more and the text on top.
void DrawTitle(Gdiplus::Graphics& g, const std::wstring& text, int width) {
  // The title starts at x = 25, clear of the icon that PaintDialog draws from 5 to 22. A dialog
  // 200 wide gets a 175 x 30 title bitmap; one of 25 or less would give no valid bitmap size,
  // hence the return.
  const int tw = width - 25, th = 30;
  if (tw <= 0 || text.empty()) return;
  Gdiplus::FontFamily heiti(L"黑体");
  const Gdiplus::FontFamily* family =
      heiti.GetLastStatus() == Gdiplus::Ok ? &heiti : Gdiplus::FontFamily::GenericSansSerif();
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentNear);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
  Gdiplus::GraphicsPath path;
  // One path serves the white glow, the later outline and the black text, which keeps the three
  // layers in register.
  path.AddString(text.c_str(), -1, family, Gdiplus::FontStyleRegular, 11.0f,
                 RectF(kHalo / 2, kHalo / 2, static_cast<float>(tw), static_cast<float>(th)), &format);
  Gdiplus::Bitmap title(tw, th, PixelFormat32bppARGB);
  Gdiplus::SolidBrush white(WithAlpha(kWhite, 255));
  {
    Gdiplus::Graphics tg(&title);
    tg.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(WithAlpha(kWhite, 255), 1.0f);
    tg.DrawPath(&pen, &path);
    tg.FillPath(&white, &path);
  }
  // For a 175 x 30 title this gives 43 x 7. The lower bound of 1 matters for a very narrow title:
  // a width of 3 would divide down to 0.
  const int sw = std::max(1, static_cast<int>(tw / kHalo)), sh = std::max(1, static_cast<int>(th / kHalo));
  Gdiplus::Bitmap small(sw, sh, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics sg(&small);
    sg.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    sg.DrawImage(&title, 0, 0, sw, sh);
  }
  {
    Gdiplus::Graphics tg(&title);
    // Wipes the sharp white text, which would otherwise stay visible beneath its blurred copy.
    tg.Clear(Gdiplus::Color(0, 0, 0, 0));
    tg.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    tg.DrawImage(&small, 0, 0, tw, th);
    tg.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen outline(WithAlpha(kWhite, 120), 2.0f);
    tg.DrawPath(&outline, &path);
    Gdiplus::SolidBrush black(WithAlpha(kBlack, 255));
    // Repeated fills build up the antialiased edges: a pixel half covered by a glyph ends about
    // 94% black (1 - 0.5^4) instead of 50%, so small text looks firmer.
    for (int i = 0; i < 4; ++i) tg.FillPath(&black, &path);
  }
  g.DrawImage(&title, 25.0f, 0.0f, static_cast<float>(tw), static_cast<float>(th));
}

// Draws the whole dialog in its plain look into its off-screen picture, kept for the dialog's size.
bool DrawPicture(SkinnedWindow& window, int width, int height) {
  HWND dialog = window.hwnd;
  OffscreenPicture& mem = window.mem;
  if (!mem.Ensure(width, height)) return false;
  prop::SetHandle(dialog, prop::kFirstSelected, mem.previous);
  prop::SetHandle(dialog, prop::kOffscreenBitmap, mem.bitmap);
  {
    Gdiplus::Graphics g(mem.dc);
    DrawBackground(g, width, height);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    StrokeRounded(g, 0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1), 5,
                  WithAlpha(kBlack, 120));
    StrokeRounded(g, 1, 1, static_cast<float>(width - 3), static_cast<float>(height - 3), 3,
                  WithAlpha(kWhite, 180));
  }
  if (HICON icon = Skin().State().appIcon) DrawIconEx(mem.dc, 5, 5, icon, 17, 17, 0, nullptr, DI_NORMAL);
  {
    Gdiplus::Graphics g(mem.dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    DrawTitle(g, platform::WindowText(dialog), width);
    for (size_t i = 0; i < window.captionButtons.size(); ++i)
      DrawDialogCloseButton(window, static_cast<int>(i) + 1, g, /*hovered=*/false);
  }
  return true;
}

// The plain picture with every close box hovered.
bool DrawHoveredPicture(SkinnedWindow& window, DialogPicture& kept) {
  const OffscreenPicture& mem = window.mem;
  if (!kept.hovered.Ensure(mem.width, mem.height)) return false;
  BitBlt(kept.hovered.dc, 0, 0, mem.width, mem.height, mem.dc, 0, 0, SRCCOPY);
  for (size_t i = 0; i < window.captionButtons.size(); ++i) {
    Gdiplus::Graphics g(kept.hovered.dc);
    DrawDialogCloseButton(window, static_cast<int>(i) + 1, g, /*hovered=*/true);
  }
  return true;
}

}  // namespace

// Sets two things that must agree: `strip.x`, which DialogHitTest reads, and the button boxes,
// which DrawDialogCloseButton reads. At width 300 both start at 264. PaintDialog does not call
// this, so it has to run again when the width changes.
void LayoutDialogButtons(SkinnedWindow& window, int width) {
  window.strip.x = width - kDialogCloseWidth;
  for (CaptionButton& button : window.captionButtons) {
    button.box.rect =
        skin::RectF{static_cast<float>(width - kDialogCloseWidth), 0, kDialogCloseWidth, kDialogCloseHeight};
  }
}

void PaintDialog(SkinnedWindow& window, DialogPicture& kept, const DialogLook& look, HDC dc, POINT origin) {
  if (!dc) return;
  const SIZE size = Size(window.hwnd);
  const int width = size.cx, height = size.cy;
  if (width <= 0 || height <= 0) return;
  std::wstring title = platform::WindowText(window.hwnd);
  const KeptFor now = KeptFor::Now(window.hwnd);
  const bool stale = !kept.drawn || window.mem.Empty() || window.mem.width != width ||
                     window.mem.height != height || kept.keptFor != now || kept.title != title;
  if (stale) {
    kept.Forget();
    if (!DrawPicture(window, width, height)) return;
    kept.keptFor = now;
    kept.title = std::move(title);
    kept.drawn = true;
  }
  HDC picture = window.mem.dc;
  if (look.closeHovered && !window.captionButtons.empty()) {
    if (!kept.hoveredDrawn) kept.hoveredDrawn = DrawHoveredPicture(window, kept);
    if (kept.hoveredDrawn) picture = kept.hovered.dc;
  }
  BitBlt(dc, origin.x, origin.y, width, height, picture, 0, 0, SRCCOPY);
}

void DrawDialogCloseButton(const SkinnedWindow& window, int button, Gdiplus::Graphics& g, bool hovered) {
  if (button < 1 || button > static_cast<int>(window.captionButtons.size())) return;
  const CaptionButton& b = window.captionButtons[static_cast<size_t>(button - 1)];
  const float x = b.box.rect.x, y = b.box.rect.y, w = b.box.rect.width, h = b.box.rect.height;
  if (hovered) {
    g.SetClip(RectF(x, y + 2, w - 2, h));
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath pill;
    AddRoundedRect(pill, x + 6, y + 2, w - 12, h - 4, 5);
    FillGradient(g, pill, PointF(x, y + 2), PointF(x, y + h - 2), WithAlpha(kWhite, 10),
                 WithAlpha(kRed, 200));
    Gdiplus::Pen outline(WithAlpha(kBlack, 100), 1.0f);
    g.DrawPath(&outline, &pill);
    StrokeRounded(g, x + 7, y + 3, w - 14, h - 6, 3, WithAlpha(kWhite, 130));
  }
  if (b.decoded) {
    g.DrawImage(b.decoded.get(), x, y + 3, static_cast<float>(b.decoded->GetWidth()),
                static_cast<float>(b.decoded->GetHeight()));
  }
  if (hovered) g.ResetClip();
}

RECT DialogButtonRect(const SkinnedWindow& window, int button) {
  if (button < 1 || button > static_cast<int>(window.captionButtons.size())) return RECT{};
  const auto& r = window.captionButtons[static_cast<size_t>(button - 1)].box.rect;
  return RECT{static_cast<LONG>(r.x), static_cast<LONG>(r.y), static_cast<LONG>(r.x + r.width),
              static_cast<LONG>(r.y + r.height)};
}

LRESULT DialogHitTest(const SkinnedWindow& window, POINT screen) {
  RECT rc{};
  GetWindowRect(window.hwnd, &rc);
  // For a window at (100, 50), 300 wide, with `strip.x` 264, the close box takes x 365 to 394 and
  // y 54 to 70. It is tested first because it lies inside the caption band, which would otherwise
  // claim the point.
  if (rc.left + window.strip.x < screen.x && screen.x < rc.right - 5 && rc.top + 3 < screen.y &&
      screen.y <= rc.top + 20) {
    return HTCLOSE;
  }
  // The rest of the band answers HTCAPTION, which lets Windows drag the dialog by it. No sizing
  // codes are returned, so the edges do not resize it.
  if (screen.y > rc.top + kDialogCaptionHeight) return HTCLIENT;
  return HTCAPTION;
}

}  // namespace skin::controls
