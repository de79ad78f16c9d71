// Painting the drawn frame: everything is drawn into the window's off-screen picture (memDC), and a paint
// of an unchanged window only copies it. The background of a window (fill, skin picture, gloss, border) is
// kept as a layer made once per size and skin, so a render never decodes or scales a picture; caption
// buttons, title and status panes redraw just their own boxes from the caption and status snapshots.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/frame.h"
#include "skin/painting.h"
#include "skin/picture_scale.h"
#include "skin/pixels.h"
#include "skin/skin_object.h"
#include "platform/gdi_helpers.h"

namespace skin {
namespace {

using Gdiplus::Color;
using Gdiplus::Graphics;

// A vertical two-colour gradient over `rect` that does not wrap back to the first colour on its last row.
void FillVertical(Graphics& g, const Gdiplus::RectF& rect, Color top, Color bottom) {
  if (rect.Width <= 0 || rect.Height <= 0) return;
  Gdiplus::RectF span(rect.X, rect.Y - 0.5f, rect.Width, rect.Height + 1.0f);
  Gdiplus::LinearGradientBrush brush(span, top, bottom, Gdiplus::LinearGradientModeVertical);
  g.FillRectangle(&brush, rect);
}

void FillVerticalPath(Graphics& g, const Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rect, Color top,
                      Color bottom) {
  if (rect.Width <= 0 || rect.Height <= 0) return;
  Gdiplus::RectF span(rect.X, rect.Y - 0.5f, rect.Width, rect.Height + 1.0f);
  Gdiplus::LinearGradientBrush brush(span, top, bottom, Gdiplus::LinearGradientModeVertical);
  g.FillPath(&brush, &path);
}

// Copies a piece of a snapshot back into the window's off-screen picture, pixel for pixel. GDI copies it:
// GDI+ would blend the box's edges with the pixels around it. What the graphics has queued is finished first.
void Restore(Graphics& g, OffscreenPicture& target, const OffscreenPicture& snapshot, Gdiplus::RectF box,
             float sourceX, float sourceY) {
  if (!snapshot.dc || !target.dc) return;
  int x = static_cast<int>(std::floor(box.X)), y = static_cast<int>(std::floor(box.Y));
  int sx = static_cast<int>(std::floor(sourceX)), sy = static_cast<int>(std::floor(sourceY));
  int width = static_cast<int>(std::ceil(box.Width)), height = static_cast<int>(std::ceil(box.Height));
  if (sx < 0) {
    x -= sx;
    width += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    height += sy;
    sy = 0;
  }
  width = std::min(width, snapshot.width - sx);
  height = std::min(height, snapshot.height - sy);
  if (width <= 0 || height <= 0) return;
  g.Flush(Gdiplus::FlushIntentionSync);
  BitBlt(target.dc, x, y, width, height, snapshot.dc, sx, sy, SRCCOPY);
  GdiFlush();
}

// Asks the window to paint a box of its off-screen picture that was drawn again: its paint copies the picture
// as it is, so only the box goes to the screen, through the paint's DC.
void InvalidateBox(const SkinnedWindow& w, const Gdiplus::RectF& box) {
  const RECT rect{static_cast<LONG>(std::floor(box.X)), static_cast<LONG>(std::floor(box.Y)),
                  static_cast<LONG>(std::ceil(box.X + box.Width)),
                  static_cast<LONG>(std::ceil(box.Y + box.Height))};
  InvalidateRect(w.hwnd, &rect, FALSE);
}

const CaptionButton* ButtonAt(const SkinnedWindow& w, int i) {
  if (i < 1 || i > static_cast<int>(w.captionButtons.size())) return nullptr;
  return &w.captionButtons[static_cast<size_t>(i - 1)];
}

Gdiplus::RectF ButtonBox(const SkinnedWindow& w, const CaptionButton& b) {
  return Gdiplus::RectF(b.box.rect.x - 1, static_cast<float>(w.strip.y + 1), b.box.rect.width,
                        b.box.rect.height);
}

void DrawPicture(Graphics& g, Gdiplus::Bitmap& picture, int width, int height, int mode, int clientWidth,
                 int clientHeight) {
  switch (mode) {
    case kPlaceTopLeftFaded:
      g.DrawImage(&picture, 0, 0, width, height);
      break;
    case kPlaceTopRightFaded:
      g.DrawImage(&picture, clientWidth - width, 0, width, height);
      break;
    case kPlaceCentred:
      g.DrawImage(&picture, (clientWidth - width) / 2, (clientHeight - height) / 2, width, height);
      break;
    case kPlaceStretched:
      g.DrawImage(&picture, Gdiplus::Rect(0, 0, clientWidth, clientHeight), 0, 0, width, height,
                  Gdiplus::UnitPixel);
      break;
    case kPlaceMirroredRow: {
      // Copies side by side across the top, every second one mirrored, so the seams match.
      Gdiplus::Bitmap mirrored(width, height, PixelFormat32bppPARGB);
      {
        Graphics mg(&mirrored);
        mg.DrawImage(&picture, 0, 0, width, height);
      }
      mirrored.RotateFlip(Gdiplus::RotateNoneFlipX);
      bool flip = false;
      for (int x = 0; x < clientWidth; x += width) {
        g.DrawImage(flip ? &mirrored : &picture, x, 0, width, height);
        flip = !flip;
      }
      break;
    }
    default:
      break;
  }
}

// The picture's pixels, premultiplied, read once so that every size it is stretched to is scaled from them.
// Throws std::bad_alloc when there is no room for them (see PixelsOf).
std::shared_ptr<PixelPicture> ReadPixels(Gdiplus::Bitmap& picture) {
  auto result = std::make_shared<PixelPicture>();
  const int width = static_cast<int>(picture.GetWidth()), height = static_cast<int>(picture.GetHeight());
  if (width <= 0 || height <= 0) return result;
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, width, height);
  if (picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
    return result;
  result->pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row =
        static_cast<const std::uint32_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride / 4;
    std::copy(row, row + width, result->pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  picture.UnlockBits(&data);
  result->width = width;
  result->height = height;
  return result;
}

// The pixels of a picture, or nullptr when there is no room for a copy of them: the picture is then drawn by
// GDI+ from the bitmap itself, which needs no copy.
std::shared_ptr<PixelPicture> PixelsOf(Gdiplus::Bitmap& picture) {
  try {
    return ReadPixels(picture);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// What DrawStretched does outside the clip, for a layer whose picture could not be scaled: the key colour
// where the fill left the layer clear, so the window's shape stays as it is; inside, the plain fill.
void KeyOutsideFill(OffscreenPicture& layer) {
  auto* out = static_cast<std::uint32_t*>(layer.bits);
  const size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
  for (size_t i = 0; i < count; ++i) {
    if ((out[i] >> 24) == 0) out[i] = 0xFFFF00FF;
  }
}

// The picture stretched over the whole client area (placement mode 3), scaled by our own filter and laid over
// the fill straight into the layer's pixels, inside the clip of `g`: drawing a bitmap through GDI+ would
// resample it pixel by pixel once more.
// Clears the layer to transparent and lays the opaque `colour` on the pixels inside the graphics' clip, as a
// clear and a fill through the clip do (the clip is not anti-aliased), in the layer's memory: GDI+ would set
// the pixels one by one.
void FillThroughClip(Graphics& g, OffscreenPicture& layer, Gdiplus::ARGB colour) {
  const int width = layer.width, height = layer.height;
  g.Flush(Gdiplus::FlushIntentionSync);
  GdiFlush();
  auto* out = static_cast<std::uint32_t*>(layer.bits);
  std::fill(out, out + static_cast<size_t>(width) * height, 0u);
  Gdiplus::Region clip;
  g.GetClip(&clip);
  // In device units as the fill takes it (the world and the device are one here).
  HRGN inside = clip.GetHRGN(nullptr);
  if (!inside) return;
  const DWORD size = GetRegionData(inside, 0, nullptr);
  std::vector<std::uint8_t> data(size);
  auto* header = reinterpret_cast<RGNDATA*>(data.data());
  if (size && GetRegionData(inside, size, header) == size) {
    const RECT* rects = reinterpret_cast<const RECT*>(header->Buffer);
    for (DWORD i = 0; i < header->rdh.nCount; ++i) {
      const int left = std::max<int>(0, rects[i].left), right = std::min<int>(width, rects[i].right);
      const int top = std::max<int>(0, rects[i].top), bottom = std::min<int>(height, rects[i].bottom);
      for (int y = top; y < bottom; ++y) {
        std::fill(out + static_cast<size_t>(y) * width + left, out + static_cast<size_t>(y) * width + right,
                  colour);
      }
    }
  }
  DeleteObject(inside);
}

// The picture is scaled a band of rows at a time into a buffer of at most kStretchBandBytes, so a maximised
// window needs no second copy of its own size.
constexpr size_t kStretchBandBytes = 256 * 1024;

void DrawStretched(Graphics& g, OffscreenPicture& layer, const PixelPicture& pixels) {
  const int width = layer.width, height = layer.height;
  PictureScaler scaler(ViewOf(pixels), width, height);
  const int bandRows =
      std::max(1, static_cast<int>(kStretchBandBytes / (static_cast<size_t>(width) * sizeof(std::uint32_t))));
  std::vector<std::uint32_t> band(static_cast<size_t>(width) *
                                  static_cast<size_t>(std::min(bandRows, height)));
  g.Flush(Gdiplus::FlushIntentionSync);
  auto* out = static_cast<std::uint32_t*>(layer.bits);
  // The layer was cleared to transparent and the opaque fill laid through the clip, which is not
  // anti-aliased: a pixel is inside the clip exactly when it is opaque. Outside it takes the key colour.
  for (int first = 0; first < height; first += bandRows) {
    const int rows = std::min(bandRows, height - first);
    scaler.Rows(first, rows, band.data());
    std::uint32_t* at = out + static_cast<size_t>(first) * static_cast<size_t>(width);
    const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(width);
    for (size_t i = 0; i < count; ++i) {
      if ((at[i] >> 24) == 0) {
        at[i] = 0xFFFF00FF;
        continue;
      }
      const std::uint32_t top = band[i];
      // The picture plus what it leaves of the fill.
      at[i] = (top >> 24) == 255 ? top : Over(top, at[i]);
    }
  }
}

// The rounded shape of a window with a client area of width x height.
HRGN WindowRegionFor(int width, int height) { return CreateRoundRectRgn(0, 0, width + 1, height + 1, 5, 5); }

// The controls over a window's new picture draw themselves again: the registered ones that are direct
// children of the window (those with a frame or a veil over their client area erase it first), and every
// control inside the window's containers. A container clips its children, so invalidating the container alone
// would leave them with the old background.
void AskControlsToRepaint(SkinnedWindow& w) {
  HWND hwnd = w.hwnd;
  auto invalidate = [hwnd](HWND control, BOOL erase) {
    if (control && GetParent(control) == hwnd) InvalidateRect(control, nullptr, erase);
  };
  controls::Registries& r = w.registries;
  r.listControls.ForEach([&](int, controls::ListRecord& c) {
    invalidate(c.control, TRUE);
    if (c.control && GetParent(c.control) == hwnd) {
      for (HWND child = GetWindow(c.control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
      }
    }
  });
  r.comboBoxes.ForEach([&](int, controls::ComboRecord& c) { invalidate(c.control, TRUE); });
  r.edits.ForEach([&](int, controls::EditRecord& c) { invalidate(c.control, TRUE); });
  r.buttons.ForEach([&](int, controls::ButtonRecord& c) { invalidate(c.control, FALSE); });
  r.sliders.ForEach([&](int, controls::SliderRecord& c) { invalidate(c.control, FALSE); });
  r.progressBars.ForEach([&](int, controls::ProgressRecord& c) { invalidate(c.control, FALSE); });
  r.upDowns.ForEach([&](int, controls::UpDownRecord& c) { invalidate(c.control, FALSE); });
  r.containers.ForEach([&](int, controls::ContainerRecord& c) {
    if (c.control && GetParent(c.control) == hwnd && IsWindowVisible(c.control))
      RedrawWindow(c.control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  });
  // The other children show the picture too, or keep a copy of it (the tab bar's and the banner's hosts):
  // the system does not ask a child that neither moved nor changed size to paint when its window grows.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) InvalidateRect(child, nullptr, FALSE);
  }
}

}  // namespace

void SkinObject::EnsureWindowRegion(int number) {
  SkinnedWindow* w = Window(number);
  if (!w) return;
  const SIZE size = ClientSize(w->hwnd);
  if (w->regionSize.cx == size.cx && w->regionSize.cy == size.cy) return;
  // Redrawn when it changes on a visible window: the part of a grown window that the old region hid must be
  // painted too.
  SetWindowRgn(w->hwnd, WindowRegionFor(size.cx, size.cy), IsWindowVisible(w->hwnd));
  w->regionSize = size;
}

void SkinObject::RenderWindow(int number, HDC dc, bool present) {
  SkinnedWindow* w = Window(number);
  if (!w) return;
  HWND hwnd = w->hwnd;
  const SIZE size = ClientSize(hwnd);
  const int width = size.cx, height = size.cy;

  // 1. The rounded window region, made again only when the size changed.
  EnsureWindowRegion(number);

  // 2. The off-screen picture of the client size.
  const bool firstPicture = w->mem.dc == nullptr;
  w->mem.Ensure(width, height);
  if (firstPicture && w->mem.previous) prop::SetHandle(hwnd, prop::kFirstSelected, w->mem.previous);
  prop::SetHandle(hwnd, prop::kOffscreenBitmap, w->mem.bitmap);
  if (!w->mem.surface) return;

  // 3-4. Background and border, from the layer kept for this size and skin.
  const unsigned generation = Generation();
  if (!w->backgroundLayer.surface || w->backgroundLayer.width != width ||
      w->backgroundLayer.height != height || w->backgroundGeneration != generation) {
    w->backgroundLayer.Ensure(width, height);
    if (!w->backgroundLayer.surface) return;
    Graphics layer(w->backgroundLayer.surface.get());
    // Clear to opaque magenta, then everything inside a rounded clip. The window region reaches one pixel
    // past the client area on the right and at the bottom, so its rounded corners there take in a pixel that
    // the clip's corners leave out; the clip takes in the region too, so no magenta pixel shows.
    const bool own = w->ownPicture != nullptr || !w->backgroundImage.empty();
    Gdiplus::Bitmap* picture = own ? w->ownPicture.get() : skinPicture_.get();
    const int mode = own ? w->imageMode : state_.skinImageMode;
    const PixelPicture* pixels = nullptr;
    if (picture && mode == kPlaceStretched) {
      if (own && !w->ownPixels) w->ownPixels = PixelsOf(*picture);
      pixels = own ? w->ownPixels.get() : SkinPixels();
      if (pixels && pixels->width <= 0) pixels = nullptr;
    }
    // A picture we stretch ourselves finds the clip by what the fill covered, and clears the rest to the key
    // colour itself.
    if (!pixels) layer.Clear(Color(255, 255, 0, 255));
    layer.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath clip;
    AddRoundedRect(clip, 0, 0, static_cast<float>(width), static_cast<float>(height), 4);
    layer.SetClip(&clip);
    if (HRGN shown = WindowRegionFor(width, height)) {
      layer.SetClip(shown, Gdiplus::CombineModeUnion);
      DeleteObject(shown);
    }
    const Color fillColour = WithAlpha(own ? w->imageColor : state_.backgroundColor, 255);
    if (pixels) {
      FillThroughClip(layer, w->backgroundLayer, fillColour.GetValue());
    } else {
      Gdiplus::SolidBrush fill(fillColour);
      layer.FillRectangle(&fill, 0, 0, width, height);
    }
    if (pixels) {
      try {
        DrawStretched(layer, w->backgroundLayer, *pixels);
      } catch (const std::bad_alloc&) {
        KeyOutsideFill(w->backgroundLayer);  // no room to scale it: the plain background for this paint
      }
    } else if (picture) {
      layer.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
      layer.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
      DrawPicture(layer, *picture, static_cast<int>(picture->GetWidth()),
                  static_cast<int>(picture->GetHeight()), mode, width, height);
      layer.SetPixelOffsetMode(Gdiplus::PixelOffsetModeDefault);
    }
    if (w->captionGloss) {
      FillVertical(layer,
                   Gdiplus::RectF(0, 0, static_cast<float>(width), static_cast<float>(w->captionHeight)),
                   WithAlpha(kWhite, 150), WithAlpha(kWhite, 0));
    }
    layer.ResetClip();
    if (w->captionEnabled) {
      // DrawBorder: a dark outline and a light one inside it.
      Gdiplus::GraphicsPath outer, inner;
      AddRoundedRect(outer, 0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1), 7);
      AddRoundedRect(inner, 1, 1, static_cast<float>(width - 3), static_cast<float>(height - 3), 6);
      Gdiplus::Pen dark(WithAlpha(kBlack, 180), 1.0f), light(WithAlpha(kWhite, 180), 1.0f);
      layer.DrawPath(&dark, &outer);
      layer.DrawPath(&light, &inner);
    }
    w->backgroundGeneration = generation;
    ++w->backgroundEdition;
  }
  BitBlt(w->mem.dc, 0, 0, width, height, w->backgroundLayer.dc, 0, 0, SRCCOPY);

  // Snapshots of the caption band and of the status strip's background.
  if (w->captionEnabled) {
    w->caption.Ensure(width, w->captionHeight);
    BitBlt(w->caption.dc, 0, 0, width, w->captionHeight, w->mem.dc, 0, 0, SRCCOPY);
  }
  if (w->statusHeight > 0) {
    const int sw = static_cast<int>(w->statusRect.width), sh = static_cast<int>(w->statusRect.height);
    w->status.Ensure(sw, sh);
    BitBlt(w->status.dc, 0, 0, sw, sh, w->mem.dc, static_cast<int>(w->statusRect.x),
           static_cast<int>(w->statusRect.y), SRCCOPY);
  }

  {
    Graphics g(w->mem.surface.get());
    if (w->captionEnabled) {
      if (w->showTitle) DrawTitle(number, g, /*drawOnly=*/true);
      for (int i = 1; i <= static_cast<int>(w->captionButtons.size()); ++i) {
        DrawCaptionButton(number, i, g, /*drawOnly=*/true, /*pressed=*/false, 0);
      }
    }
    if (w->statusHeight > 0) {
      for (int pane = 1; pane <= static_cast<int>(w->statusPanes.size()); ++pane) {
        DrawStatusPane(number, g, /*drawOnly=*/true, pane);
      }
    }
  }

  // The controls are told to draw again after a presented picture, and always after the window's first one,
  // however it was made: a control that painted before it copied its background from nothing.
  const bool tellControls = firstPicture || present;
  if (present) PresentWindow(number, dc);
  w->needsRepaint = false;
  if (tellControls) AskControlsToRepaint(*w);
}

const PixelPicture* SkinObject::SkinPixels() {
  if (!skinPixels_ && skinPicture_) skinPixels_ = PixelsOf(*skinPicture_);
  return skinPixels_.get();
}

void SkinObject::PresentWindow(int number, HDC dc, const RECT* area) {
  SkinnedWindow* w = Window(number);
  if (!w || !w->mem.dc) return;
  if (!dc) {
    // The picture reaches the screen at the window's paint, which copies it as it is.
    InvalidateRect(w->hwnd, area, FALSE);
    return;
  }
  RECT r = area ? *area : RECT{0, 0, w->mem.width, w->mem.height};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, w->mem.width);
  r.bottom = std::min<LONG>(r.bottom, w->mem.height);
  if (r.right <= r.left || r.bottom <= r.top) return;
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, w->mem.dc, r.left, r.top, SRCCOPY);
}

void SkinObject::DrawTitle(int number, Graphics& g, bool drawOnly, const std::wstring* text) {
  SkinnedWindow* w = Window(number);
  if (!w || !w->mem.dc) return;
  const int m = frameInset_;
  const int clientWidth = ClientSize(w->hwnd).cx;
  const Gdiplus::RectF box(static_cast<float>(m + 26), static_cast<float>(m + 5),
                           static_cast<float>(clientWidth - w->strip.width - 10 - 2 * m), 32.0f);
  // The title owns the caption band from the icon, and the text's halo a pixel around its box, to the first
  // caption button, which begins at the strip. Drawn again, it restores and draws just that: the icon is
  // not drawn over itself, and the part of the text box that reaches into the strip leaves the button whole.
  const float left = static_cast<float>(m + 5), top = static_cast<float>(m + 1);
  const float right = std::min(box.X + box.Width + 1, static_cast<float>(w->strip.x));
  const float bottom = std::min(box.Y + box.Height + 1, static_cast<float>(w->captionHeight));
  const Gdiplus::RectF owned(left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top));
  if (!drawOnly) Restore(g, w->mem, w->caption, owned, owned.X, owned.Y);
  const Gdiplus::GraphicsState unclipped = g.Save();
  g.IntersectClip(owned);

