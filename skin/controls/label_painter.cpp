/*
 * Paints static labels as haloed text or as a picture, and provides DrawGlowText for that halo.
 * PaintLabel composes the label on a canvas and copies it to the target in one step, or leaves the
 * target untouched when there is no usable picture. The record's content field selects the source:
 * 1 is the window text, 2 a bitmap with the icon as fallback, and other values the icon. Texts and
 * image handles are read from the control at each call, and the handles are only borrowed: nothing
 * here destroys them.
 */
#include "skin/controls/label_painter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "skin/controls/canvas.h"
#include "skin/controls/glow_text.h"
#include "skin/painting.h"
#include "skin/skin_object.h"
#include "platform/gdi_helpers.h"

namespace skin::controls {
namespace {

using Gdiplus::RectF;

// A size of 0 or less becomes 12 pixels and an empty name the default face, so an unfilled
// FontSpec still gives a font request.
std::unique_ptr<Gdiplus::Font> MakeFont(const FontSpec& wanted) {
  const float size = static_cast<float>(wanted.size > 0 ? wanted.size : 12);
  return std::make_unique<Gdiplus::Font>(wanted.name.empty() ? L"宋体" : wanted.name.c_str(), size,
                                         wanted.style, Gdiplus::UnitPixel);
}

HBITMAP LabelBitmap(HWND label) {
  return reinterpret_cast<HBITMAP>(SendMessageW(label, STM_GETIMAGE, IMAGE_BITMAP, 0));
}
HICON LabelIcon(HWND label) {
  auto icon = reinterpret_cast<HICON>(SendMessageW(label, STM_GETIMAGE, IMAGE_ICON, 0));
  return icon ? icon : reinterpret_cast<HICON>(SendMessageW(label, STM_GETICON, 0, 0));
}

// An empty text counts as only spaces, while a tab or line break counts as content.
bool OnlySpaces(const std::wstring& text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c == L' '; });
}

}  // namespace

// The blur comes from scaling: with haloSize 4, a 100 x 20 picture of the text shrinks to 25 x 5
// and is stretched back, which smears its edges.
void DrawGlowText(Gdiplus::Graphics& g, const std::wstring& text, const RectF& rect, Colour textColour,
                  Colour haloColour, int haloSize, const FontSpec& fontSpec,
                  const Gdiplus::StringFormat* format) {
  const int w = static_cast<int>(std::floor(rect.Width)), h = static_cast<int>(std::floor(rect.Height));
  if (w <= 0 || h <= 0 || text.empty()) return;
  const float c = static_cast<float>(std::max(1, haloSize));
  std::unique_ptr<Gdiplus::Font> font = MakeFont(fontSpec);
  Gdiplus::StringFormat plain;
  const Gdiplus::StringFormat* fmt = format ? format : &plain;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  auto halo = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics bg(halo.get());
    bg.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::SolidBrush brush(WithAlpha(haloColour, 255));
    bg.DrawString(text.c_str(), -1, font.get(), RectF(c / 2, c / 2, fw + c / 2, fh + c / 2), fmt, &brush);
  }
  // A rectangle smaller than the halo would shrink to nothing (3 / 4 gives 0), so each side keeps
  // at least one pixel.
  const int sw = std::max(1, static_cast<int>(w / c)), sh = std::max(1, static_cast<int>(h / c));
  Gdiplus::Bitmap small(sw, sh, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics sg(&small);
    sg.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    sg.DrawImage(halo.get(), 0, 0, sw, sh);
  }
  // The enlarged copy goes into a new, empty bitmap; drawn into the old one, it would lie over the
  // sharp text.
  halo = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics bg(halo.get());
    bg.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    bg.DrawImage(&small, 0, 0, w, h);
    bg.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::SolidBrush soft(WithAlpha(haloColour, 60));
    // Four faint copies, each one pixel off a common centre, strengthen the halo close to the
    // letters.
    const float around[4][2] = {
        {c / 2 - 1, 0.7f * c}, {c / 2 + 1, 0.7f * c}, {c / 2, 0.7f * c - 1}, {c / 2, 0.7f * c + 1}};
    for (const auto& at : around)
      bg.DrawString(text.c_str(), -1, font.get(), RectF(at[0], at[1], fw, fh), fmt, &soft);
  }
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  // The shift undoes the offsets inside the bitmap. With c = 4 the blurred text sits at (2, 2) and
  // the faint copies around (2, 2.8); moved by (-2, -2.4), they end up 0.4 above and 0.4 below the
  // real text.
  g.DrawImage(halo.get(), rect.X - c / 2, rect.Y - 0.6f * c, fw, fh);
  Gdiplus::SolidBrush brush(WithAlpha(textColour, 255));
  g.DrawString(text.c_str(), -1, font.get(), RectF(rect.X, rect.Y, fw, fh), fmt, &brush);
}

bool LabelHasContent(const LabelRecord& r) {
  if (r.content == 1) return !OnlySpaces(platform::WindowText(r.control));
  return LabelBitmap(r.control) || LabelIcon(r.control);
}

void PaintLabel(const LabelRecord& r, HDC target) {
  HWND label = r.control;
  if (!target || !IsWindow(label)) return;
  RECT client{};
  GetClientRect(label, &client);
  const int width = client.right, height = client.bottom;
  HDC canvas = CreateControlCanvas(label, client);
  if (!canvas) return;
  bool drawn = true;
  {
    Gdiplus::Graphics g(canvas);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (r.content == 1) {
      // The rectangle is wider than the label, as GDI+ wraps text at its right edge: a label 80
      // wide with font size 12 gets 102, from -2 to 100. What runs past the canvas is cut off.
      DrawGlowText(g, platform::WindowText(label), RectF(-2, 2, w + static_cast<float>(r.font.size) + 10, h),
                   kBlack, kWhite, 4, r.font);
    } else {
      std::unique_ptr<Gdiplus::Bitmap> picture;
      HICON icon = LabelIcon(label);
      if (r.content == 2) {
        if (HBITMAP bitmap = LabelBitmap(label)) {
          picture.reset(Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr));
        } else if (icon) {
          picture.reset(Gdiplus::Bitmap::FromHICON(icon));
        }
      } else if (icon) {
        picture.reset(Gdiplus::Bitmap::FromHICON(icon));
      }
      // Covers both a missing handle and a conversion that failed; the canvas is then dropped
      // without being copied.
      if (!picture || picture->GetLastStatus() != Gdiplus::Ok) {
        drawn = false;
      } else {
        const float pw = static_cast<float>(picture->GetWidth()),
                    ph = static_cast<float>(picture->GetHeight());
        // Content 3 knows only stretching (3) and the top left corner, so its placements 1 and 2
        // become 0. For other pictures, one of 40 x 20 in a 100 x 60 label goes to (30, 20) with
        // placement 2 and to (60, 40) with placement 1.
        switch (r.content == 3 ? (r.placement == 3 ? 3 : 0) : r.placement) {
          case 3:
            g.DrawImage(picture.get(), 0.0f, 0.0f, w, h);
            break;
          case 2:
            g.DrawImage(picture.get(), (w - pw) / 2, (h - ph) / 2, pw, ph);
            break;
          case 1:
            g.DrawImage(picture.get(), w - pw, h - ph, pw, ph);
            break;
          default:
            g.DrawImage(picture.get(), 0.0f, 0.0f, pw, ph);
            break;
        }
      }
    }
  }
  // The Graphics has gone out of scope by now, so its drawing is complete on the canvas before GDI
  // copies it.
  if (drawn) BitBlt(target, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
  ReleaseControlCanvas(canvas);
}

}  // namespace skin::controls
