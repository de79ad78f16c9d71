#pragma once
// What the control painters take their background from: the off-screen canvas holding what lies behind a
// control (and a paint's canvas with a GDI+ graphics on it), the background brush handed out for transparent
// controls, the control-colour answers and the controls' fonts. The drawing helpers every painter shares
// are skin/painting.h.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "skin/controls/records.h"
#include "skin/gdiplus/gdiplus.h"
#include "skin/painting.h"

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// Where the picture behind a control comes from: the off-screen picture of its skinned window, or the kept
// picture of the widget that provides the background ("Wxk_Cj"), at the control's place in it, with the tint
// of the container it sits in laid over. The engine finds it once when it attaches a control and again only
// when the control is moved or given another parent, or when a container or a background widget around
// controls is added, moved or taken away (BackdropsChanged).
struct Backdrop {
  SkinnedWindow* window = nullptr;  // whose off-screen picture lies behind; or
  HWND provider = nullptr;          // the widget whose kept picture does
  POINT offset{};                   // the control's client origin in that picture
  SkinnedWindow* tintOwner = nullptr;
  int tint = 0;              // the tinting container's index in tintOwner's containers; 0: no tint
  bool roundedTint = false;  // the control is a group box: its own tint is a rounded band below its caption
  // What it was found for: a backdrop of another parent, or older than the last change, is found again.
  HWND parent = nullptr;
  unsigned change = 0;
};

// Walks up from `control` to find its backdrop now; an empty one when no skinned window owns it.
Backdrop FindBackdrop(HWND control);
// The backdrop of `control`: the one kept for an attached control (found again first when it is stale),
// else found now.
Backdrop BackdropOf(HWND control);
// Something that decides backdrops changed (a container or a background widget added, moved or gone, a
// window's skin attached or released): every kept backdrop is found again before it is used next.
void BackdropsChanged();
// How many changes there have been (a kept backdrop is current while its `change` equals this).
unsigned BackdropChanges();

// A 32-bit canvas of `rect` (in the control's own coordinates) holding what lies behind the control, from
// its backdrop. Stays transparent black when no skinned window owns the control.
HDC CreateControlCanvas(const Backdrop& backdrop, const RECT& rect);
// The same from the control's kept backdrop (BackdropOf).
HDC CreateControlCanvas(HWND control, const RECT& rect);
// Gives a canvas back (it is kept idle for a later paint of its size); false when `dc` is not one in use.
bool ReleaseControlCanvas(HDC dc);
// How many canvases are in use (each paint gives its own back).
size_t LiveCanvasCount();
// The pixels of a canvas in use: premultiplied 32-bit, top-down rows; nullptr when `dc` is not one.
std::uint32_t* ControlCanvasPixels(HDC dc);
// Frees the idle canvases.
void FreeIdleCanvases();

// A canvas of `client` (the control's client rectangle) holding the background behind it with the white veil
// of transparent controls laid over it (give it back with ReleaseControlCanvas); nullptr when none can be
// made.
HDC VeiledClientCanvas(const Backdrop& backdrop, const RECT& client);
// The same for the control's client area and kept backdrop.
HDC VeiledClientCanvas(HWND control);
// A bitmap of the same pixels, for the pattern brush of a control-colour answer.
HBITMAP MakeBackgroundBrush(const Backdrop& backdrop, const RECT& client);

// A DC of the window with every visible child that is not transparent clipped out; the window's client DC
// when `dc` is nullptr (release it with ReleaseDC).
HDC ClientDcWithoutChildren(HWND window, HDC dc = nullptr);

// The control's font: family name, size in pixels (rounded), GDI+ style bits.
FontSpec ReadControlFont(HWND control);

// Who is asked for a control's colours: the frame of a skinned window, a container, or a combo box.
enum class ColourAsker { kFrame, kContainer, kComboBox };

// Answers a WM_CTLCOLOR* message for a skinned window, container or combo box while controls are skinned
// and transparent; false when the message is to be passed on. A list box that the list painter takes over
// is answered by its container, not by the frame.
bool AnswerControlColour(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* brush,
                         ColourAsker asker = ColourAsker::kFrame);

// Frees the background brushes handed out to the controls of a top-level window.
void FreeControlBrushes(HWND topLevel);
// Frees the background brush handed out to one control (it is being destroyed).
void FreeControlBrush(HWND control);

// A canvas holding the background behind `control` over `rect`, with a graphics on it; the canvas is
// released when this goes.
class PaintCanvas {
 public:
  PaintCanvas(const Backdrop& backdrop, const RECT& rect);
  PaintCanvas(HWND control, const RECT& rect);
  ~PaintCanvas();
  PaintCanvas(const PaintCanvas&) = delete;
  PaintCanvas& operator=(const PaintCanvas&) = delete;

  HDC Dc() const { return dc_; }
  Gdiplus::Graphics& Graphics() { return *graphics_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Ends the drawing and copies the canvas to `target` at (x, y).
  void CopyTo(HDC target, int x = 0, int y = 0);
  // The same, leaving out the pixels of `key` (the colour-key transfer).
  void CopyKeyedTo(HDC target, COLORREF key, int x = 0, int y = 0);

 private:
  HDC dc_ = nullptr;
  // GDI+ draws straight into the canvas's pixels through this bitmap over them, which costs far less than
  // drawing through the device context.
  std::unique_ptr<Gdiplus::Bitmap> surface_;
  std::unique_ptr<Gdiplus::Graphics> graphics_;
  int width_ = 0, height_ = 0;
};

// The skin's accent colour at `alpha`.
Gdiplus::Color Accent(int alpha);
// The control's text colour ("Kj_Ztys"; missing reads as black).
Colour TextColourOf(HWND control);
// The kept font of a record in the given unit (skin/painting.h KeptFont).
inline std::shared_ptr<Gdiplus::Font> MakeFont(const FontSpec& font, Gdiplus::Unit unit) {
  return KeptFont(font.name, font.size, font.style, unit);
}

}  // namespace skin::controls
