// Which way the shades of a skinned push button run: the normal face is lit from above (darker towards the
// bottom), a pressed button is pushed in (its shade darkest at the top, lighter towards the bottom), and the
// hover tint of the accent is strongest at the top and fades downwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "skin/controls/button_painters.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

constexpr int kWidth = 96, kHeight = 32;

// The button painted into an off-screen 32-bit picture, as rows of colours.
std::vector<std::vector<Colour>> Painted(const controls::ButtonRecord& button, UINT state) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
  HDC dc = CreateCompatibleDC(nullptr);
  std::uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const RECT rect{0, 0, kWidth, kHeight};
  controls::PaintPushButton(button, dc, state, rect);
  GdiFlush();
  std::vector<std::vector<Colour>> rows(kHeight, std::vector<Colour>(kWidth));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t p = bits[y * kWidth + x];
      rows[y][x] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
    }
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return rows;
}

// The mean brightness (0..765) of a row between the button's rounded ends.
double Brightness(const std::vector<Colour>& row) {
  double sum = 0;
  int n = 0;
  for (int x = 10; x < kWidth - 10; ++x, ++n) sum += RedOf(row[x]) + GreenOf(row[x]) + BlueOf(row[x]);
  return sum / n;
}

// How far a row is from the same row of another paint, summed over the colours.
double Shade(const std::vector<Colour>& row, const std::vector<Colour>& base) {
  double sum = 0;
  int n = 0;
  for (int x = 10; x < kWidth - 10; ++x, ++n) {
    sum += std::abs(static_cast<int>(RedOf(row[x])) - static_cast<int>(RedOf(base[x]))) +
           std::abs(static_cast<int>(GreenOf(row[x])) - static_cast<int>(GreenOf(base[x]))) +
           std::abs(static_cast<int>(BlueOf(row[x])) - static_cast<int>(BlueOf(base[x])));
  }
  return sum / n;
}

class SkinButtonShades : public testing::SkinnedWindowTest {};

TEST_F(SkinButtonShades, PressedIsDarkestAtTheTopAndHoverFadesDownwards) {
  Skin().SetControlOptions(true);
  Skin().SetSkin({.background = 0xC0C0C0});
  Skin().State().accentColor = 0x806000;  // a dark blue-green, darker than the face
  HWND window = Keep(testing::NewTopLevel(200, 100, 0, /*show=*/true));
  HWND control = testing::NewChild(window, L"Button", BS_PUSHBUTTON, 10, 10, kWidth, kHeight, L"");
  Skin().AttachWindow(window);
  Skin().RenderWindow(Skin().NumberOf(window), nullptr, false);
  controls::Registry<controls::ButtonRecord>& buttons = Skin().Find(window)->registries.buttons;
  const controls::ButtonRecord& button = buttons.At(buttons.Find(control));

  const auto normal = Painted(button, 0);
  const auto pressed = Painted(button, controls::kStatePressed);
  const auto hot = Painted(button, controls::kStateHot);
  const int top = 4, bottom = kHeight - 5;
  EXPECT_GT(Brightness(normal[top]), Brightness(normal[bottom])) << "the face is lit from above";
  EXPECT_LT(Brightness(pressed[top]), Brightness(pressed[bottom]))
      << "a pressed button is darkest at the top";
  EXPECT_GT(Shade(hot[top], normal[top]), Shade(hot[bottom], normal[bottom]))
      << "the hover tint fades downwards";
}

}  // namespace
}  // namespace skin
