#pragma once
// The pieces of a push button's look that do not depend on what lies behind it, drawn once and kept: the
// face (shape, gradients and outline) for each skin, size, state and accent colour, and the caption for
// each button's text, font, colour and size (what a caption shows owes nothing to the skin). A paint lays
// them over the copied background, which spares the drawing of both at every paint; the sixty sound
// buttons of a page share one face.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skin/gdiplus/gdiplus.h"
#include "skin/kept_for.h"

namespace skin::controls {

// Premultiplied 32-bit pixels, top-down rows, transparent where nothing was drawn.
struct Layer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Draws `draw` on a transparent layer of width x height.
void RenderLayer(Layer& layer, int width, int height, const std::function<void(Gdiplus::Graphics&)>& draw);

// Lays `layer` over the premultiplied pixels `target` of the same size (source over).
void LayOver(std::uint32_t* target, const Layer& layer);

// What a push button's face depends on besides the drawing itself: what every kept picture of the skin
// holds for (the skin's generation and the size, here the face's), and the face's origin, the state and the
// accent colour.
struct FaceKey {
  KeptFor keptFor;
  int x, y;
  UINT state;
  std::uint32_t accent;
  bool operator==(const FaceKey&) const = default;
};
// The kept face of `key`, drawn by `draw` the first time. The faces of an older skin are let go the first
// time one of a newer skin is asked for.
const Layer& KeptFace(const FaceKey& key, const std::function<void(Gdiplus::Graphics&)>& draw);

// What a button's caption layer depends on.
struct CaptionKey {
  std::wstring text;
  std::wstring fontName;
  int fontSize, fontStyle;
  std::uint32_t colour;
  int width, height;
  bool operator==(const CaptionKey&) const = default;
};
// The kept caption layer of `control`; drawn again by `draw` when the key differs from the one kept.
const Layer& KeptCaption(HWND control, const CaptionKey& key,
                         const std::function<void(Gdiplus::Graphics&)>& draw);

// How many faces are kept.
size_t KeptFaceCount();
// Lets go of a control's kept caption; of all kept layers when `control` is nullptr.
void ForgetButtonLayers(HWND control);

}  // namespace skin::controls
