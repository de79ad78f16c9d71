#pragma once
// What the skin tests share: the skin object and GDI+ for the whole test program, plain top-level windows to
// attach, pictures made on the spot, and a count of the process's live GDI objects.
#include <windows.h>

#include <string>

#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"

namespace skin::testing {

// A borderless pop-up of the form layer's kind (no system caption), hidden unless `show`.
HWND NewTopLevel(int width, int height, DWORD extraStyle = 0, bool show = false);
HWND NewChild(HWND parent, const wchar_t* className, DWORD style, int x, int y, int width, int height,
              const wchar_t* text = L"");

// A picture of one colour, or of two halves (left, right), encoded in the given GDI+ format.
gdiplus::Bytes SolidPicture(int width, int height, Colour colour,
                            const wchar_t* format = gdiplus::kPngFormat);
gdiplus::Bytes TwoHalvesPicture(int width, int height, Colour left, Colour right);
inline constexpr wchar_t kJpegFormat[] = L"{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";

// The colour of a pixel of a 32-bit off-screen picture (GDI colour, alpha dropped).
Colour PixelOf(const OffscreenPicture& picture, int x, int y);

// Live GDI objects of this process, or -1 where they cannot be counted.
int LiveGdiObjects();

// Handles every message waiting for this thread.
void Pump();

std::wstring TempPath(const wchar_t* name);
void WriteFileBytes(const std::wstring& path, const gdiplus::Bytes& bytes);

}  // namespace skin::testing
