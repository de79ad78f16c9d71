/*
 * Works out where the parts of the drawn frame lie, what a point falls on, and how far each
 * caption button's glow has faded. The button list is built and measured first; layout then needs
 * that width in the strip and fills the rectangles the hit test reads. Button indexes are 1-based
 * with 0 for none, and CaptionGlow relies on this. CaptionGlow only keeps state: it paints through
 * the callback, and its return values tell the caller when to start or stop the timer.
 */
#include "skin/frame_geometry.h"

namespace skin {

std::array<Arc, 4> RoundedRectArcs(float x, float y, float w, float h, int radius) {
  const float r = static_cast<float>(ClampCornerRadius(radius));
  return {{
      {x + w - r, y, r, r, 270.0f, 90.0f},
      {x + w - r - 1, y + h - r - 1, r + 1, r + 1, 0.0f, 90.0f},
      {x, y + h - r, r, r, 90.0f, 90.0f},
      {x, y, r, r, 180.0f, 90.0f},
  }};
}

std::vector<CaptionButtonBox> StandardCaptionButtons(bool help, bool mainMenu, bool minimize, bool maximize) {
  std::vector<CaptionButtonBox> buttons;
  if (help) buttons.push_back({kCommandHelp});
  if (mainMenu) buttons.push_back({kCommandMainMenu});
  if (minimize) buttons.push_back({kCommandMinimize});
  if (maximize) buttons.push_back({kCommandMaximize});
  buttons.push_back({kCommandClose, kCloseButtonWidth});
  return buttons;
}

int ButtonStripWidth(const std::vector<CaptionButtonBox>& buttons) {
  if (buttons.empty()) return 0;
  int width = 0;
  for (const CaptionButtonBox& b : buttons) width += b.width;
  // Close alone gives 38 + 0 + 3 = 41; all five buttons give 142 + 4 + 3 = 149.
  return width + static_cast<int>(buttons.size()) - 1 + 3;
}

void LayoutCaptionButtons(int clientWidth, ButtonStrip& strip, std::vector<CaptionButtonBox>& buttons) {
  strip.x = clientWidth - strip.width + 1;
  strip.height = kButtonStripHeight;
  for (size_t i = 0; i < buttons.size(); ++i) {
    CaptionButtonBox& b = buttons[i];
    // The fixed pitch is a 26 pixel button plus a gap, so a wider button fits only in last place,
    // where close stands.
    b.rect.x = static_cast<float>(strip.x + 2 + kButtonPitch * static_cast<int>(i));
    b.rect.y = static_cast<float>(strip.y + 1);
    b.rect.width = b.command == kCommandClose ? 40.0f : 26.0f;
    b.rect.height = static_cast<float>(kCaptionButtonHeight);
  }
}

int HitTestCaptionButton(const ButtonStrip& strip, const std::vector<CaptionButtonBox>& buttons, int x,
                         int y) {
  if (x < strip.x || y < strip.y || y > strip.y + strip.height) return 0;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const RectF& r = buttons[i].rect;
    // Strict comparisons leave the border out: a button at x 362, 40 wide, is hit from 363 to 401.
    if (r.x < fx && fx < r.x + r.width && r.y < fy && fy < r.y + r.height) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool OverButtonStrip(const ButtonStrip& strip, int x, int y) {
  return strip.x - 2 <= x && x <= strip.x + strip.width && 0 <= y && y <= strip.height;
}

SizingZone FindSizingZone(int x, int y, int w, int h, int m) {
  constexpr int kSize = 61440;  // SC_SIZE; the edge is added to it
  // Sides stop where the 10 pixel corners begin, whatever m is. With m 3 in 200 x 100, (2, 50)
  // gives 61441 and (5, 5) gives 61444.
  if (x <= m && 11 <= y && y < h - 10) return {SizingCursor::WestEast, kSize + 1};
  if (x >= w - m && 11 <= y && y < h - 10) return {SizingCursor::WestEast, kSize + 2};
  if (11 <= x && x < w - 10 && y <= m) return {SizingCursor::NorthSouth, kSize + 3};
  if (11 <= x && x < w - 10 && y >= h - m) return {SizingCursor::NorthSouth, kSize + 6};
  if (x <= 10 && y <= 10) return {SizingCursor::NorthWestSouthEast, kSize + 4};
  if (x >= w - 10 && y <= 10) return {SizingCursor::NorthEastSouthWest, kSize + 5};
  if (x <= 10 && y >= h - 10) return {SizingCursor::NorthEastSouthWest, kSize + 7};
  if (x >= w - 10 && y >= h - 10) return {SizingCursor::NorthWestSouthEast, kSize + 8};
  return {};
}

RectF StatusStripRect(int clientWidth, int clientHeight, int inset, int height) {
  return {static_cast<float>(inset), static_cast<float>(clientHeight - inset - height - 1),
          static_cast<float>(clientWidth - 2 * inset), static_cast<float>(height)};
}

std::vector<RectF> StatusPaneRects(const RectF& strip, const std::vector<int>& widths) {
  std::vector<RectF> panes;
  float x = strip.x;
  const float right = strip.x + strip.width;
  for (int width : widths) {
    // Widths {100, -1} in a strip from 3 to 397 give panes 3 to 103 and 103 to 397; a further -1
    // gets width 0.
    float w = width < 0 ? right - x : static_cast<float>(width);
    if (w < 0) w = 0;
    panes.push_back({x, strip.y, w, strip.height});
    x += w;
  }
  return panes;
}

bool CaptionGlow::OnMouseMove(bool captionEnabled, bool overStrip, int hit, const Draw& draw) {
  bool startTimer = false;
  if (captionEnabled) {
    if (overStrip) {
      if (!timerRunning_) {
        timerRunning_ = true;
        startTimer = true;
      }
    } else {
      // Only the flag drops; the timer runs on until OnTick has finished the fade-out.
      timerRunning_ = false;
    }
  }
  if (hotIndex_ >= 1 && hotIndex_ != hit) {
    // The fade-out still running is cut short: its button goes back to its plain look at once.
    if (fadeOut_.button >= 1 && fadeOut_.step < kSteps) draw(fadeOut_.button, 0);
    fadeOut_ = {hotIndex_, 0};
  }
  // Compared before hotIndex_ is overwritten, so moving within one button does not restart its
  // fade.
  if (hit >= 1 && hit != hotIndex_) fadeIn_ = {hit, 0};
  hotIndex_ = hit;
  return startTimer;
}

bool CaptionGlow::OnTick(const Draw& draw) {
  if (fadeIn_.button >= 1 && fadeIn_.step <= kSteps - 1) {
    ++fadeIn_.step;
    draw(fadeIn_.button, kAlphaStep * fadeIn_.step);
  }
  if (fadeOut_.button >= 1 && fadeOut_.step <= kSteps - 1) {
    ++fadeOut_.step;
    // Falls from 210 on the first tick to 0 on the eighth, mirroring the fade-in's 30 to 240.
    draw(fadeOut_.button, kSteps * kAlphaStep - kAlphaStep * fadeOut_.step);
  }
  if ((!mouseInside_ || !timerRunning_) && (fadeOut_.step >= kSteps || fadeOut_.button == 0)) {
    timerRunning_ = false;
    hotIndex_ = 0;
    fadeIn_ = {};
    fadeOut_ = {};
    return true;
  }
  return false;
}

void CaptionGlow::OnMouseLeave(bool captionEnabled, const Draw& draw) {
  mouseInside_ = false;
  if (hotIndex_ > 0 && captionEnabled) {
    // With both fades unfinished, the button still fading out is drawn plain at once, because
    // fadeOut_ is about to be reused for the hot one.
    if (fadeIn_.step <= kSteps - 1 && fadeOut_.step <= kSteps - 1) {
      if (fadeOut_.button >= 1) draw(fadeOut_.button, 0);
      fadeIn_ = {};
    }
    fadeOut_ = {hotIndex_, 0};
    hotIndex_ = 0;
  }
}

}  // namespace skin
