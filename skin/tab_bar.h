#pragma once
// TabBar: a self-drawn row of tabs (a picture above a caption) painted into a host child window. The
// program binds one to the picture box "图片框1" of the main window; clicking a tab selects it and tells the
// page-changed handler. The rules (layout, hit test, clicks, hover glow) are skin/tab_rules.h; this file
// paints them and takes the host's messages.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/colour.h"
#include "skin/gdiplus/gdiplus.h"
#include "skin/gdiplus/picture.h"
#include "skin/gdiplus/tooltip.h"
#include "skin/skinned_window.h"
#include "skin/tab_rules.h"

namespace skin {

struct TabPage {
  gdiplus::Bytes image;
  std::wstring caption;
  int style = 0;  // 1 selects the alternative look
  std::wstring tooltipText;
  HWND pageWindow = nullptr;
  std::shared_ptr<Gdiplus::Bitmap> picture;  // `image` decoded once
};

// The optional arguments of AddPage.
struct TabPageOptions {
  std::optional<bool> closable, toggles, selected;
  std::optional<int> width, height;
  HWND pageWindow = nullptr;
};

// The optional arguments of SetTextStyle.
struct TabTextStyle {
  std::optional<std::wstring> font;     // "宋体"
  std::optional<int> size;              // 13
  std::optional<Colour> haloTextColor;  // 0
  std::optional<Colour> haloColor;      // 0xFFFFFF
  bool halo = false;
};

class TabBar {
 public:
  using PageHandler = std::function<void(int tab)>;

  TabBar() = default;
  ~TabBar();
  TabBar(const TabBar&) = delete;
  TabBar& operator=(const TabBar&) = delete;

  void SetPageChangedHandler(PageHandler handler) { pageChangedHandler_ = std::move(handler); }
  // Marks the cached picture stale and repaints the host; nothing when the bar has no host.
  void Invalidate();
  // Binds the bar to `host` (which it subclasses); false when `host` is not a window.
  bool Create(HWND host, int tabWidth, int tabHeight, Colour textColor = 0, Colour backColor = 0,
              bool exclusive = false, bool vertical = false);
  int AddPage(gdiplus::Bytes image, std::wstring caption, int style, std::wstring tooltipText,
              const TabPageOptions& options = {});
  void AddSeparator(int afterTab);
  bool RemovePage(int tab);
  void Relayout();
  void SetTextStyle(const TabTextStyle& style);
  void SetTextFollowsBackground(bool follows = true) { textFollowsBackground_ = follows; }
  int HitTest(POINT client) const;
  bool SelectPage(int tab, bool selected);
  bool IsPageSelected(int tab) const { return rules_.IsPageSelected(tab); }
  // Repaints the whole bar into its cached picture and onto `dc`, or, without one, asks the host for a paint
  // that shows it.
  void Render(HDC dc);
  void LayoutPageWindows();
  RECT GetTabRect(int tab) const;
  // Clears every field; the host, if any, is no longer subclassed.
  void Reset();

  HWND Host() const { return host_; }
  const TabRules& Rules() const { return rules_; }
  bool NeedsRepaint() const { return needsRepaint_; }
  bool GlowTimerRunning() const { return timerRunning_; }
  // The host's subclass procedure; `refData` is the bar.
  static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR refData);

 private:
  void DrawTab(int tab, Gdiplus::Graphics& graphics, bool drawOnly, bool pressed, int glowAlpha);
  void DrawSeparators(Gdiplus::Graphics& graphics);
  void DrawCaption(int tab, Gdiplus::Graphics& graphics, const Gdiplus::RectF& box);
  void Redraw(const std::vector<TabDraw>& draws);
  // Copies the cached picture (or its `area`) onto `dc`, the host's paint DC; without a DC it asks the host
  // to paint that area.
  void Present(HDC dc, const RECT* area);
  void ShowPageWindow(int tab, bool show);
  void StartGlowTimer();
  void StopGlowTimer();
  void ReleaseCache();
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);

  HWND host_ = nullptr;
  int hostWidth_ = 0, hostHeight_ = 0;
  Colour textColor_ = 0;
  bool textFollowsBackground_ = true;
  Colour backColor_ = 0;
  TabRules rules_;
  std::vector<TabPage> pages_;
  PageHandler pageChangedHandler_;
  bool needsRepaint_ = false;
  // What cache_ was drawn over: the window's background edition and the host's size; another one now makes
  // it old.
  unsigned backdropEdition_ = 0;
  SIZE cacheSize_{};
  bool CacheCurrent() const;
  OffscreenPicture cache_;       // cacheDC: the bar as last drawn
  OffscreenPicture background_;  // the parent's background behind the host, for redrawing one tab
  gdiplus::TooltipControl tooltip_;
  bool haloText_ = false, glowText_ = false;
  Colour haloTextColor_ = 0, haloColor_ = kWhite;
  std::wstring fontName_ = L"宋体";
  int fontSize_ = 12;
  std::shared_ptr<Gdiplus::Font> font_;
  bool buttonDown_ = false;
  bool timerRunning_ = false;
};

// The program's one tab bar (made with the global objects).
TabBar& TheTabBar();

}  // namespace skin
