/*
 * Keeps the tab bar's state as plain numbers and answers each mouse event with a list of tabs to
 * repaint. Tab numbers start at 1 and 0 means none, while the two parallel vectors behind them,
 * states and rectangles, are indexed from 0 and must grow and shrink together. Mouse moves record
 * the tab under the pointer and start fades, a button press relies on that record, and ticks
 * advance the fades. A click does its own hit test and compares the result with the tab clicked or
 * selected before.
 */
#include "skin/tab_rules.h"

namespace skin {

// Assigning a fresh object drops tabs, separators, selection and fades at once, so it has to come
// before the new settings are stored.
void TabRules::Reset(int tabWidth, int tabHeight, bool exclusive, bool vertical) {
  *this = TabRules{};
  tabWidth_ = tabWidth;
  tabHeight_ = tabHeight;
  exclusive_ = exclusive;
  vertical_ = vertical;
}

// Needs only the rectangle before this one, so rectangles must be computed in ascending order.
// With a tab width of 80, a horizontal bar puts the first tab at x 0 and the second at 85.
RectF TabRules::PlaceAfter(size_t index) const {
  const TabState& tab = tabs_[index];
  RectF rect;
  rect.width = static_cast<float>(tab.width.value_or(tabWidth_));
  rect.height = static_cast<float>(tab.height.value_or(tabHeight_));
  if (index > 0) {
    const RectF& before = rects_[index - 1];
    if (vertical_) {
      rect.y = before.y + before.height + kTabGap;
    } else {
      rect.x = before.x + before.width + kTabGap;
    }
  }
  return rect;
}

int TabRules::AddPage(bool closable, bool toggles, bool selected, std::optional<int> width,
                      std::optional<int> height) {
  TabState tab;
  tab.toggles = !exclusive_ && toggles;
  tab.closable = closable;
  tab.selected = (exclusive_ || tab.toggles) && selected;
  tab.width = width;
  tab.height = height;
  tabs_.push_back(tab);
  // The tab must already be in tabs_, because PlaceAfter reads its size from there.
  rects_.push_back(PlaceAfter(tabs_.size() - 1));
  const int number = Count();
  if (exclusive_ && tab.selected) {
    for (int i = 1; i <= Count(); ++i) tabs_[static_cast<size_t>(i - 1)].selected = i == number;
    // Remembered as if clicked, so that a click on another tab hides this one's page.
    previousTab_ = number;
  }
  if (closable) {
    TabState& added = tabs_.back();
    // Leaves two pixels at the right: a tab 80 wide gets its box at 80 - 13 - 2 = 65.
    added.closeBoxX = static_cast<int>(rects_.back().width) - kTabCloseBoxSize - 2;
    added.closeBoxWidth = kTabCloseBoxSize;
  }
  return number;
}

bool TabRules::RemovePage(int tab) {
  if (!Valid(tab)) return false;
  tabs_.erase(tabs_.begin() + (tab - 1));
  rects_.erase(rects_.begin() + (tab - 1));
  std::erase_if(separators_, [this](int after) { return after >= Count(); });
  // Every remembered number follows its tab: after removing tab 2, a 3 becomes 2 and a 2 becomes
  // 0, which also ends a fade on the removed tab.
  for (int* t : {&hotTab_, &highlightedTab_, &clickedTab_, &previousTab_, &fadeIn_.tab, &fadeOut_.tab}) {
    if (*t == tab)
      *t = 0;
    else if (*t > tab)
      --*t;
  }
  Relayout();
  return true;
}

void TabRules::Relayout() {
  for (size_t i = 0; i < tabs_.size(); ++i) {
    rects_[i] = PlaceAfter(i);
    if (tabs_[i].closable) tabs_[i].closeBoxX = static_cast<int>(rects_[i].width) - kTabCloseBoxSize - 2;
  }
}

int TabRules::HitTest(float x, float y) const {
  for (int i = 1; i <= Count(); ++i) {
    const RectF& r = Rect(i);
    if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height) return i;
  }
  return 0;
}

int TabRules::CloseBoxAt(float x, float y) const {
  for (int i = 1; i <= Count(); ++i) {
    const TabState& tab = Tab(i);
    const RectF& r = Rect(i);
    if (!tab.closable) continue;
    // The clickable part runs on to the tab's right edge, past the box itself: 65 to 80 on a tab
    // 80 wide.
    if (x > r.x + static_cast<float>(tab.closeBoxX) && x < r.x + r.width && y > r.y && y < r.y + r.height) {
      return i;
    }
  }
  return 0;
}

int TabRules::SelectedTab() const {
  for (int i = 1; i <= Count(); ++i) {
    if (Tab(i).selected) return i;
  }
  return 0;
}

