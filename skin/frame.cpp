// What a window is given when the skin takes it over: its record from the attach options, its caption
// buttons with their pictures, tooltips and layout, its own background picture, its status strip and the
// page windows docked in it. The messages of an attached window are handled in frame_proc.cpp.
#include "skin/frame.h"

#include "platform/window_subclass.h"
#include "resources/art_ids.h"
#include "skin/controls/attach.h"
#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/skin_object.h"
#include "skin/skin_pictures.h"

namespace skin {
namespace {

// An unlisted command, such as kCommandCustom, gets an empty text; AddCaptionButton sets the
// caller's own text instead.
const wchar_t* TooltipFor(int command) {
  switch (command) {
    case kCommandHelp:
      return L"帮助";
    case kCommandMainMenu:
      return L"主菜单";
    case kCommandMinimize:
      return L"最小化";
    case kCommandMaximize:
      return L"最大化";
    case kCommandClose:
      return L"关闭";
    default:
      return L"";
  }
}

// Empty bytes give a null picture without a call to the decoder. DrawCaptionButton tests for null,
// and falls back from a missing alternate picture to the normal one.
std::shared_ptr<Gdiplus::Bitmap> Decode(const gdiplus::Bytes& bytes) {
  return bytes.empty() ? nullptr : std::shared_ptr<Gdiplus::Bitmap>(gdiplus::DecodePicture(bytes));
}

// The bytes are moved into the button first, so decoding must read the button's members: the
// parameters no longer hold the data.
void SetPictures(CaptionButton& button, gdiplus::Bytes image, gdiplus::Bytes alt) {
  button.image = std::move(image);
  button.altImage = std::move(alt);
  button.decoded = Decode(button.image);
  button.altDecoded = Decode(button.altImage);
}

RECT ToRect(const RectF& r) {
  return RECT{static_cast<LONG>(r.x), static_cast<LONG>(r.y), static_cast<LONG>(r.x + r.width),
              static_cast<LONG>(r.y + r.height)};
}

}  // namespace

// Goes up to the root window, so a control nested in containers gets its top-level window's
// edition. RenderWindow raises that number each time it makes the background layer again.
unsigned BackdropEdition(HWND window) {
  if (!SkinExists()) return 0;
  const SkinnedWindow* w = Skin().Find(GetAncestor(window, GA_ROOT));
  return w ? w->backgroundEdition : 0;
}

int StandardButtonPicture(int command, bool restore) {
  switch (command) {
    case kCommandHelp:
      return art::kCaptionHelp;
    case kCommandMainMenu:
      return art::kCaptionMainMenu;
    case kCommandMinimize:
      return art::kCaptionMinimize;
    case kCommandMaximize:
      return restore ? art::kCaptionRestore : art::kCaptionMaximize;
    case kCommandClose:
      return art::kCaptionClose;
    default:
      return 0;
  }
}

// Fills the record first, then enlists it, and only then does the work that looks the window up by
// number: tooltips, status strip, controls. The subclass goes on after those, when the record is
// ready for messages.
void SkinObject::AttachWindow(HWND window, const AttachOptions& options) {
  // A window that already has a number is left alone, so a second call adds no second record.
  if (!window || NumberOf(window)) return;
  auto record = std::make_unique<SkinnedWindow>();
  SkinnedWindow& w = *record;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  w.hwnd = window;
  // "Hw_hProc" names the procedure the skin found on the window (before its tooltip relays the window's
  // mouse through the subclass chain); messages reach it through the chain.
  w.oldWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  // A missing height becomes 25, as does a request for 20; 30 stays 30.
  w.captionHeight = CaptionHeightFor(options.captionHeight.value_or(0));
  w.showHelp = options.showHelp.value_or(false);
  w.showMainMenu = options.showMainMenu.value_or(false);
  // These two buttons follow the window's own style bits, not the attach options.
  w.showMinimize = (style & WS_MINIMIZEBOX) != 0;
  w.showMaximize = (style & WS_MAXIMIZEBOX) != 0;
  w.showTitle = options.showTitle.value_or(true);
  w.captionGloss = options.captionGloss.value_or(false);
  w.sizable = options.sizable.value_or(true);
  w.captionEnabled = options.captionEnabled.value_or(true);
  w.imageMode = options.imageMode.value_or(state_.skinImageMode);
  w.maxTrackWidth = GetSystemMetrics(SM_CXSCREEN);
  w.maxTrackHeight = GetSystemMetrics(SM_CYSCREEN);
  frameInset_ = kFrameInset;

  if (options.background && !options.background->empty()) {
    const gdiplus::Bytes& bytes = *options.background;
    // Needed before the fade below, which takes this colour; RenderWindow also fills the area
    // behind the picture with it. If no dominant colour is found, the skin's background colour
    // serves.
    w.imageColor = DominantColor(bytes).value_or(state_.backgroundColor);
    if (w.imageMode == kPlaceTopLeftFaded) {
      w.backgroundImage = FadeImageEdges(bytes, w.imageColor, FadeSide::Right);
    } else if (w.imageMode == kPlaceTopRightFaded) {
      w.backgroundImage = FadeImageEdges(bytes, w.imageColor, FadeSide::Left);
    } else {
      w.backgroundImage = bytes;
    }
    w.ownPicture = Decode(w.backgroundImage);
    w.ownPixels.reset();
  }

  for (const CaptionButtonBox& box :
       StandardCaptionButtons(w.showHelp, w.showMainMenu, w.showMinimize, w.showMaximize)) {
    CaptionButton button;
    button.box = box;
    button.tooltipText = TooltipFor(box.command);
    // Only the maximise button gets a second picture, the restore one, which DrawCaptionButton
    // shows while the window is maximised.
    SetPictures(button, gdiplus::ResourceBytes(StandardButtonPicture(box.command, false)),
                box.command == kCommandMaximize
                    ? gdiplus::ResourceBytes(StandardButtonPicture(box.command, true))
                    : gdiplus::Bytes{});
    w.captionButtons.push_back(std::move(button));
  }
  std::vector<CaptionButtonBox> boxes;
  for (const CaptionButton& b : w.captionButtons) boxes.push_back(b.box);
  w.strip.width = ButtonStripWidth(boxes);
  // With a client width of 800, an inset of 3 and a strip 95 wide, the strip starts at 800 - 3 -
  // 95 - 2 = 700.
  w.strip.x = ClientSize(window).cx - frameInset_ - w.strip.width - 2;
  w.strip.height = kButtonStripHeight;

  SetWindowLongPtrW(window, GWL_STYLE, style | WS_SYSMENU);
  // Ownership passes on here. Moving the unique_ptr does not move the record itself, so `w` still
  // refers to it after a successful enlistment.
  const int number = Enlist(std::move(record));
  if (!number) return;

  w.tooltip.Create(window, /*balloon=*/false);
  // Runs before the tools are added, so that each is created with its button's final rectangle. A
  // tool's id is the button's index plus one, the numbering LayoutCaptionButtons relies on.
  LayoutCaptionButtons(number);
  for (size_t i = 0; i < w.captionButtons.size(); ++i) {
    w.tooltip.AddTool(static_cast<UINT>(i + 1), ToRect(w.captionButtons[i].box.rect),
                      w.captionButtons[i].tooltipText);
  }
  w.tooltipCount = static_cast<int>(w.captionButtons.size());

  if (options.statusHeight.value_or(0) > 0) {
    // Without widths the strip has its height but no panes.
    CreateStatusBar(number, *options.statusHeight, options.statusWidths.value_or(std::vector<int>{}), true);
    w.statusTextColor = 0;
    w.statusColor2 = kWhite;
    w.statusFont = L"宋体";
    w.statusFontSize = 12;
    LayoutStatusBar(number);
  }

  controls::AttachControls(number, window);

  w.needsRepaint = true;
  // The record's address goes along as the subclass data, so the record must stay at that address
  // for as long as the subclass is installed.
  platform::SetSubclass(window, &SkinObject::FrameWindowProc, kFrameSubclassId,
                        reinterpret_cast<DWORD_PTR>(&w));
  prop::SetHandle(window, prop::kPreviousProc, w.oldWndProc);
  prop::Set(window, prop::kIndex, number);
}

// Puts the new button at the left end, which shifts the 1-based number of every existing button up
// by one: a close button that was 3 becomes 4. A number kept from before this call is out of date.
bool SkinObject::AddCaptionButton(HWND window, Bytes image, std::wstring tooltip, Callback callback) {
  const int number = NumberOf(window);
  SkinnedWindow* w = Window(number);
  if (!w) return false;
  // One pitch is the 26-pixel button plus a 1-pixel gap.
  w->strip.width += kButtonPitch;
  CaptionButton button;
  button.box = {kCommandCustom, kCaptionButtonWidth, kCaptionButtonHeight, {}};
  button.tooltipText = std::move(tooltip);
  button.callback = std::move(callback);
  SetPictures(button, std::move(image), {});
  w->captionButtons.insert(w->captionButtons.begin(), std::move(button));
  ++w->tooltipCount;
  // The new id goes at the end although the button is at the front. The tool starts blank because
  // LayoutCaptionButtons next gives every id the rectangle and text of the button now at that
  // position.
  w->tooltip.AddTool(static_cast<UINT>(w->tooltipCount), RECT{}, L"");
  LayoutCaptionButtons(number);
  w->needsRepaint = true;
  InvalidateRect(window, nullptr, FALSE);
  return true;
}

bool SkinObject::SetMainMenuHandler(HWND window, Callback callback) {
  SkinnedWindow* w = Find(window);
  if (!w) return false;
  w->mainMenuHandler = std::move(callback);
  return true;
}

// Swaps the window's own picture. Empty bytes are refused and leave the old picture in place;
// without a mode the window keeps its current one.
bool SkinObject::SetWindowBackground(HWND window, Bytes bytes, std::optional<int> mode) {
  SkinnedWindow* w = Find(window);
  if (!w || bytes.empty()) return false;
  if (mode) w->imageMode = *mode;
  // Must come before the branches below, the last of which moves the bytes away.
  w->imageColor = DominantColor(bytes).value_or(state_.backgroundColor);
  if (w->imageMode == kPlaceTopLeftFaded) {
    w->backgroundImage = FadeImageEdges(bytes, w->imageColor, FadeSide::Right);
  } else if (w->imageMode == kPlaceTopRightFaded) {
    w->backgroundImage = FadeImageEdges(bytes, w->imageColor, FadeSide::Left);
  } else {
    w->backgroundImage = std::move(bytes);
  }
  w->ownPicture = Decode(w->backgroundImage);
  // The pixel copy belongs to the previous picture. RenderWindow reads a new one only when this is
  // null, so a stretched background would otherwise keep showing the old picture.
  w->ownPixels.reset();
  // RenderWindow makes its layer again when this differs from Generation(); the size has not
  // changed, so it would not reveal the new picture.
  w->backgroundGeneration = 0;
  w->needsRepaint = true;
  InvalidateRect(window, nullptr, FALSE);
  return true;
}

// Works on copies of the boxes and writes the results back to the buttons and their tooltips. It
// has to run after the client width or the list of buttons changes.
void SkinObject::LayoutCaptionButtons(int number) {
  SkinnedWindow* w = Window(number);
  if (!w) return;
  std::vector<CaptionButtonBox> boxes;
  for (const CaptionButton& b : w->captionButtons) boxes.push_back(b.box);
  // The `skin::` is needed: inside the class the plain name finds this member, not the free
  // function.
  skin::LayoutCaptionButtons(ClientSize(w->hwnd).cx, w->strip, boxes);
  for (size_t i = 0; i < boxes.size(); ++i) {
    w->captionButtons[i].box = boxes[i];
    w->tooltip.MoveTool(static_cast<UINT>(i + 1), ToRect(boxes[i].rect));
    w->tooltip.SetToolText(static_cast<UINT>(i + 1), w->captionButtons[i].tooltipText);
  }
}

// The result is the 1-based number DrawCaptionButton takes; 0 means no button there or no such
// window.
int SkinObject::HitTestCaptionButton(int number, int x, int y) {
  SkinnedWindow* w = Window(number);
  if (!w) return 0;
  std::vector<CaptionButtonBox> boxes;
  for (const CaptionButton& b : w->captionButtons) boxes.push_back(b.box);
  return skin::HitTestCaptionButton(w->strip, boxes, x, y);
}

// Searches on each call because the position moves: with minimise, maximise and close it is 2, and
// after AddCaptionButton it is 3.
int SkinObject::FindMaximizeButton(int number) {
  SkinnedWindow* w = Window(number);
  if (!w) return 0;
  for (size_t i = 0; i < w->captionButtons.size(); ++i) {
    if (w->captionButtons[i].box.command == kCommandMaximize) return static_cast<int>(i) + 1;
  }
  return 0;
}

// With `clear` false the new panes are added after the existing ones, while the height is replaced
// either way.
void SkinObject::CreateStatusBar(int number, int height, const std::vector<int>& widths, bool clear) {
  SkinnedWindow* w = Window(number);
  if (!w) return;
  w->statusHeight = height;
  if (clear) w->statusPanes.clear();
  for (int width : widths) {
    StatusPane pane;
    pane.width = width;
    w->statusPanes.push_back(std::move(pane));
  }
  // DrawStatusPane skips a pane that has no rectangle, so new panes need a layout before they can
  // show.
  LayoutStatusBar(number);
}

void SkinObject::LayoutStatusBar(int number) {
  SkinnedWindow* w = Window(number);
  if (!w) return;
  const SIZE size = ClientSize(w->hwnd);
  // Depends on the client size, so it goes stale when the window is resized. It comes first
  // because the panes are placed inside it.
  w->statusRect = StatusStripRect(size.cx, size.cy, frameInset_, w->statusHeight);
  std::vector<int> widths;
  for (const StatusPane& pane : w->statusPanes) widths.push_back(pane.width);
  w->statusPaneRects = StatusPaneRects(w->statusRect, widths);
}

// Panes count from 1. The text is replaced on every successful call, while a missing image or
// colour keeps the previous one; an image given as empty bytes removes the picture.
bool SkinObject::SetStatusPane(HWND window, int pane, std::wstring text, std::optional<Bytes> image,
                               std::optional<Colour> colour) {
  const int number = NumberOf(window);
  SkinnedWindow* w = Window(number);
  if (!w || pane < 1 || pane > static_cast<int>(w->statusPanes.size())) return false;
  StatusPane& p = w->statusPanes[static_cast<size_t>(pane - 1)];
  p.text = std::move(text);
  if (image) p.image = std::move(*image);
  if (colour) {
    p.colour = *colour;
    // Until this is set, DrawStatusPane writes the text in the inverse of the skin's background
    // colour.
    p.hasColour = true;
  }
  // Before the first render there is no picture to draw into; the stored values then wait for
  // RenderWindow, which draws all panes. Later only this pane is drawn again and its box
  // invalidated.
  if (w->mem.surface) {
    Gdiplus::Graphics graphics(w->mem.surface.get());
    DrawStatusPane(number, graphics, /*drawOnly=*/false, pane);
  }
  return true;
}

void SkinObject::LayoutDockedChildren(int number) {
  SkinnedWindow* w = Window(number);
  if (!w) return;
  const SIZE size = ClientSize(w->hwnd);
  for (const controls::DockedChild& child : w->dockedChildren) {
    if (!child.window) continue;
    // Leaves 2 pixels free at each side and 3 above the status strip. In an 800 x 600 client area
    // with top 60 and a 24-pixel strip, the page is 796 x 513 and ends at 573.
    MoveWindow(child.window, 2, child.top, size.cx - 4, size.cy - child.top - w->statusHeight - 3, TRUE);
  }
}

}  // namespace skin
