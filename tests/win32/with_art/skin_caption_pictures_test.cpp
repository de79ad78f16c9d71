// Each caption button of the drawn frame shows its own picture: the help button the help art, the main menu
// button the menu art, and so on. The marks drawn in a button's box of the window's picture are compared
// with each art scaled into the box as the frame draws a button's picture: the button's own art must match
// them, and plainly better than any other.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "resources/art_ids.h"
#include "skin/frame_geometry.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"
#include "skin/skinned_window.h"
#include "skin_test_support.h"

namespace skin {
namespace {

// The box of the window's picture, as a mask of its marks: the pixels well apart from the plain colour of
// their row (the box's own shade runs from top to bottom).
std::vector<bool> DrawnMarks(const OffscreenPicture& picture, const Gdiplus::RectF& box) {
  const int x0 = static_cast<int>(box.X), y0 = static_cast<int>(box.Y);
  const int w = static_cast<int>(box.Width), h = static_cast<int>(box.Height);
  std::vector<bool> marks;
  for (int y = 0; y < h; ++y) {
    std::vector<int> row;
    for (int x = 0; x < w; ++x) {
      const Colour c = testing::PixelOf(picture, x0 + x, y0 + y);
      row.push_back(static_cast<int>(RedOf(c) + GreenOf(c) + BlueOf(c)));
    }
    std::vector<int> sorted = row;
    std::nth_element(sorted.begin(), sorted.begin() + w / 2, sorted.end());
    const int plain = sorted[static_cast<size_t>(w / 2)];
    for (int v : row) marks.push_back(std::abs(v - plain) > 90);
  }
  return marks;
}

// An art scaled into the box as the frame draws a button's picture, as a mask of its opaque pixels.
std::vector<bool> ArtMarks(int art, const Gdiplus::RectF& box) {
  const int w = static_cast<int>(box.Width), h = static_cast<int>(box.Height);
  std::vector<bool> marks(static_cast<size_t>(w * h), false);
  const std::unique_ptr<Gdiplus::Bitmap> image = gdiplus::DecodePicture(gdiplus::ResourceBytes(art));
  EXPECT_NE(image, nullptr) << "art " << art << " is not in the test program";
  if (!image) return marks;
  Gdiplus::Bitmap scaled(w, h, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&scaled);
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    g.DrawImage(image.get(),
                Gdiplus::RectF(box.X - static_cast<int>(box.X), box.Y - static_cast<int>(box.Y), box.Width,
                               box.Height),
                0, 0, static_cast<Gdiplus::REAL>(image->GetWidth()),
                static_cast<Gdiplus::REAL>(image->GetHeight()), Gdiplus::UnitPixel);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Gdiplus::Color c;
      scaled.GetPixel(x, y, &c);
      marks[static_cast<size_t>(y * w + x)] = c.GetA() > 128;
    }
  return marks;
}

// How alike two masks are: the pixels marked in both over those marked in either (1: the same marks).
double Alike(const std::vector<bool>& a, const std::vector<bool>& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    both += a[i] && b[i];
    either += a[i] || b[i];
  }
  return either == 0 ? 0.0 : static_cast<double>(both) / either;
}

class SkinCaptionPictures : public testing::SkinnedWindowTest {};

TEST_F(SkinCaptionPictures, EveryCaptionButtonShowsItsOwnArt) {
  const std::map<int, int> ownArt = {{kCommandHelp, art::kCaptionHelp},
                                     {kCommandMainMenu, art::kCaptionMainMenu},
                                     {kCommandMinimize, art::kCaptionMinimize},
                                     {kCommandMaximize, art::kCaptionMaximize},
                                     {kCommandClose, art::kCaptionClose}};
  HWND hwnd = Keep(testing::NewTopLevel(500, 200, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, /*show=*/true));
  Skin().SetSkin({.background = 0x404040});
  AttachOptions options;
  options.showHelp = true;
  options.showMainMenu = true;
  Skin().AttachWindow(hwnd, options);
  Skin().RenderWindow(Skin().NumberOf(hwnd), nullptr, false);
  const SkinnedWindow* w = Skin().Find(hwnd);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->captionButtons.size(), ownArt.size());
  for (const CaptionButton& button : w->captionButtons) {
    SCOPED_TRACE(::testing::Message() << "the button of command " << button.box.command);
    // The box the frame draws the button's picture into.
    const Gdiplus::RectF box(button.box.rect.x - 1, static_cast<float>(w->strip.y + 1), button.box.rect.width,
                             button.box.rect.height);
    const std::vector<bool> drawn = DrawnMarks(w->mem, box);
    const double own = Alike(drawn, ArtMarks(ownArt.at(button.box.command), box));
    EXPECT_GT(own, 0.35) << "its own art is not what the box shows";
    for (const auto& [command, art] : ownArt) {
      if (command == button.box.command) continue;
      EXPECT_LT(Alike(drawn, ArtMarks(art, box)), own - 0.12)
          << "it looks like the art of command " << command;
    }
  }
}

}  // namespace
}  // namespace skin
