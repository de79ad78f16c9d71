#pragma once
// One top-level window taken over by the skin: how its frame is drawn, its caption buttons, its off-screen
// pictures and the registries of its skinned controls.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/colour.h"
#include "skin/controls/records.h"
#include "skin/frame_geometry.h"
#include "skin/gdiplus/gdiplus.h"
#include "skin/gdiplus/picture.h"
#include "skin/gdiplus/tooltip.h"
#include "skin/painting.h"
#include "skin/picture_scale.h"

namespace skin {

using Callback = std::function<void()>;

struct CaptionButton {
  CaptionButtonBox box;                        // command, picture size and laid-out rectangle
  gdiplus::Bytes image, altImage, thirdImage;  // altImage: the restore picture of the maximise button
  std::wstring tooltipText;
  Callback callback;  // custom buttons
  // The pictures decoded once, when they are set.
  std::shared_ptr<Gdiplus::Bitmap> decoded, altDecoded;
};

struct StatusPane {
  int width = -1;
  std::wstring text;
  gdiplus::Bytes image;
  Colour colour = 0;
  bool hasColour = false;
};

struct SkinnedWindow {
  HWND hwnd = nullptr;
  int captionHeight = 25;
  bool showHelp = false, showMainMenu = false, showMinimize = false, showMaximize = false, showClose = true;
  bool showTitle = true;
  bool captionGloss = false;
  WNDPROC oldWndProc = nullptr;
  gdiplus::Bytes backgroundImage;  // the window's own picture, or empty
  int imageMode = 3;
  Colour imageColor = 0;
  std::vector<CaptionButton> captionButtons;
  ButtonStrip strip;  // buttonsX, buttonsY, buttonsWidth, buttonsHeight
  bool maximized = false, minimized = false;
  int minTrackWidth = 200, minTrackHeight = 150;
  int maxTrackWidth = 0, maxTrackHeight = 0;
  bool sizable = true;
  bool captionEnabled = true;
  Colour titleColor = kWhite, titleHaloColor = 0x808080;
  std::wstring titleFont = L"宋体";
  int titleSize = 12;
  bool titleBold = true;
  Callback mainMenuHandler;
  gdiplus::TooltipControl tooltip;
  int statusHeight = 0;
  RectF statusRect;
  std::vector<StatusPane> statusPanes;
  std::vector<RectF> statusPaneRects;
  int statusStyle = 0, statusBorder = 0;
  Colour statusTextColor = 0, statusColor2 = kWhite;
  std::wstring statusFont;
  int statusFontSize = 0;
  controls::Registries registries;
  bool needsRepaint = true;
  OffscreenPicture mem, caption, status;  // memDC, captionDC, statusDC
  int tooltipCount = 0;
  CaptionGlow glow;  // mouseInside, fadeIn, fadeOut, fadeTimerRunning, hotIndex
  controls::HotControl hot;

  // Kept so that a paint never decodes or scales a picture: the window's own picture decoded, and the
  // background (fill, picture, gloss, border) as last drawn for this size and skin.
  std::shared_ptr<Gdiplus::Bitmap> ownPicture;
  std::shared_ptr<PixelPicture> ownPixels;  // read from ownPicture when first stretched
  OffscreenPicture backgroundLayer;
  unsigned backgroundGeneration = 0;
  // Counts the backgrounds drawn into backgroundLayer (a new one for every new size or skin): a widget that
  // keeps a copy of the window's picture behind it knows by this number that its copy is old.
  unsigned backgroundEdition = 0;
  std::vector<controls::DockedChild> dockedChildren;
  std::shared_ptr<Gdiplus::Font> titleFontObject;  // made when the title style changes, not per paint
  SIZE regionSize{};                               // the size the rounded window region was made for
  int pressedButton = 0;                           // caption button under the last left press, 0 = none
};

}  // namespace skin
