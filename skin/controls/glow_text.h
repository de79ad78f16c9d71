#pragma once
// Text with a soft halo: the text drawn in the halo colour, blurred by shrinking and enlarging it again,
// and the text itself on top.
#include <windows.h>

#include <string>

#include "skin/colour.h"
#include "skin/controls/records.h"
#include "skin/gdiplus/gdiplus.h"

namespace skin::controls {

void DrawGlowText(Gdiplus::Graphics& g, const std::wstring& text, const Gdiplus::RectF& rect,
                  Colour textColour, Colour haloColour, int haloSize, const FontSpec& font,
                  const Gdiplus::StringFormat* format = nullptr);

}  // namespace skin::controls