  if (state_.appIcon) {
    // The icon is drawn by GDI into the same memory: finish what GDI+ has queued first.
    g.Flush(Gdiplus::FlushIntentionSync);
    DrawIconEx(w->mem.dc, m + 6, m + 2, state_.appIcon, 17, 17, 0, nullptr, DI_NORMAL);
    GdiFlush();
  }
  const std::wstring caption = text ? *text : platform::WindowText(w->hwnd);
  if (!w->titleFontObject) {
    w->titleFontObject =
        KeptFont(w->titleFont, w->titleSize,
                 w->titleBold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  }
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentNear);
  format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
  format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  const int length = static_cast<int>(caption.size());
  Gdiplus::SolidBrush halo(WithAlpha(w->titleHaloColor, 150));
  const float shifts[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& shift : shifts) {
    Gdiplus::RectF at(box.X + shift[0], box.Y + shift[1], box.Width, box.Height);
    g.DrawString(caption.c_str(), length, w->titleFontObject.get(), at, &format, &halo);
  }
  Gdiplus::SolidBrush brush(WithAlpha(w->titleColor, 255));
  g.DrawString(caption.c_str(), length, w->titleFontObject.get(), box, &format, &brush);
  g.Restore(unclipped);
  if (!drawOnly) {
    g.Flush(Gdiplus::FlushIntentionSync);
    InvalidateBox(*w, owned);
  }
}

void SkinObject::DrawCaptionButton(int number, int i, Graphics& g, bool drawOnly, bool pressed,
                                   int glowAlpha) {
  SkinnedWindow* w = Window(number);
  if (!w) return;
  const CaptionButton* b = ButtonAt(*w, i);
  if (!b) return;
  const bool close = b->box.command == kCommandClose;
  const Gdiplus::RectF box = ButtonBox(*w, *b);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  // A button owns the columns from its left divider to the next button's divider, which the next button
  // draws; the last one owns its box and the column after it. Drawing a button again (every glow tick, a
  // press) restores and draws just these from the snapshot, so it gives the pixels the whole picture had:
  // the dividers do not darken, and the next button's shade beside it stays.
  const CaptionButton* next = ButtonAt(*w, i + 1);
  const float ownedRight = next ? next->box.rect.x - 2 : box.X + box.Width + 1;
  const Gdiplus::RectF owned(box.X - 1, box.Y, ownedRight - (box.X - 1), box.Height);
  Restore(g, w->mem, w->caption, owned, owned.X, owned.Y);
  const Gdiplus::GraphicsState unclipped = g.Save();
  g.IntersectClip(owned);
  // DrawButtonDividers: a fading line left of this button (the one left of the next is the next's own).
  auto dividers = [&] {
    auto divider = [&](float x, int alpha) {
      const float top = static_cast<float>(w->strip.y + 1),
                  bottom = static_cast<float>(w->strip.y + w->strip.height - 4);
      Gdiplus::LinearGradientBrush fade(Gdiplus::RectF(x, top - 0.5f, 1, bottom - top + 1),
                                        WithAlpha(kBlack, alpha), WithAlpha(kBlack, 0),
                                        Gdiplus::LinearGradientModeVertical);
      Gdiplus::Pen pen(&fade, 1.0f);
      g.DrawLine(&pen, x, top, x, bottom);
    };
    divider(b->box.rect.x - 2, i == 1 ? 100 : 60);
  };
  Gdiplus::Bitmap* picture = (b->box.command == kCommandMaximize && w->maximized && b->altDecoded)
                                 ? b->altDecoded.get()
                                 : b->decoded.get();
  if (!pressed) {
    if (glowAlpha > 0) {
      // DrawButtonGlow: a shade, the accent (red on the close button), and a light upper outline.
      Gdiplus::GraphicsPath path;
      AddRoundedRect(path, box.X, box.Y, box.Width - 1, box.Height - 1, close ? 5 : 3);
      FillVerticalPath(g, path, box, WithAlpha(kBlack, glowAlpha / 5), WithAlpha(kBlack, 0));
      const Colour tint = close ? kRed : state_.accentColor;
      FillVerticalPath(g, path, box, WithAlpha(tint, glowAlpha), WithAlpha(tint, 0));
      Gdiplus::RectF upper(box.X, box.Y, box.Width, box.Height * 0.8f);
      Gdiplus::LinearGradientBrush outline(
          Gdiplus::RectF(upper.X, upper.Y - 0.5f, upper.Width, upper.Height + 1),
          WithAlpha(kWhite, static_cast<int>(glowAlpha * 0.8)), WithAlpha(kWhite, 0),
          Gdiplus::LinearGradientModeVertical);
      Gdiplus::Pen pen(&outline, 1.0f);
      const Gdiplus::GraphicsState wholeBox = g.Save();
      g.IntersectClip(upper);
      g.DrawPath(&pen, &path);
      g.Restore(wholeBox);
    }
    FillVertical(g, Gdiplus::RectF(b->box.rect.x - 2, box.Y, box.Width + 1, box.Height - 1),
                 WithAlpha(kWhite, 50), WithAlpha(kBlack, 0));
    if (picture) {
      g.DrawImage(picture, box, 0, 0, static_cast<Gdiplus::REAL>(picture->GetWidth()),
                  static_cast<Gdiplus::REAL>(picture->GetHeight()), Gdiplus::UnitPixel);
    }
    dividers();
  } else {
    Gdiplus::GraphicsPath path;
    if (close) {
      AddRoundedRect(path, box.X, box.Y, box.Width - 1, box.Height - 1, 5);
      FillVerticalPath(g, path, box, WithAlpha(kRed, 255), WithAlpha(kWhite, 30));
    } else {
      FillVertical(g, box, WithAlpha(kBlack, 80), WithAlpha(kWhite, 5));
    }
    if (picture) {
      g.DrawImage(picture, box, 0, 0, static_cast<Gdiplus::REAL>(picture->GetWidth()),
                  static_cast<Gdiplus::REAL>(picture->GetHeight()), Gdiplus::UnitPixel);
    }
    dividers();
  }
  g.Restore(unclipped);
  if (!drawOnly) {
    g.Flush(Gdiplus::FlushIntentionSync);
    InvalidateBox(*w, owned);
  }
}

void SkinObject::DrawStatusPane(int number, Graphics& g, bool drawOnly, int pane) {
  SkinnedWindow* w = Window(number);
  if (!w || pane < 1 || pane > static_cast<int>(w->statusPanes.size()) ||
      pane > static_cast<int>(w->statusPaneRects.size())) {
    return;
  }
  const StatusPane& p = w->statusPanes[static_cast<size_t>(pane - 1)];
  const RectF& r = w->statusPaneRects[static_cast<size_t>(pane - 1)];
  const Gdiplus::RectF box(r.x, r.y, r.width, r.height);
  Restore(g, w->mem, w->status, box, box.X - w->statusRect.x, box.Y - w->statusRect.y);
  FillVertical(g, box, WithAlpha(kWhite, 60), WithAlpha(kWhite, 10));
  float textX = box.X + 2;
  if (!p.image.empty()) {
    if (auto picture = gdiplus::DecodePicture(p.image)) {
      const float size = box.Height - 4;
      g.DrawImage(picture.get(), Gdiplus::RectF(box.X + 2, box.Y + 2, size, size));
      textX += size + 2;
    }
  }
  if (!p.text.empty()) {
    const std::shared_ptr<Gdiplus::Font> font =
        KeptFont(w->statusFont, w->statusFontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush brush(WithAlpha(p.hasColour ? p.colour : Inverse(state_.backgroundColor), 255));
    g.DrawString(p.text.c_str(), static_cast<INT>(p.text.size()), font.get(),
                 Gdiplus::RectF(textX, box.Y, box.X + box.Width - textX, box.Height), &format, &brush);
  }
  if (!drawOnly) {
    g.Flush(Gdiplus::FlushIntentionSync);
    InvalidateBox(*w, box);
  }
}

}  // namespace skin
