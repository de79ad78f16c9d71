#pragma once
// What the skin tests share: the skin object and GDI+ for the whole test program, plain top-level windows to
// attach, pictures made on the spot, a count of the process's live GDI objects, and the fixture of tests that
// attach windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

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
// A picture running from one colour at its left edge to another at its right, so that every column of a
// window it is stretched over moves when the window's width changes.
gdiplus::Bytes GradientPicture(int width, int height, Colour left, Colour right);
// A picture of square cells `cell` pixels wide in two colours, as a chess board: shifted by a pixel or two,
// most of it changes.
gdiplus::Bytes CheckerPicture(int width, int height, int cell, Colour first, Colour second);
// A picture of random opaque pixels: it compresses badly, so its file is large and its PNG larger still.
gdiplus::Bytes NoisePicture(int width, int height, const wchar_t* format);
inline constexpr wchar_t kJpegFormat[] = L"{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";

// The colour of a pixel of a 32-bit off-screen picture (GDI colour, alpha dropped).
Colour PixelOf(const OffscreenPicture& picture, int x, int y);

// What a window's own surface holds over its client area now, read through its window DC (the pixels it
// painted last, not a new paint): GDI colours, row by row.
class Surface {
 public:
  explicit Surface(HWND window);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Colour At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const std::vector<Colour>& Pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Colour> pixels_;
};

// The picture a control gives of its client area when asked into a 32-bit DC of that size (WM_PRINTCLIENT),
// row by row; the DC is filled with `untouched` first when it is given, so what nothing drew can be told.
std::vector<Colour> PrintedClient(HWND control, const Colour* untouched = nullptr);
// How many pixels of two pictures of one size differ; -1 when their sizes differ.
int DifferingPixels(const std::vector<Colour>& a, const std::vector<Colour>& b);

// Attaches `window` to the skin, or, when it is attached already, the children made since, and renders its
// frame; returns its record.
SkinnedWindow& AttachOrAttachNewChildren(HWND window);
// The same, then has the window and every child painted now.
void AttachAndPaintAll(HWND window);

// Live GDI objects of this process, or -1 where they cannot be counted.
int LiveGdiObjects();

// Handles every message waiting for this thread.
void Pump();

std::wstring TempPath(const wchar_t* name);
void WriteFileBytes(const std::wstring& path, const gdiplus::Bytes& bytes);

// A test of skinned windows: each starts from the skin's defaults with controls skinned and transparent, as
// the program has them, and the windows it keeps are destroyed after it, before the skin is reset again.
class SkinnedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Skin().SetDefaults();
    Skin().SetControlOptions(true, 0);
  }
  void TearDown() override {
    for (HWND w : windows_) DestroyWindow(w);
    windows_.clear();
    Pump();
    Skin().SetDefaults();
  }
  HWND Keep(HWND w) {
    windows_.push_back(w);
    return w;
  }

 private:
  std::vector<HWND> windows_;
};

}  // namespace skin::testing
