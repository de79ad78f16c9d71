#include "skin/picture_panel.h"

#include <algorithm>
#include <vector>

#include "platform/window_subclass.h"
#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/frame.h"
#include "skin/painting.h"
#include "skin/skin_object.h"

namespace skin {
namespace {

using Gdiplus::Color;
using Gdiplus::Graphics;
using GRect = Gdiplus::RectF;

// The panel's place in its host's subclass chain.
constexpr UINT_PTR kSubclassId = 0x50414E31;  // "PAN1"
constexpr int kCornerRadius = 6;

GRect ToGdiplus(const RectF& r) { return GRect(r.x, r.y, r.width, r.height); }

void AddShape(Gdiplus::GraphicsPath& path, int shape, const RectF& r) {
  if (shape == kShapeEllipse) {
    path.AddEllipse(ToGdiplus(r));
  } else if (shape == kShapeRounded) {
    AddRoundedRect(path, r.x, r.y, r.width, r.height, kCornerRadius);
  } else {
    path.AddRectangle(ToGdiplus(r));
  }
}

// The nearest window above `host` that provides the background of the controls inside it.
HWND ProviderAbove(HWND host) {
  // The search starts at the parent, so the host itself is never the answer.
  for (HWND h = GetParent(host); h; h = GetParent(h)) {
    if (prop::Get(h, prop::kProvidesBackground) == 1) return h;
  }
  return nullptr;
}

}  // namespace

PicturePanel::~PicturePanel() {
  if (host_ && IsWindow(host_)) ResetPanel();
  FreeCache();
  decoded_.reset();
}

void PicturePanel::FreeCache() {
  if (host_ && IsWindow(host_)) prop::Remove(host_, prop::kProviderDc);
  cache_.Free();
}

void PicturePanel::ResetPanel() {
  if (host_ && IsWindow(host_)) {
    platform::RemoveSubclass(host_, &PicturePanel::HostProc, kSubclassId);
  }
  FreeCache();
  host_ = nullptr;
  mouseDown_ = false;
  needsRepaint_ = true;
  shape_ = kShapeRounded;
  dock_ = kDockNone;
  shadowColor_ = 0;
  shadowAlpha_ = 255;
  margin_ = 6;
  bordered_ = false;
  borderColor_ = 0;
  borderAlpha_ = 150;
  separatorColor_ = 0;
  picture_.clear();
  decoded_.reset();
  pictureMode_ = 0;
  isContainer_ = false;
  fillColor_.reset();
  color2_ = color3_ = kWhite;
  alpha2_ = alpha3_ = 120;
  hoverHandler_ = nullptr;
  leaveHandler_ = nullptr;
  hovering_ = false;
}

bool PicturePanel::AttachPanel(HWND host, gdiplus::Bytes picture, const PanelOptions& options) {
  ResetPanel();
  if (!IsWindow(host)) return false;
  host_ = host;
  shape_ = options.shape.value_or(kShapeRounded);
  dock_ = options.dock.value_or(kDockNone);
  bordered_ = options.bordered.value_or(false);
  separatorColor_ = options.separatorColor.value_or(0);
  pictureMode_ = options.pictureMode.value_or(0);
  picture_ = std::move(picture);
  decoded_ = gdiplus::DecodePicture(picture_);
  if (GetWindow(host, GW_CHILD) && SkinExists() && Skin().State().skinControls) {
    // The controls inside the panel take their background from the panel's picture.
    Skin().SkinContainer(host);
    prop::Set(host, prop::kProvidesBackground, 1);
    prop::SetHandle(host, prop::kProviderAbove, ProviderAbove(host));
    controls::BackdropsChanged();
    isContainer_ = true;
  }
  platform::SetSubclass(host, &PicturePanel::HostProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  needsRepaint_ = true;
  return true;
}

void PicturePanel::SetPanelColors(std::optional<Colour> fill, std::optional<Colour> color2,
                                  std::optional<int> alpha2, std::optional<Colour> color3,
                                  std::optional<int> alpha3) {
  // Unlike the other values, a missing fill is not kept: it clears the colour, and RenderPanel
  // then skips the whole surface, gloss included.
  fillColor_ = fill;
  if (color2) color2_ = *color2;
  // Keeps the low eight bits, so 256 becomes 0.
  if (alpha2) alpha2_ = *alpha2 & 0xFF;
  if (color3) color3_ = *color3;
  if (alpha3) alpha3_ = *alpha3 & 0xFF;
  InvalidatePanel();
}

void PicturePanel::SetShadow(int dock, int margin, Colour colour, int alpha) {
  // With kDockNone no shadow is drawn, whatever the margin and colour.
  dock_ = dock;
  margin_ = margin;
  shadowColor_ = colour;
  shadowAlpha_ = alpha;
  InvalidatePanel();
}

void PicturePanel::SetBorder(std::optional<Colour> colour, std::optional<int> alpha) {
  if (colour) borderColor_ = *colour;
  if (alpha) borderAlpha_ = *alpha;
  // The border is switched on even when both arguments are missing; it then uses the stored colour
  // and alpha.
  bordered_ = true;
  InvalidatePanel();
}

void PicturePanel::SetPicture(gdiplus::Bytes picture, std::optional<int> mode) {
  picture_ = std::move(picture);
  // Bytes that cannot be decoded drop the previous picture, since the result replaces it either
  // way.
  decoded_ = gdiplus::DecodePicture(picture_);
  if (mode) pictureMode_ = *mode;
  if (host_) RenderPanel(nullptr);
}

void PicturePanel::InvalidatePanel() {
  if (!host_) return;
  // The flag makes WM_PAINT render again; without it the stale cache would just be copied.
  needsRepaint_ = true;
  InvalidateRect(host_, nullptr, FALSE);
}

void PicturePanel::DrawShadow(Graphics& g, float width, float height) {
  Gdiplus::GraphicsPath path;
  AddShape(path, shape_ == kShapeEllipse ? kShapeEllipse : kShapeRounded, {0, 0, width, height});
  Gdiplus::PathGradientBrush brush(&path);
  brush.SetCenterColor(WithAlpha(shadowColor_, shadowAlpha_));
  Color edge = WithAlpha(shadowColor_, 0);
  INT count = 1;
  // Full transparency at the edge makes the shadow fade outwards from the centre colour.
  brush.SetSurroundColors(&edge, &count);
  // Keeps the full colour up to about 10 pixels from each side: at a width of 200 the scale is 180
  // / 200 = 0.9. The check avoids a division by zero.
  if (width > 0 && height > 0) brush.SetFocusScales((width - 20) / width, (height - 20) / height);
  // Only the margin side(s) receive the shadow.
  const RectF inner = PanelInnerRect(dock_, width, height, static_cast<float>(margin_));
  Gdiplus::Region margin(GRect(0, 0, width, height));
  margin.Exclude(ToGdiplus(inner));
  g.SetClip(&margin);
  g.FillPath(&brush, &path);
  g.ResetClip();
}

void PicturePanel::DrawSurface(Graphics& g, const Gdiplus::GraphicsPath& shape, const RectF& inner) {
  // A fill in the panel colour, with a gloss from colour 2 at the top fading into colour 3 at the bottom.
  Gdiplus::SolidBrush fill(WithAlpha(*fillColor_, 255));
  g.FillPath(&fill, &shape);
  // The gradient reaches one pixel beyond the area at top and bottom, because the brush repeats
  // there and could show a line of the opposite colour. The lower alpha is a quarter of the stored
  // one, 120 giving 30.
  Gdiplus::LinearGradientBrush gloss(GRect(inner.x, inner.y - 1, inner.width, inner.height + 2),
                                     WithAlpha(color2_, alpha2_), WithAlpha(color3_, alpha3_ / 4),
                                     Gdiplus::LinearGradientModeVertical);
  g.FillPath(&gloss, &shape);
}

void PicturePanel::RenderPanel(HDC dc) {
  if (!host_) return;
  RECT client{};
  GetClientRect(host_, &client);
  const int width = std::max<int>(client.right, 1), height = std::max<int>(client.bottom, 1);
  cache_.Ensure(width, height);
  if (!cache_.surface) return;
  if (HDC canvas = controls::CreateControlCanvas(host_, RECT{0, 0, width, height})) {
    BitBlt(cache_.dc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
    controls::ReleaseControlCanvas(canvas);
  }
  prop::SetHandle(host_, prop::kProviderDc, cache_.dc);
  backdropEdition_ = BackdropEdition(host_);
  cacheSize_ = SIZE{client.right, client.bottom};
  {
    Graphics g(cache_.surface.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const RectF inner = PanelInnerRect(dock_, w, h, static_cast<float>(margin_));
    if (dock_ != kDockNone) DrawShadow(g, w, h);
    Gdiplus::GraphicsPath shape;
    AddShape(shape, shape_, inner);
    const bool holdsPicture = shape_ == kShapeRectangle || shape_ == kShapeRounded || shape_ == kShapeEllipse;
    if (holdsPicture && fillColor_) DrawSurface(g, shape, inner);
    if (holdsPicture && decoded_) {
      g.SetClip(&shape);
      const float pw = static_cast<float>(decoded_->GetWidth()),
                  ph = static_cast<float>(decoded_->GetHeight());
      const RectF place = PanelPicturePlace(pictureMode_, inner, pw, ph);
      if (pictureMode_ == 4) {
        Gdiplus::TextureBrush texture(decoded_.get(), Gdiplus::WrapModeTile);
        texture.TranslateTransform(inner.x, inner.y);
        g.FillRectangle(&texture, ToGdiplus(inner));
      } else {
        g.DrawImage(decoded_.get(), ToGdiplus(place));
      }
      g.ResetClip();
    }
    if (shape_ == kShapeHorizontalLine) {
      g.SetClip(GRect(0, h / 2 - 2, w, 4));
      Gdiplus::Pen line(WithAlpha(separatorColor_, 120), 1.0f), light(WithAlpha(kWhite, 100), 1.0f);
      g.DrawLine(&line, 0.0f, h / 2, w, h / 2);
      g.DrawLine(&light, 0.0f, h / 2 - 1, w, h / 2 - 1);
      g.ResetClip();
    } else if (shape_ == kShapeVerticalLine) {
      g.SetClip(GRect(w / 2 - 2, 0, 4, h));
      Gdiplus::Pen line(WithAlpha(separatorColor_, 120), 1.0f), light(WithAlpha(kWhite, 120), 1.0f);
      g.DrawLine(&line, w / 2, 0.0f, w / 2, h);
      g.DrawLine(&light, w / 2 - 1, 0.0f, w / 2 - 1, h);
      g.ResetClip();
    }
    if (bordered_ && holdsPicture) {
      Gdiplus::GraphicsPath outer, innerLine;
      AddShape(outer, shape_, {inner.x, inner.y, inner.width - 1, inner.height - 1});
      AddShape(innerLine, shape_, {inner.x + 1, inner.y + 1, inner.width - 3, inner.height - 3});
      Gdiplus::Pen dark(WithAlpha(borderColor_, borderAlpha_), 1.0f), light(WithAlpha(kWhite, 120), 1.0f);
      g.DrawPath(&dark, &outer);
      g.DrawPath(&light, &innerLine);
    }
    g.Flush(Gdiplus::FlushIntentionSync);
  }
  GdiFlush();
  needsRepaint_ = false;
  PresentPanel(dc);
}

bool PicturePanel::CacheCurrent() const {
  if (!cache_.dc || needsRepaint_ || backdropEdition_ != BackdropEdition(host_)) return false;
  RECT client{};
  GetClientRect(host_, &client);
  return cacheSize_.cx == client.right && cacheSize_.cy == client.bottom;
}

void PicturePanel::PresentPanel(HDC dc) {
  if (!host_ || !cache_.dc) return;
  if (!dc) {
    // The picture reaches the screen at the host's paint, which copies it as it is.
    InvalidateRect(host_, nullptr, FALSE);
    return;
  }
  BitBlt(dc, 0, 0, cache_.width, cache_.height, cache_.dc, 0, 0, SRCCOPY);
}

LRESULT CALLBACK PicturePanel::HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR refData) {
  auto* panel = reinterpret_cast<PicturePanel*>(refData);
  auto passOn = [&] { return platform::DefSubclass(hwnd, msg, wParam, lParam); };
  if (!panel || panel->host_ != hwnd) return passOn();
  switch (msg) {
    case WM_NCDESTROY:
      // The host's own procedure still gets its last message, after the panel has let go of it.
      panel->ResetPanel();
      return passOn();
    case WM_MOVE: {
      LRESULT result = passOn();
      if (panel->host_ == hwnd) panel->RenderPanel(nullptr);
      return result;
    }
    case WM_SIZE:
      panel->needsRepaint_ = true;
      return passOn();
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (!panel->CacheCurrent()) {
        panel->RenderPanel(dc);
      } else {
        panel->PresentPanel(dc);
      }
      EndPaint(hwnd, &ps);
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    case WM_PRINTCLIENT:
      // A picture of the panel asked into a DC is what its paint shows.
      if (wParam) {
        if (!panel->CacheCurrent()) {
          panel->RenderPanel(reinterpret_cast<HDC>(wParam));
        } else {
          panel->PresentPanel(reinterpret_cast<HDC>(wParam));
        }
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      if (!panel->hovering_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, hwnd, 1};
        TrackMouseEvent(&track);
      }
      break;
    case WM_LBUTTONDOWN:
      panel->mouseDown_ = true;
      break;
    case WM_LBUTTONUP:
      panel->mouseDown_ = false;
      break;
    case WM_MOUSEHOVER:
      panel->hovering_ = true;
      if (panel->hoverHandler_) {
        Handler handler = panel->hoverHandler_;
        handler();
      }
      break;
    case WM_MOUSELEAVE:
      panel->mouseDown_ = false;
      panel->hovering_ = false;
      if (panel->leaveHandler_) {
        Handler handler = panel->leaveHandler_;
        handler();
      }
      break;
    default:
      break;
  }
  return passOn();
}

}  // namespace skin
