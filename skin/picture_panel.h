#pragma once
// PicturePanel: a decorated panel painted into a host child window: the parent's background, an optional
// soft shadow in a margin, a shape (rectangle, rounded rectangle, ellipse, or a separator line) holding a
// picture placed in one of five ways, and an optional outline. The program binds one to the canvas "画板1"
// with the banner stretched over it.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "skin/colour.h"
#include "skin/gdiplus/gdiplus.h"
#include "skin/gdiplus/picture.h"
#include "skin/panel_geometry.h"
#include "skin/skinned_window.h"

namespace skin {

enum PanelShape : int {
  kShapeRectangle = 0,
  kShapeRounded = 1,
  kShapeHorizontalLine = 2,
  kShapeVerticalLine = 3,
  kShapeEllipse = 4,
};

// The optional arguments of AttachPanel.
struct PanelOptions {
  std::optional<int> shape;              // kShapeRounded
  std::optional<int> dock;               // kDockNone
  std::optional<bool> bordered;          // false
  std::optional<Colour> separatorColor;  // 0
  std::optional<int> pictureMode;        // 0
};

class PicturePanel {
 public:
  using Handler = std::function<void()>;

  PicturePanel() = default;
  ~PicturePanel();
  PicturePanel(const PicturePanel&) = delete;
  PicturePanel& operator=(const PicturePanel&) = delete;

  // Binds the panel to `host` (which it subclasses); false when `host` is not a window.
  bool AttachPanel(HWND host, gdiplus::Bytes picture, const PanelOptions& options = {});
  void SetPanelColors(std::optional<Colour> fill, std::optional<Colour> color2 = {},
                      std::optional<int> alpha2 = {}, std::optional<Colour> color3 = {},
                      std::optional<int> alpha3 = {});
  void SetShadow(int dock, int margin, Colour colour, int alpha);
  void SetBorder(std::optional<Colour> colour = {}, std::optional<int> alpha = {});
  void SetPicture(gdiplus::Bytes picture, std::optional<int> mode = {});
  void SetHoverHandler(Handler handler) { hoverHandler_ = std::move(handler); }
  void SetLeaveHandler(Handler handler) { leaveHandler_ = std::move(handler); }

  // Marks the cached picture stale and repaints the host; nothing when the panel is not attached.
  void InvalidatePanel();
  // Repaints everything into the cached picture ("Wxk_Cj") and onto `dc`, or, without one, asks the host for
  // a paint that shows it.
  void RenderPanel(HDC dc);
  // Copies the cached picture onto `dc`, the host's paint DC; without a DC it asks the host for a paint.
  void PresentPanel(HDC dc);
  // Clears every field; the host, if any, is no longer subclassed.
  void ResetPanel();
  HWND GetPanelHost() const { return host_; }
  bool NeedsRepaint() const { return needsRepaint_; }

  // The host's subclass procedure; `refData` is the panel.
  static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR refData);

 private:
  void DrawShadow(Gdiplus::Graphics& g, float width, float height);
  void DrawSurface(Gdiplus::Graphics& g, const Gdiplus::GraphicsPath& shape, const RectF& inner);
  void FreeCache();

  HWND host_ = nullptr;
  bool mouseDown_ = false;
  bool needsRepaint_ = true;
  // What cache_ was drawn over: the window's background edition and the host's size; another one now makes
  // it old.
  unsigned backdropEdition_ = 0;
  SIZE cacheSize_{};
  bool CacheCurrent() const;
  OffscreenPicture cache_;  // cacheDC
  int shape_ = kShapeRounded;
  int dock_ = kDockNone;
  Colour shadowColor_ = 0;
  int shadowAlpha_ = 255;
  int margin_ = 6;
  bool bordered_ = false;
  Colour borderColor_ = 0;
  int borderAlpha_ = 150;
  Colour separatorColor_ = 0;
  gdiplus::Bytes picture_;
  std::shared_ptr<Gdiplus::Bitmap> decoded_;
  int pictureMode_ = 0;
  bool isContainer_ = false;
  std::optional<Colour> fillColor_;
  Colour color2_ = kWhite, color3_ = kWhite;
  int alpha2_ = 120, alpha3_ = 120;
  Handler hoverHandler_, leaveHandler_;
  bool hovering_ = false;
};

// The program's one picture panel (made with the global objects).
PicturePanel& ThePicturePanel();

}  // namespace skin
