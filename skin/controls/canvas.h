#pragma once
// What every control painter shares: the off-screen canvas holding the background behind a control, the
// background brush handed out for transparent controls, the control-colour answers, fonts and path helpers.
#include <windows.h>

#include <cstdint>

#include "skin/controls/records.h"
#include "skin/gdiplus/gdiplus.h"

namespace skin::controls {

// A 32-bit canvas of `rect` (in the control's own coordinates) holding what lies behind the control: the
// owner window's off-screen picture, or the picture of the widget that provides the background, with the
// tint of the container it sits in. Stays transparent black when no skinned window owns the control.
HDC CreateControlCanvas(HWND control, const RECT& rect);
// Gives a canvas back (it is kept idle for a later paint of its size); false when `dc` is not one in use.
bool ReleaseControlCanvas(HDC dc);
// How many canvases are in use (each paint gives its own back).
size_t LiveCanvasCount();
// The pixels of a canvas in use: premultiplied 32-bit, top-down rows; nullptr when `dc` is not one.
std::uint32_t* ControlCanvasPixels(HDC dc);
// Frees the idle canvases.
void FreeIdleCanvases();

// A canvas of the control's client area holding the background behind it with the white veil of
// transparent controls laid over it (give it back with ReleaseControlCanvas); nullptr when none can be made.
HDC VeiledClientCanvas(HWND control);
// A bitmap of the same pixels, for the pattern brush of a control-colour answer.
HBITMAP MakeBackgroundBrush(HWND control);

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

// Closed rounded rectangle (corner size clamped to 1..100), and the open figure rounded only at the top.
void AddRoundedRect(Gdiplus::GraphicsPath& path, float x, float y, float width, float height, int radius);
void AddTopRoundedRect(Gdiplus::GraphicsPath& path, float x, float y, float width, float height,
                       float radius);
// Strokes the path n times with pens of widths 1..n in the colour at `alpha`.
void StrokeGlow(Gdiplus::Graphics& graphics, const Gdiplus::GraphicsPath& path, int n, Colour colour,
                int alpha);

}  // namespace skin::controls
