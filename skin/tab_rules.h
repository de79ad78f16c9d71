#pragma once
// The tab bar's rules without its drawing: where each tab lies, which tab a point hits, what a click
// selects and whom it tells, and the hover glow's steps. Portable (no Windows header), so it is tested
// natively; skin/tab_bar.cpp draws what these rules ask for.
#include <optional>
#include <vector>

#include "skin/frame_geometry.h"

namespace skin {

inline constexpr int kTabGap = 5;            // pixels between two tabs
inline constexpr int kTabCloseBoxSize = 13;  // width of a tab's close box
inline constexpr int kTabGlowSteps = 8;      // a fade takes eight 20 ms ticks
inline constexpr int kTabGlowStepAlpha = 20;
inline constexpr int kTabGlowFullAlpha = kTabGlowSteps * kTabGlowStepAlpha;  // 160

struct TabState {
  bool closable = false;
  bool toggles = false;
  bool selected = false;
  int closeBoxX = 0;  // offset of the close box from the tab's left edge
  int closeBoxWidth = 0;
  std::optional<int> width, height;  // the size asked for, else the bar's tab size
};

// One tab to be drawn again: plainly (alpha 0), with the hover glow at `glowAlpha`, or pressed. Whether it
// looks selected is the tab's own state.
struct TabDraw {
  int tab = 0;
  int glowAlpha = 0;
  bool pressed = false;
  bool operator==(const TabDraw&) const = default;
};

// What a click did, for the widget to carry out in this order: draws, page windows, then the handlers.
struct TabClick {
  std::vector<TabDraw> draws;
  int hidePageOf = 0;   // the tab whose page window is hidden, 0 = none
  int showPageOf = 0;   // the tab whose page window is shown, 0 = none
  int pageChanged = 0;  // call the page-changed handler with this tab, 0 = not at all
  int closed = 0;       // the tab whose close box was clicked, 0 = none
  bool restartFadeIn = false;
};

struct GlowFade {
  int tab = 0;
  int step = 0;
};

class TabRules {
 public:
  // Empties the bar and sets its tab size and kind.
  void Reset(int tabWidth, int tabHeight, bool exclusive, bool vertical);

  int Count() const { return static_cast<int>(tabs_.size()); }
  bool Valid(int tab) const { return tab >= 1 && tab <= Count(); }
  const TabState& Tab(int tab) const { return tabs_[static_cast<size_t>(tab - 1)]; }
  const RectF& Rect(int tab) const { return rects_[static_cast<size_t>(tab - 1)]; }
  bool Exclusive() const { return exclusive_; }
  bool Vertical() const { return vertical_; }
  int TabWidth() const { return tabWidth_; }
  int TabHeight() const { return tabHeight_; }

  // Appends a tab and returns its number. `toggles` counts only on a bar that is not exclusive; `selected`
  // only on an exclusive bar or for a tab that toggles. On an exclusive bar a selected new tab deselects
  // the others.
  int AddPage(bool closable, bool toggles, bool selected, std::optional<int> width = {},
              std::optional<int> height = {});
  // Removes a tab and the separators that pointed past the end; false for a bad number.
  bool RemovePage(int tab);
  void Relayout();
  void AddSeparator(int afterTab) { separators_.push_back(afterTab); }
  const std::vector<int>& Separators() const { return separators_; }

  // The first tab whose rectangle strictly contains the point; 0 for none (the gaps, outside the bar).
  int HitTest(float x, float y) const;
  // The tab whose close box holds the point, 0 for none.
  int CloseBoxAt(float x, float y) const;

  // Left button released after a press inside the host.
  TabClick OnClick(float x, float y);
  // Selecting from code: false for a bad number or, on a bar that is not exclusive, a tab that cannot
  // toggle. `draws` and `pageChanged` tell what to draw and whom to tell.
  bool SelectPage(int tab, bool selected, std::vector<TabDraw>* draws, int* pageChanged);
  bool IsPageSelected(int tab) const { return Valid(tab) && Tab(tab).selected; }
  int SelectedTab() const;

  // ---- hover glow
  std::vector<TabDraw> UpdateHover(float x, float y);  // mouse move
  void StartHovering() { hovering_ = true; }
  std::vector<TabDraw> Leave();
  // Left button down: the hot tab is drawn pressed.
  std::vector<TabDraw> ButtonDown();
  // One 20 ms tick; `stopTimer` is set when the glow has ended and the timer is to be killed.
  std::vector<TabDraw> Tick(bool* stopTimer);

  int HotTab() const { return hotTab_; }
  int HighlightedTab() const { return highlightedTab_; }
  int PreviousTab() const { return previousTab_; }
  int ClickedTab() const { return clickedTab_; }
  bool Hovering() const { return hovering_; }
  GlowFade FadeIn() const { return fadeIn_; }
  GlowFade FadeOut() const { return fadeOut_; }

 private:
  RectF PlaceAfter(size_t index) const;
  void StartFadeOut(int tab, std::vector<TabDraw>& draws);

  int tabWidth_ = 0, tabHeight_ = 0;
  bool exclusive_ = false, vertical_ = false;
  std::vector<TabState> tabs_;
  std::vector<RectF> rects_;
  std::vector<int> separators_;
  int hotTab_ = 0, highlightedTab_ = 0, clickedTab_ = 0, previousTab_ = 0;
  GlowFade fadeIn_, fadeOut_;
  bool hovering_ = false;
};

}  // namespace skin