TabClick TabRules::OnClick(float x, float y) {
  TabClick result;
  const int b = HitTest(x, y);
  // A click that hits no tab (a gap between two, or the bar beyond the last) changes nothing at all: it
  // neither selects nor forgets the tab selected before.
  if (!Valid(b)) return result;
  const int c = Tab(b).closable ? CloseBoxAt(x, y) : 0;
  // Read before the selection changes below, since the page-changed decision needs the old state.
  const bool wasSelected = Tab(b).selected;
  TabState& tab = tabs_[static_cast<size_t>(b - 1)];
  if (exclusive_) {
    clickedTab_ = b;
    if (c == 0) {
      for (int i = 1; i <= Count(); ++i) tabs_[static_cast<size_t>(i - 1)].selected = i == b;
    }
    // previousTab_ still holds the earlier tab here and is only replaced at the end. On an
    // exclusive bar with tab 1 selected, a click on 3 redraws 1 and 3, hides page 1, shows page 3
    // and reports 3; a second click on 3 only redraws it.
    if (previousTab_ >= 1 && previousTab_ != b && c == 0 && Valid(previousTab_)) {
      result.draws.push_back({previousTab_, 0, false});
      result.hidePageOf = previousTab_;
    }
  } else if (tab.toggles && c == 0) {
    tab.selected = !tab.selected;
  }
  if (c == 0) {
    highlightedTab_ = b;
    if (exclusive_ || tab.selected) {
      result.draws.push_back({b, 0, false});
    } else {
      // The press cleared the fade-in, so a tab left unselected under the pointer starts glowing
      // again from step 0.
      fadeIn_ = {b, 0};
      result.restartFadeIn = true;
    }
    if (exclusive_ && b != previousTab_) result.showPageOf = b;
    if (!exclusive_ || (b != previousTab_ && !wasSelected)) result.pageChanged = b;
  } else {
    result.closed = c;
  }
  previousTab_ = b;
  return result;
}

// Writes `pageChanged` only when selecting on an exclusive bar, even if the tab was selected
// already, so the caller must set it to 0 first. Deselecting there leaves no tab selected.
bool TabRules::SelectPage(int tab, bool selected, std::vector<TabDraw>* draws, int* pageChanged) {
  if (!Valid(tab)) return false;
  if (exclusive_) {
    for (TabState& t : tabs_) t.selected = false;
    tabs_[static_cast<size_t>(tab - 1)].selected = selected;
    if (tab != previousTab_ && selected) {
      if (Valid(previousTab_)) draws->push_back({previousTab_, 0, false});
      previousTab_ = tab;
    }
    draws->push_back({tab, 0, false});
    if (selected) *pageChanged = tab;
    return true;
  }
  TabState& t = tabs_[static_cast<size_t>(tab - 1)];
  if (!t.toggles) return false;
  t.selected = selected;
  draws->push_back({tab, 0, false});
  return true;
}

// Only one fade-out is held at a time. An unfinished one is replaced, so its tab is drawn plainly
// first, or it would keep a partial glow.
void TabRules::StartFadeOut(int tab, std::vector<TabDraw>& draws) {
  fadeIn_ = {};
  if (fadeOut_.tab != 0 && fadeOut_.step < kTabGlowSteps) draws.push_back({fadeOut_.tab, 0, false});
  fadeOut_ = {tab, 0};
}

std::vector<TabDraw> TabRules::UpdateHover(float x, float y) {
  std::vector<TabDraw> draws;
  hotTab_ = HitTest(x, y);
  if (hotTab_ == 0) {
    if (highlightedTab_ > 0) {
      StartFadeOut(highlightedTab_, draws);
      highlightedTab_ = 0;
    }
  } else if (hotTab_ != highlightedTab_) {
    // StartFadeOut clears fadeIn_, so it must run before the new fade-in is set. Moves within the
    // highlighted tab reach neither branch and do not restart the glow.
    if (highlightedTab_ > 0) StartFadeOut(highlightedTab_, draws);
    highlightedTab_ = hotTab_;
    fadeIn_ = {hotTab_, 0};
  }
  return draws;
}

std::vector<TabDraw> TabRules::Leave() {
  std::vector<TabDraw> draws;
  // Lets Tick stop the timer once the fade-out started below has run its course.
  hovering_ = false;
  fadeIn_ = {};
  hotTab_ = 0;
  if (highlightedTab_ > 0) {
    if (fadeOut_.tab != 0 && fadeOut_.step < kTabGlowSteps) draws.push_back({fadeOut_.tab, 0, false});
    fadeOut_ = {highlightedTab_, 0};
    highlightedTab_ = 0;
  }
  return draws;
}

std::vector<TabDraw> TabRules::ButtonDown() {
  std::vector<TabDraw> draws;
  // Otherwise the next tick would paint the glow over the pressed look.
  fadeIn_ = {};
  if (Valid(hotTab_)) draws.push_back({hotTab_, 0, true});
  return draws;
}

std::vector<TabDraw> TabRules::Tick(bool* stopTimer) {
  std::vector<TabDraw> draws;
  *stopTimer = false;
  // A selected tab shows its selected look, never the glow.
  auto glowing = [this](int tab) { return Valid(tab) && !Tab(tab).selected; };
  if (fadeIn_.tab != 0 && fadeIn_.step < kTabGlowSteps) {
    // Stepping before drawing makes the alpha run from 20 to 160. A finished fade-in stays at step
    // 8 and draws nothing more.
    ++fadeIn_.step;
    if (glowing(fadeIn_.tab)) draws.push_back({fadeIn_.tab, kTabGlowStepAlpha * fadeIn_.step, false});
  }
  if (fadeOut_.tab != 0 && fadeOut_.step < kTabGlowSteps) {
    // Advances even when the tab is selected and not drawn, so the fade still ends. The alpha runs
    // from 140 down to 0, which leaves the tab plain.
    ++fadeOut_.step;
    if (glowing(fadeOut_.tab)) {
      draws.push_back({fadeOut_.tab, kTabGlowFullAlpha - kTabGlowStepAlpha * fadeOut_.step, false});
    }
  }
  // No fade-out running counts as one that has ended, so the timer never outlives the hover.
  const bool fadeOutDone = fadeOut_.tab == 0 || fadeOut_.step >= kTabGlowSteps;
  if (fadeOutDone && !hovering_) {
    fadeIn_ = {};
    fadeOut_ = {};
    *stopTimer = true;
  }
  return draws;
}

}  // namespace skin
