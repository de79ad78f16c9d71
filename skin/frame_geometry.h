#pragma once
// The arithmetic of the drawn window frame: rounded-rectangle arcs, the caption button strip and its hit
// test, the resize zones along the edges, the status strip, and the hover-glow timetable of the caption
// buttons. Portable (no Windows header), so it is tested natively.
#include <array>
#include <functional>
#include <vector>

namespace skin {

struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
};

// ---------------------------------------------------------------- rounded rectangles

struct Arc {
  float x, y, width, height, startAngle, sweepAngle;
};

// Corner sizes are kept between 1 and 100 pixels.
constexpr int ClampCornerRadius(int r) { return r < 1 ? 1 : (r > 100 ? 100 : r); }

// The four corner arcs of a closed rounded rectangle, in drawing order (top right, bottom right, bottom
// left, top left); the figure is closed after the last one.
std::array<Arc, 4> RoundedRectArcs(float x, float y, float width, float height, int radius);

// ---------------------------------------------------------------- caption buttons

enum CaptionCommand {
  kCommandClose = 0,
  kCommandMaximize = 1,
  kCommandMinimize = 2,
  kCommandMainMenu = 3,
  kCommandHelp = 4,
  kCommandCustom = 5,
};

inline constexpr int kCaptionButtonWidth = 26;
inline constexpr int kCloseButtonWidth = 38;
inline constexpr int kCaptionButtonHeight = 18;
inline constexpr int kButtonStripHeight = 22;
inline constexpr int kButtonPitch = 27;
inline constexpr int kFrameInset = 3;

// A caption band below 25 pixels is raised to 25.
constexpr int CaptionHeightFor(int requested) { return requested > 24 ? requested : 25; }

struct CaptionButtonBox {
  int command = kCommandClose;
  int width = kCaptionButtonWidth;  // picture size
  int height = kCaptionButtonHeight;
  RectF rect;  // laid out by LayoutCaptionButtons
};

struct ButtonStrip {
  int x = 0, y = 0, width = 0, height = kButtonStripHeight;
};

// The standard buttons, left to right: help, main menu, minimise, maximise/restore, close.
std::vector<CaptionButtonBox> StandardCaptionButtons(bool help, bool mainMenu, bool minimize, bool maximize);

// Width of the strip that holds `buttons`: their widths, one pixel between two, and three more.
int ButtonStripWidth(const std::vector<CaptionButtonBox>& buttons);

// Places the strip at the right of a client area `clientWidth` wide and the buttons in it, 27 pixels apart.
void LayoutCaptionButtons(int clientWidth, ButtonStrip& strip, std::vector<CaptionButtonBox>& buttons);

// 1-based index of the button under (x, y), 0 for none.
int HitTestCaptionButton(const ButtonStrip& strip, const std::vector<CaptionButtonBox>& buttons, int x,
                         int y);

// Whether (x, y) counts as over the strip for the hover glow.
bool OverButtonStrip(const ButtonStrip& strip, int x, int y);

// ---------------------------------------------------------------- moving and resizing

enum class SizingCursor { None, WestEast, NorthSouth, NorthWestSouthEast, NorthEastSouthWest };

struct SizingZone {
  SizingCursor cursor = SizingCursor::None;
  int systemCommand = 0;  // SC_SIZE + the edge (61441..61448), 0 outside every zone
};

// The zone of the point (x, y) of a W x H client area with the frame inset m; the first matching zone wins.
SizingZone FindSizingZone(int x, int y, int width, int height, int inset);

// ---------------------------------------------------------------- status strip

// The strip's rectangle in a client area, and its panes laid out left to right (-1 takes the rest).
RectF StatusStripRect(int clientWidth, int clientHeight, int inset, int height);
std::vector<RectF> StatusPaneRects(const RectF& strip, const std::vector<int>& widths);

// ---------------------------------------------------------------- hover glow of the caption buttons

// Which caption button glows how much: a button the mouse enters fades in over eight 20 ms ticks while the
// one it left fades out. `draw` (button index, glow alpha) is asked to draw a button, alpha 0 meaning
// without glow.
class CaptionGlow {
 public:
  struct Fade {
    int button = 0;
    int step = 0;
  };
  using Draw = std::function<void(int button, int alpha)>;

  // A mouse move: `overStrip` from OverButtonStrip, `hit` from HitTestCaptionButton. Returns true when the
  // timer must be started now.
  bool OnMouseMove(bool captionEnabled, bool overStrip, int hit, const Draw& draw);
  // One timer tick. Returns true when the timer must be stopped now.
  bool OnTick(const Draw& draw);
  void OnMouseHover() { mouseInside_ = true; }
  void OnMouseLeave(bool captionEnabled, const Draw& draw);
  // A press drops the fade-in (the pressed look takes over).
  void OnButtonDown() { fadeIn_.button = 0; }
  // The window was resized: nothing is hot any more.
  void Reset() { hotIndex_ = 0; }

  int HotIndex() const { return hotIndex_; }
  bool MouseInside() const { return mouseInside_; }
  bool TimerRunning() const { return timerRunning_; }
  Fade FadeIn() const { return fadeIn_; }
  Fade FadeOut() const { return fadeOut_; }

  static constexpr int kSteps = 8;
  static constexpr int kAlphaStep = 30;
  static constexpr int kTickMs = 20;

 private:
  int hotIndex_ = 0;
  bool mouseInside_ = false;
  bool timerRunning_ = false;
  Fade fadeIn_, fadeOut_;
};

}  // namespace skin
