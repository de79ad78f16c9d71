/*
 * Turns a host window into a tab bar by joining its subclass chain, so the bar sees the host's
 * messages before the host does. Input goes to rules_, which answers with the tabs to redraw;
 * Redraw draws those into the cached picture and invalidates their boxes, and the host's next
 * WM_PAINT copies them to the screen. Two pictures back this: background_ holds what lies behind
 * the bar, cache_ the finished bar. Tabs are numbered from 1, and pages_[n - 1] belongs to tab n
 * of rules_, so both must change together. Create comes first; Reset undoes it and also runs when
 * the host is destroyed.
 */
#include "skin/tab_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/window_subclass.h"
#include "skin/controls/canvas.h"
#include "skin/frame.h"
#include "skin/painting.h"
#include "skin/skin_object.h"

namespace skin {
namespace {

using Gdiplus::Color;
using Gdiplus::Graphics;
using GRect = Gdiplus::RectF;

// The bar's place in its host's subclass chain.
constexpr UINT_PTR kSubclassId = 0x54414231;  // "TAB1"
constexpr UINT kGlowPeriodMs = 20;
constexpr int kCornerRadius = 4;

void RoundedOutline(Graphics& g, float x, float y, float w, float h, Color colour) {
  Gdiplus::GraphicsPath path;
  AddRoundedRect(path, x, y, w, h, kCornerRadius);
  Gdiplus::Pen pen(colour, 1.0f);
  g.DrawPath(&pen, &path);
}

// Fills the path with a gradient from `top` to `bottom` over the height of `box`; the path may be
// rounded, the gradient is still measured on the box.
void FillVertical(Graphics& g, const Gdiplus::GraphicsPath& path, const GRect& box, Color top, Color bottom) {
  // The gradient rectangle one pixel taller than the box keeps GDI+ from wrapping the last row.
  Gdiplus::LinearGradientBrush brush(GRect(box.X, box.Y - 1, box.Width, box.Height + 2), top, bottom,
                                     Gdiplus::LinearGradientModeVertical);
  // Past its rectangle the gradient mirrors itself instead of starting again at the other colour,
  // which would show as a hard line at the edge.
  brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  g.FillPath(&brush, &path);
}

}  // namespace

// A host that still exists must lose its subclass link here, because the link carries a raw
// pointer to this bar. If the host went first, WM_NCDESTROY has already run Reset and host_ is
// null.
TabBar::~TabBar() {
  if (host_ && IsWindow(host_)) Reset();
  ReleaseCache();
}

void TabBar::ReleaseCache() {
  cache_.Free();
  background_.Free();
}

// Brings the bar back to its unattached state and may run on one that was not attached. The timer
// and the subclass link are released first because both need host_, which is cleared further down.
void TabBar::Reset() {
  StopGlowTimer();
  if (host_ && IsWindow(host_)) platform::RemoveSubclass(host_, &TabBar::HostProc, kSubclassId);
  tooltip_.Destroy();
  ReleaseCache();
  host_ = nullptr;
  hostWidth_ = hostHeight_ = 0;
  textColor_ = 0;
  textFollowsBackground_ = true;
  backColor_ = 0;
  rules_ = {};
  pages_.clear();
  pageChangedHandler_ = nullptr;
  needsRepaint_ = false;
  haloText_ = glowText_ = false;
  haloTextColor_ = 0;
  haloColor_ = kWhite;
  fontName_ = L"宋体";
  fontSize_ = 12;
  font_.reset();
  buttonDown_ = false;
}

// Attaches the bar to `host`, dropping whatever it was attached to before. With an invalid host it
// returns false and the earlier bar is gone all the same. The subclass link is set last, so the
// first message through HostProc finds the fields filled in.
bool TabBar::Create(HWND host, int tabWidth, int tabHeight, Colour textColor, Colour backColor,
                    bool exclusive, bool vertical) {
  Reset();
  if (!IsWindow(host)) return false;
  host_ = host;
  tooltip_.Create(host, /*balloon=*/false);
  RECT client{};
  GetClientRect(host, &client);
  hostWidth_ = client.right;
  hostHeight_ = client.bottom;
  textColor_ = textColor;
  backColor_ = backColor;
  rules_.Reset(tabWidth, tabHeight, exclusive, vertical);
  needsRepaint_ = true;
  platform::SetSubclass(host, &TabBar::HostProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  return true;
}

// Marks the cached picture stale as well as asking for a paint, so the next WM_PAINT draws the
// whole bar anew. Present without a DC only asks for the paint and leaves the cache as it is.
void TabBar::Invalidate() {
  if (!host_) return;
  needsRepaint_ = true;
  InvalidateRect(host_, nullptr, FALSE);
}

// Appends a page and returns its number, counted from 1. The page goes into rules_ and pages_ in
// the same call to keep the two in step; options left empty mean not closable, not a toggle and
// not selected.
int TabBar::AddPage(gdiplus::Bytes image, std::wstring caption, int style, std::wstring tooltipText,
                    const TabPageOptions& options) {
  TabPage page;
  // Decoded before the bytes are moved into the page on the next line; afterwards `image` no
  // longer holds them.
  page.picture = gdiplus::DecodePicture(image);
  page.image = std::move(image);
  page.caption = std::move(caption);
  page.style = style;
  page.tooltipText = std::move(tooltipText);
  page.pageWindow = options.pageWindow;
  const int number = rules_.AddPage(options.closable.value_or(false), options.toggles.value_or(false),
                                    options.selected.value_or(false), options.width, options.height);
  pages_.push_back(std::move(page));
  HWND window = pages_.back().pageWindow;
  // Only an exclusive horizontal bar takes page windows over. For other bars the window stays
  // where it is and is merely remembered in the page.
  if (window && host_ && rules_.Exclusive() && !rules_.Vertical()) {
    // The page window becomes a child of the host's parent, docked under the bar.
    HWND parent = GetParent(host_);
    // SetParent does not change the window style, so WS_POPUP has to go and WS_CHILD has to be set
    // before the call.
    LONG_PTR windowStyle = GetWindowLongPtrW(window, GWL_STYLE);
    if (windowStyle & WS_POPUP) windowStyle &= ~static_cast<LONG_PTR>(WS_POPUP | WS_CLIPCHILDREN);
    SetWindowLongPtrW(window, GWL_STYLE, windowStyle | WS_CHILD);
    SetParent(window, parent);
    RECT hostRect{};
    GetWindowRect(host_, &hostRect);
    // Two points are mapped, the corners of the rectangle, from screen coordinates to the parent's
    // client area. The bottom edge of the bar is then the top of the page.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&hostRect), 2);
    const int top = hostRect.bottom;
    // Under a skinned parent the window is only registered with its top edge;
    // Skin().LayoutDockedChildren places such windows, see LayoutPageWindows. Any other parent
    // gets the window placed here, with a margin of 2 pixels: a client area of 800 x 600 and a top
    // of 60 give x 2, y 60, width 796, height 538.
    if (SkinnedWindow* w = SkinExists() ? Skin().Find(parent) : nullptr) {
      w->dockedChildren.push_back({window, top});
    } else {
      RECT area{};
      GetClientRect(parent, &area);
      MoveWindow(window, 2, top, area.right - 4, area.bottom - top - 2, TRUE);
    }
    ShowWindow(window, rules_.IsPageSelected(number) ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  if (!pages_.back().tooltipText.empty() && host_) {
    tooltip_.AddTool(static_cast<UINT>(number), GetTabRect(number), pages_.back().tooltipText);
  }
  Invalidate();
  return number;
}

void TabBar::AddSeparator(int afterTab) {
  rules_.AddSeparator(afterTab);
  Invalidate();
}

// Returns false and changes nothing when rules_ refuses the number. The pages behind the removed
// one move up: after removing tab 2, the former tab 3 is tab 2, so numbers kept by a caller are
// out of date.
bool TabBar::RemovePage(int tab) {
  if (!rules_.RemovePage(tab)) return false;
  pages_.erase(pages_.begin() + (tab - 1));
  Relayout();
  Invalidate();
  return true;
}

// Tooltips are registered under the tab number, so they are all taken out and added again with the
// new rectangles.
void TabBar::Relayout() {
  rules_.Relayout();
  if (!host_) return;
  // Runs one past the count because after a removal the old last number still has its tool: with 5
  // tabs cut to 4, tools 1 to 5 are deleted.
  for (int i = 1; i <= rules_.Count() + 1; ++i) tooltip_.DeleteTool(static_cast<UINT>(i));
  for (int i = 1; i <= rules_.Count(); ++i) {
    const TabPage& page = pages_[static_cast<size_t>(i - 1)];
    if (!page.tooltipText.empty()) tooltip_.AddTool(static_cast<UINT>(i), GetTabRect(i), page.tooltipText);
  }
}

// Replaces the whole text style: a field left empty takes its default rather than keeping its
// earlier value. glowText_ is switched on here and stays on until Reset, so captions are drawn
// with the halo colours from now on. The font is dropped and made again at the next caption.
void TabBar::SetTextStyle(const TabTextStyle& style) {
  fontName_ = style.font.value_or(L"宋体");
  fontSize_ = style.size.value_or(13);
  haloTextColor_ = style.haloTextColor.value_or(0);
  haloColor_ = style.haloColor.value_or(kWhite);
  haloText_ = style.halo;
  glowText_ = true;
  font_.reset();
  Invalidate();
}

int TabBar::HitTest(POINT client) const {
  return rules_.HitTest(static_cast<float>(client.x), static_cast<float>(client.y));
}

// Fractions are cut off, not rounded. A number that is not valid gives an empty rectangle.
RECT TabBar::GetTabRect(int tab) const {
  if (!rules_.Valid(tab)) return RECT{};
  const skin::RectF& r = rules_.Rect(tab);
  return RECT{static_cast<LONG>(r.x), static_cast<LONG>(r.y), static_cast<LONG>(r.x + r.width),
              static_cast<LONG>(r.y + r.height)};
}

// Selects or deselects a tab from code, with the same follow-up as a click: page windows, redraw,
// then the handler. Returns false when rules_ refuses the change.
bool TabBar::SelectPage(int tab, bool selected) {
  std::vector<TabDraw> draws;
  int changed = 0;
  // Read before the change, since afterwards rules_ knows only the new selection and the old page
  // window could not be hidden.
  const int before = rules_.SelectedTab();
  if (!rules_.SelectPage(tab, selected, &draws, &changed)) return false;
  if (rules_.Exclusive() && before != rules_.SelectedTab()) {
    ShowPageWindow(before, false);
    ShowPageWindow(rules_.SelectedTab(), true);
  }
  Redraw(draws);
  if (changed && pageChangedHandler_) {
    // A copy is called, so the callable stays alive even if the handler resets the bar, which
    // clears pageChangedHandler_.
    PageHandler handler = pageChangedHandler_;
    handler(changed);
  }
  return true;
}

// Shows without activating, so the focus stays where it is. An invalid tab or a page without a
// window is ignored, which lets callers pass numbers unchecked.
void TabBar::ShowPageWindow(int tab, bool show) {
  if (!rules_.Valid(tab)) return;
  if (HWND window = pages_[static_cast<size_t>(tab - 1)].pageWindow) {
    ShowWindow(window, show ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
}

// Asks the skin to place the page windows docked in the parent. It does nothing when there is no
// skin or the parent is not in the skin's window list, where NumberOf gives 0.
void TabBar::LayoutPageWindows() {
  if (!host_) return;
  if (SkinExists()) {
    HWND parent = GetParent(host_);
    const int number = Skin().NumberOf(parent);
    if (number) Skin().LayoutDockedChildren(number);
  }
}

// Draws the whole bar into cache_ and hands it to Present: onto `dc`, or without one as a request
// for a paint. Glow is drawn as 0 here; a running glow comes back with the next timer tick.
void TabBar::Render(HDC dc) {
  if (!host_) return;
  RECT client{};
  GetClientRect(host_, &client);
  const int width = std::max<int>(client.right, 1), height = std::max<int>(client.bottom, 1);
  cache_.Ensure(width, height);
  background_.Ensure(width, height);
  if (!cache_.surface || !background_.surface) return;
  // The parent's picture behind the host, kept for redrawing single tabs.
  if (HDC canvas = controls::CreateControlCanvas(host_, RECT{0, 0, width, height})) {
    BitBlt(background_.dc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
    controls::ReleaseControlCanvas(canvas);
  }
  BitBlt(cache_.dc, 0, 0, width, height, background_.dc, 0, 0, SRCCOPY);
  // The edition and the client size are noted so that CacheCurrent can tell whether this picture
  // still fits. The size is the raw client size, not the one raised to at least 1, because
  // CacheCurrent compares it with GetClientRect.
  backdropEdition_ = BackdropEdition(host_);
  cacheSize_ = SIZE{client.right, client.bottom};
  {
    Graphics g(cache_.surface.get());
    // A back colour of 0 means none: the parent's picture stays visible behind the tabs.
    if (backColor_ != 0) g.Clear(WithAlpha(backColor_, 255));
    DrawSeparators(g);
    for (int i = 1; i <= rules_.Count(); ++i) {
      const bool pressed = buttonDown_ && i == rules_.HotTab();
      DrawTab(i, g, /*drawOnly=*/true, pressed, 0);
    }
    // Both GDI+ and GDI may hold drawing back, so each is flushed before BitBlt reads the picture.
    g.Flush(Gdiplus::FlushIntentionSync);
  }
  GdiFlush();
  needsRepaint_ = false;
  Present(dc, nullptr);
}

// The cache counts as current while nothing marked it stale, the picture behind the host is the
// same edition and the client size has not changed.
bool TabBar::CacheCurrent() const {
  if (!cache_.dc || needsRepaint_ || backdropEdition_ != BackdropEdition(host_)) return false;
  RECT client{};
  GetClientRect(host_, &client);
  return cacheSize_.cx == client.right && cacheSize_.cy == client.bottom;
}

void TabBar::Present(HDC dc, const RECT* area) {
  if (!host_ || !cache_.dc) return;
  if (!dc) {
    // The picture reaches the screen at the host's paint, which copies it as it is.
    InvalidateRect(host_, area, FALSE);
    return;
  }
  RECT r = area ? *area : RECT{0, 0, cache_.width, cache_.height};
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, cache_.dc, r.left, r.top, SRCCOPY);
}

// Each separator is a dark line with a light one beside it, which looks like a groove, 2 pixels
// past the tab it follows. In a horizontal bar, a tab at x 100 with width 60 gets its lines at 162
// and 163.
void TabBar::DrawSeparators(Graphics& g) {
  Gdiplus::Pen dark(WithAlpha(kBlack, 60), 1.0f), light(WithAlpha(kWhite, 150), 1.0f);
  const float w = static_cast<float>(rules_.TabWidth()), h = static_cast<float>(rules_.TabHeight());
  for (int after : rules_.Separators()) {
    if (!rules_.Valid(after)) continue;
    const skin::RectF& r = rules_.Rect(after);
    if (rules_.Vertical()) {
      const float y = r.y + r.height + 2;
      g.DrawLine(&dark, 4.0f, y, w - 4, y);
      g.DrawLine(&light, 4.0f, y + 1, w - 4, y + 1);
    } else {
      const float x = r.x + r.width + 2;
      g.DrawLine(&dark, x, 4.0f, x, h - 4);
      g.DrawLine(&light, x + 1, 4.0f, x + 1, h - 4);
    }
  }
}

// Draws the caption centred across `box` but starting at its top, so the caller decides the
// vertical place. The font is made on first use and kept until the style changes.
void TabBar::DrawCaption(int tab, Graphics& g, const GRect& box) {
  const std::wstring& caption = pages_[static_cast<size_t>(tab - 1)].caption;
  if (!font_) font_ = KeptFont(fontName_, fontSize_, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  format.SetLineAlignment(Gdiplus::StringAlignmentNear);
  format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  const int length = static_cast<int>(caption.size());
  if (haloText_ || glowText_) {
    // The halo: four copies a pixel aside, as the window title has it. A blurred glow would serve the
    // glow style; the four copies read as well on every skin picture.
    Gdiplus::SolidBrush halo(WithAlpha(haloColor_, 150));
    const float shifts[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& shift : shifts) {
      GRect at(box.X + shift[0], box.Y + shift[1], box.Width, box.Height);
      g.DrawString(caption.c_str(), length, font_.get(), at, &format, &halo);
    }
    Gdiplus::SolidBrush brush(WithAlpha(haloTextColor_, 255));
    g.DrawString(caption.c_str(), length, font_.get(), box, &format, &brush);
    return;
  }
  // Without a halo the text normally takes the inverse of the skin's background colour to stay
  // readable; textColor_ counts only when the text does not follow the background or there is no
  // skin.
  const Colour plain =
      textFollowsBackground_ && SkinExists() ? Inverse(Skin().GetBackgroundColor()) : textColor_;
  Gdiplus::SolidBrush brush(WithAlpha(plain, 255));
  g.DrawString(caption.c_str(), length, font_.get(), box, &format, &brush);
}

// Draws one tab into the cached picture. With `drawOnly` it paints over a background just laid
// down by Render; without it, it first restores the tab's own area, then asks the host for a paint
// of that box. The glow shows only on a tab that is neither selected nor pressed.
void TabBar::DrawTab(int tab, Graphics& g, bool drawOnly, bool pressed, int glowAlpha) {
  if (!rules_.Valid(tab)) return;
  const skin::RectF& r = rules_.Rect(tab);
  const TabState& state = rules_.Tab(tab);
  const TabPage& page = pages_[static_cast<size_t>(tab - 1)];
  const float x = r.x, y = r.y, w = r.width, h = r.height;
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  const GRect area(x, y, w, h);
  if (!drawOnly) {
    // The tab's own area from the background, and nothing drawn outside it.
    BitBlt(cache_.dc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w) + 1,
           static_cast<int>(h) + 1, background_.dc, static_cast<int>(x), static_cast<int>(y), SRCCOPY);
    // The clip keeps a single redraw off the neighbouring tabs, whose areas are not restored. It
    // is lifted at the end, because Redraw uses the same Graphics for the next tab.
    g.SetClip(area);
    if (backColor_ != 0) {
      Gdiplus::SolidBrush fill(WithAlpha(backColor_, 255));
      g.FillRectangle(&fill, area);
    }
  }
  const bool selected = state.selected;
  if (state.closable && (selected || pressed || glowAlpha > 0)) {
    const float lx = x + static_cast<float>(state.closeBoxX) - 1;
    const GRect line(lx, y + 0.1f * h, 2, 0.8f * h);
    Gdiplus::LinearGradientBrush dark(line, WithAlpha(kBlack, 100), WithAlpha(kBlack, 10),
                                      Gdiplus::LinearGradientModeVertical);
    Gdiplus::LinearGradientBrush light(line, WithAlpha(kWhite, 100), WithAlpha(kWhite, 10),
                                       Gdiplus::LinearGradientModeVertical);
    g.FillRectangle(&dark, lx, line.Y, 1.0f, line.Height);
    g.FillRectangle(&light, lx + 1, line.Y, 1.0f, line.Height);
  }
  if (!selected && !pressed) {
    if (glowAlpha > 0) {
      Gdiplus::GraphicsPath body;
      AddRoundedRect(body, x + 1, y + 1, w - 3, h - 2, kCornerRadius);
      // Style 1 gets a plain veil, the others a highlight and outlines too. A glow of 200 fades
      // down to 20 in style 1 and to 10 otherwise.
      if (page.style == 1) {
        FillVertical(g, body, GRect(x + 1, y + 1, w - 3, h - 2), WithAlpha(kWhite, glowAlpha),
                     WithAlpha(kWhite, glowAlpha / 10));
      } else {
        FillVertical(g, body, GRect(x + 1, y + 1, w - 3, h - 2), WithAlpha(kWhite, glowAlpha),
                     WithAlpha(kWhite, glowAlpha / 20));
        // The highlight: the lower half of an ellipse over the upper 35 % of the tab.
        Gdiplus::GraphicsPath ellipse;
        ellipse.AddEllipse(x + 2, y - 0.35f * h, w - 5, 0.7f * h);
        Gdiplus::PathGradientBrush shine(&ellipse);
        shine.SetCenterColor(WithAlpha(kWhite, glowAlpha));
        Color edge = WithAlpha(kWhite, 0);
        INT count = 1;
        shine.SetSurroundColors(&edge, &count);
        // The present clip is saved and put back, since in a single redraw it is already the tab's
        // area. Without restoring it, the outlines below would be cut to the upper 35 %.
        Gdiplus::Region keep;
        g.GetClip(&keep);
        g.IntersectClip(GRect(x, y, w, 0.35f * h));
        g.FillPath(&shine, &ellipse);
        g.SetClip(&keep);
        RoundedOutline(g, x, y, w - 1, h - 1, WithAlpha(kBlack, glowAlpha));
        RoundedOutline(g, x + 1, y + 1, w - 3, h - 3, WithAlpha(kWhite, glowAlpha));
      }
    }
  } else {
    RoundedOutline(g, x, y, w - 1, h - 1, WithAlpha(kBlack, 120));
    RoundedOutline(g, x + 1, y + 1, w - 3, h - 3, WithAlpha(kWhite, 150));
    Gdiplus::GraphicsPath glass;
    // A pressed tab brightens towards the bottom over its whole height; a selected one is bright
    // at the top and clear by the middle.
    if (pressed) {
      AddRoundedRect(glass, x + 1, y + 1, w - 3, h - 3, kCornerRadius);
      FillVertical(g, glass, GRect(x + 1, y + 1, w - 3, h - 3), WithAlpha(kWhite, 0), WithAlpha(kWhite, 100));
    } else {
      AddTopRoundedRect(glass, x + 1, y + 1, w - 3, h / 2, kCornerRadius);
      FillVertical(g, glass, GRect(x + 1, y + 1, w - 3, h / 2), WithAlpha(kWhite, 100), WithAlpha(kWhite, 0));
    }
  }
  // The picture above the caption.
  const float closeWidth = static_cast<float>(state.closeBoxWidth);
  if (page.picture) {
    if (page.caption.empty()) {
      // A picture without a caption is a square of 70 % of the tab's height, centred over the full
      // width, close box included.
      const float side = 0.7f * h;
      g.DrawImage(page.picture.get(), GRect(x + (w - side) / 2, y + (h - side) / 2, side, side));
    } else {
      // The picture shrinks to whichever is tighter, the height left by the caption or the width
      // left by the close box. With h 72, w 80, a font of 12 and a close box of 16, the side is
      // min(48, 60) = 48, the picture starts 3 below the tab's top and the caption 54 below it.
      const float side = std::min(0.8f * (h - static_cast<float>(fontSize_)), w - closeWidth - 4);
      const float top = y + std::floor(0.05f * h);
      g.DrawImage(page.picture.get(), GRect(x + (w - closeWidth - side) / 2, top, side, side));
      DrawCaption(tab, g, GRect(x, top + side + 3, w - closeWidth, h - side));
    }
  } else if (!page.caption.empty()) {
    // Centres a lone caption by its font size and lifts it one pixel: h 40 and a font of 12 put
    // its top at y + 13.
    DrawCaption(tab, g, GRect(x, y + (h - static_cast<float>(fontSize_)) / 2 - 1, w - closeWidth, h));
  }
  if (state.closable) {
    // The close box: a small cross.
    const float cx = x + static_cast<float>(state.closeBoxX) + closeWidth / 2, cy = y + h / 2;
    Gdiplus::Pen pen(
        WithAlpha(textFollowsBackground_ && SkinExists() ? Inverse(Skin().GetBackgroundColor()) : textColor_,
                  220),
        1.5f);
    g.DrawLine(&pen, cx - 3, cy - 3, cx + 3, cy + 3);
    g.DrawLine(&pen, cx - 3, cy + 3, cx + 3, cy - 3);
  }
  if (!drawOnly) {
    g.ResetClip();
    // The next tab of a Redraw starts with a GDI copy into the same picture, so pending GDI+
    // drawing must be finished first.
    g.Flush(Gdiplus::FlushIntentionSync);
    GdiFlush();
    // The tab's box is shown by the host's paint, which copies it from the cached picture.
    RECT rect{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + w) + 1,
              static_cast<LONG>(y + h) + 1};
    Present(nullptr, &rect);
  }
}

// Draws just the listed tabs when the cache is current. Otherwise the whole bar is rendered, since
// single tabs on a stale background would not match the rest.
void TabBar::Redraw(const std::vector<TabDraw>& draws) {
  if (!host_ || draws.empty()) return;
  if (!cache_.surface || !CacheCurrent()) {
    Render(nullptr);
    return;
  }
  Graphics g(cache_.surface.get());
  for (const TabDraw& d : draws) DrawTab(d.tab, g, /*drawOnly=*/false, d.pressed, d.glowAlpha);
}

// The host's handle serves as the timer id, which HandleMessage compares to tell this timer from
// the host's own. A running timer is left alone, because setting it again would restart its
// period.
void TabBar::StartGlowTimer() {
  if (!host_ || timerRunning_) return;
  SetTimer(host_, reinterpret_cast<UINT_PTR>(host_), kGlowPeriodMs, nullptr);
  timerRunning_ = true;
}

void TabBar::StopGlowTimer() {
  if (host_ && timerRunning_) KillTimer(host_, reinterpret_cast<UINT_PTR>(host_));
  timerRunning_ = false;
}

// Leaves `handled` false for messages the host should still see, mouse input among them; HostProc
// then passes them down the chain. The return value counts only when `handled` is true.
LRESULT TabBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = false;
  // The cast to short keeps the sign: a low word of 0xFFFB is -5, a point left of the host, and
  // not 65531. The values mean a position only in the mouse messages.
  const float mx = static_cast<float>(static_cast<short>(LOWORD(lParam)));
  const float my = static_cast<float>(static_cast<short>(HIWORD(lParam)));
  switch (msg) {
    case WM_MOVE:
      // A move changes what lies behind the host while its size stays the same, which CacheCurrent
      // cannot notice, so the bar is rendered again at once.
      Render(nullptr);
      break;
    case WM_SIZE:
      needsRepaint_ = true;
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(host_, &ps);
      if (!CacheCurrent()) {
        Render(dc);
      } else {
        // The picture is current: the paint copies what it was asked for (a glow tick's tab) as it is.
        Present(dc, &ps.rcPaint);
      }
      EndPaint(host_, &ps);
      *handled = true;
      return 0;
    }
    case WM_PRINTCLIENT:
      // A picture of the bar asked into a DC is what its paint shows.
      if (wParam) {
        if (!CacheCurrent()) {
          Render(reinterpret_cast<HDC>(wParam));
        } else {
          Present(reinterpret_cast<HDC>(wParam), nullptr);
        }
      }
      *handled = true;
      return 0;
    case WM_ERASEBKGND:
      *handled = true;
      // Claims the erase as done. The paint copies an opaque picture over the area, and erasing
      // first would flicker.
      return 1;
    case WM_TIMER:
      if (wParam == reinterpret_cast<UINT_PTR>(host_)) {
        bool stop = false;
        // Tick advances the glow and sets `stop` before it is tested below. Timers with another id
        // fall through to the host.
        Redraw(rules_.Tick(&stop));
        if (stop) StopGlowTimer();
        *handled = true;
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      Redraw(rules_.UpdateHover(mx, my));
      if (!rules_.Hovering()) {
        // Asks for WM_MOUSEHOVER almost at once, with a hover time of 1 ms, and for WM_MOUSELEAVE.
        // Hover is reported once per request, so it is requested on each move until hovering has
        // begun.
        TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, host_, 1};
        TrackMouseEvent(&track);
      }
      break;
    case WM_MOUSEHOVER:
      rules_.StartHovering();
      StartGlowTimer();
      break;
    case WM_MOUSELEAVE:
      Redraw(rules_.Leave());
      // The fade-out runs on the timer, which stops itself once it is over.
      StartGlowTimer();
      break;
    case WM_LBUTTONDOWN:
      Redraw(rules_.ButtonDown());
      buttonDown_ = true;
      break;
    case WM_LBUTTONUP:
      // A release without a press seen by the bar is no click. The flag is cleared before Redraw,
      // because a full Render would otherwise still draw the hot tab pressed.
      if (buttonDown_) {
        buttonDown_ = false;
        TabClick click = rules_.OnClick(mx, my);
        Redraw(click.draws);
        if (click.restartFadeIn) StartGlowTimer();
        ShowPageWindow(click.hidePageOf, false);
        ShowPageWindow(click.showPageOf, true);
        // The handler runs last, when the tabs and page windows already match the new selection,
        // and from a copy, as in SelectPage.
        if (click.pageChanged && pageChangedHandler_) {
          PageHandler handler = pageChangedHandler_;
          handler(click.pageChanged);
        }
      }
      break;
    default:
      break;
  }
  return 0;
}

LRESULT CALLBACK TabBar::HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR refData) {
  auto* bar = reinterpret_cast<TabBar*>(refData);
  // `refData` is the bar given to SetSubclass in Create. Messages of a window the bar is not
  // attached to pass through untouched.
  if (!bar || bar->host_ != hwnd) return platform::DefSubclass(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // The host's own procedure still gets its last message, after the bar has let go of it.
    bar->Reset();
    return platform::DefSubclass(hwnd, msg, wParam, lParam);
  }
  bool handled = false;
  LRESULT result = bar->HandleMessage(msg, wParam, lParam, &handled);
  if (handled) return result;
  return platform::DefSubclass(hwnd, msg, wParam, lParam);
}

}  // namespace skin
