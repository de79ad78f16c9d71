#include "skin/controls/button_painters.h"

#include <cmath>
#include <cstdint>

#include "skin/controls/button_layers.h"
#include "skin/controls/canvas.h"
#include "skin/painting.h"
#include "skin/controls/properties.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

#include "skin/controls/glyph_pictures.inc"

using Gdiplus::Color;
using Gdiplus::GraphicsPath;
using Gdiplus::Pen;
using Gdiplus::RectF;
using Gdiplus::SolidBrush;

constexpr Colour kGlowColour = 0xDDCA22;

// GDI+ overloads many calls on INT and REAL; converting each coordinate keeps the arguments to one
// type and avoids ambiguous calls.
float F(int v) { return static_cast<float>(v); }

// The disabled look shared by push, radio and check buttons: grey, a three-stop sheen, a dark outline.
void PaintDisabled(Gdiplus::Graphics& g, int x, int y, int w, int h, const GraphicsPath& path) {
  SolidBrush grey(Opaque(0xC0C0C0));
  // The grey fills the whole rectangle, while the sheen and the outline follow the path.
  g.FillRectangle(&grey, x, y, w, h);
  auto sheen = VerticalGradient(F(x), F(y), F(y + h), White(50), White(50));
  const Color colours[3] = {White(50), Black(10), White(50)};
  const Gdiplus::REAL positions[3] = {0.0f, 0.6f, 1.0f};
  // The three stops replace the two end colours the brush was made with. GDI+ requires the
  // positions to start at 0 and end at 1.
  sheen->SetInterpolationColors(colours, positions, 3);
  g.FillPath(sheen.get(), &path);
  Pen outline(Black(80), 1);
  g.DrawPath(&outline, &path);
}

void DrawCaption(Gdiplus::Graphics& g, const ButtonRecord& button, const RectF& layout, Gdiplus::Unit unit,
                 const Gdiplus::StringFormat& format) {
  // Leaving here spares the making of a font for a button without text.
  if (button.caption.empty()) return;
  auto font = MakeFont(button.font, unit);
  SolidBrush brush(Opaque(TextColourOf(button.control)));
  // Greyscale smoothing also works on the transparent caption layer; ClearType would need to know
  // the background colour behind each glyph.
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  g.DrawString(button.caption.c_str(), static_cast<INT>(button.caption.size()), font.get(), layout, &format,
               &brush);
}

bool Checked(const ButtonRecord& button) {
  // The control is asked at paint time because the record is not the source of this state. An
  // indeterminate check box counts as unchecked.
  return SendMessageW(button.control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A push button's face: the rounded shape with its veil, gradients, outline and pressed shade.
void DrawPushFace(Gdiplus::Graphics& g, UINT s, int x, int y, int W, int H) {
  GraphicsPath P;
  // The sides are one pixel short of the button so that the one-pixel outline stays inside: with W
  // = 80 the right edge runs at x + 79.
  AddRoundedRect(P, F(x), F(y), F(W - 1), F(H - 1), 5);
  SolidBrush veil(White(120));
  g.FillPath(&veil, &P);
  // Disabled wins over every other bit: the return skips the hover, focus and pressed looks.
  if (s & kStateDisabled) {
    PaintDisabled(g, x, y, W, H, P);
    return;
  }
  auto body = VerticalGradient(F(x), F(y), F(y + H - 1), White(0), WithAlpha(0x808080, 60));
  g.FillPath(body.get(), &P);
  GraphicsPath gloss;
  AddTopRoundedRect(gloss, F(x), F(y), F(W - 1), H * 0.5f, 5);
  auto shine = VerticalGradient(F(x), F(y), y + H * 0.5f, White(50), White(10));
  g.FillPath(shine.get(), &gloss);
  // Hover wins over focus. State 0x50 has both bits but takes this branch, so the accent edge is
  // drawn and the focus glow is not.
  if (s & kStateHot) {
    auto hot = VerticalGradient(F(x), F(y), F(y + H - 1), Accent(60), Accent(10));
    g.FillPath(hot.get(), &P);
    Pen edge(Accent(255), 1);
    g.DrawPath(&edge, &P);
  } else if (s & kStateFocused) {
    StrokeGlow(g, P, 3, kGlowColour, 120);
    Pen edge(Black(70), 1);
    g.DrawPath(&edge, &P);
  } else {
    Pen edge(Black(120), 1);
    g.DrawPath(&edge, &P);
  }
  // Pressed is tested apart from the chain above and adds to it: state 0x11 shows the focus glow
  // with the pressed shade on top.
  if (s & kStatePressed) {
    GraphicsPath Q;
    AddRoundedRect(Q, F(x + 2), F(y + 2), F(W - 3), F(H - 3), 5);
    auto press = VerticalGradient(2, 2, F(H - 2), Accent(60), White(100));
    g.FillPath(press.get(), &Q);
  }
}

// A push button's caption, centred both ways in (0, 2, W, H).
void DrawPushCaption(Gdiplus::Graphics& g, const ButtonRecord& button, int W, int H) {
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  // The box is as high as the button but starts at 2, so the text sits two pixels below the true
  // middle: for H = 24 its centre line is at 14, not 12.
  DrawCaption(g, button, RectF(0, 2, F(W), F(H)), Gdiplus::UnitWorld, format);
}

}  // namespace

void PaintPushButton(const ButtonRecord& button, HDC dc, UINT s, const RECT& rect) {
  const int x = rect.left, y = rect.top, W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (W <= 0 || H <= 0) return;
  HDC canvas = CreateControlCanvas(button.control, rect);
  if (!canvas) return;
  if (std::uint32_t* pixels = ControlCanvasPixels(canvas)) {
    // The background is in; the kept face and caption are laid over it.
    GdiFlush();
    const UINT look = s & (kStatePressed | kStateDisabled | kStateFocused | kStateHot);
    const bool skin = SkinExists();
    const KeptFor keptFor{skin ? Skin().Generation() : 0u, SIZE{W, H}};
    const FaceKey face{keptFor, x, y, look, skin ? Skin().State().accentColor : kDefaultAccent};
    LayOver(pixels, KeptFace(face, [&](Gdiplus::Graphics& g) { DrawPushFace(g, look, x, y, W, H); }));
    if (!button.caption.empty()) {
      const Colour colour = TextColourOf(button.control);
      const CaptionKey caption{
          button.caption, button.font.name, button.font.size, button.font.style, colour, W, H};
      LayOver(pixels, KeptCaption(button.control, caption,
                                  [&](Gdiplus::Graphics& g) { DrawPushCaption(g, button, W, H); }));
    }
  } else {
    Gdiplus::Graphics g(canvas);
    DrawPushFace(g, s, x, y, W, H);
    DrawPushCaption(g, button, W, H);
  }
  if (dc) BitBlt(dc, 0, 0, W, H, canvas, 0, 0, SRCCOPY);
  ReleaseControlCanvas(canvas);
}

void PaintIconButton(const ButtonRecord& button, HDC dc, UINT s, const RECT& rect) {
  const int x = rect.left, y = rect.top, W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (W <= 0 || H <= 0) return;
  PaintCanvas canvas(button.control, rect);
  Gdiplus::Graphics& g = canvas.Graphics();
  // An enabled button with neither hover nor focus gets no shape at all, only its picture and
  // caption on the background.
  if (s & kStateDisabled) {
    GraphicsPath path;
    AddRoundedRect(path, F(x + 2), F(y + 2), F(W - 6), F(H - 6), 5);
    auto fill = VerticalGradient(F(x), 1, F(H), WithAlpha(0x808080, 50), White(0));
    g.FillPath(fill.get(), &path);
  } else {
    if (s & kStateHot) {
      GraphicsPath path;
      AddRoundedRect(path, F(x + 2), F(y + 1), F(W - 5), F(H - 4), 2);
      auto fill = VerticalGradient(F(x), F(y + 1), F(y + 1 + H - 5), White(50), White(40));
      g.FillPath(fill.get(), &path);
      Gdiplus::LinearGradientBrush line(Gdiplus::PointF(F(x + 1), 0), Gdiplus::PointF(F(W - 1), 0), White(10),
                                        White(255));
      // The line is strongest at its middle and fades towards both ends. The peak takes 80 percent
      // of the second colour, so alpha reaches about 206 (10 + 0.8 * 245).
      line.SetBlendTriangularShape(0.5f, 0.8f);
      Pen underline(&line, 2);
      g.DrawLine(&underline, F(x + 1), F(H - 4), F(W - 1), F(H - 4));
    }
    // Hover and focus share this frame: a dark outer line with a light one a pixel further in.
    // With hover it lies over the fill and underline drawn above.
    if (s & (kStateHot | kStateFocused)) {
      GraphicsPath inner;
      AddRoundedRect(inner, F(x + 2), F(y + 2), F(W - 5), F(H - 5), 2);
      auto fill = VerticalGradient(F(x), 3, F(H), White(60), White(50));
      g.FillPath(fill.get(), &inner);
      GraphicsPath outer, ring;
      AddRoundedRect(outer, F(x), F(y), F(W - 2), F(H - 2), 5);
      AddRoundedRect(ring, F(x + 1), F(y + 1), F(W - 4), F(H - 4), 5);
      Pen dark(Black(60), 1), light(White(120), 1);
      g.DrawPath(&dark, &outer);
      g.DrawPath(&light, &ring);
    }
  }
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  const bool hasPicture = !button.normalImage.empty();
  const unsigned char* picture = hasPicture ? button.normalImage.data() : nullptr;
  const size_t pictureSize = button.normalImage.size();
  // Value 1 puts the picture to the left of the caption; other values put it above. For H = 32 the
  // side is 25, so the picture spans 3 to 28 and the caption starts at 30.
  if (button.value == 1) {
    const int side = static_cast<int>(std::floor(0.8 * H));
    if (hasPicture) {
      format.SetAlignment(Gdiplus::StringAlignmentNear);
      format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
      if (!button.caption.empty()) {
        DrawPicture(g, picture, pictureSize, 3, (H - side) / 2.0f, F(side), F(side));
        DrawCaption(g, button, RectF(F(side + 5), 2, F(W - side - 7), F(H)), Gdiplus::UnitPixel, format);
      } else {
        DrawPicture(g, picture, pictureSize, (W - side) / 2.0f, (H - side) / 2.0f, F(side), F(side));
      }
    } else {
      format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
      DrawCaption(g, button, RectF(0, 0, F(W), F(H)), Gdiplus::UnitPixel, format);
    }
  } else {
    // The picture gets four fifths of the height left by one text line: H = 60 and font size 12
    // give 36, and the caption starts at 36 + 3 + 2 = 41. That room stays reserved when there is
    // no picture.
    const int side = static_cast<int>(std::floor((H - button.font.size - 2) * 0.8));
    // On a low button the side can be zero or negative (H = 12 with font size 12 gives -2), and
    // then only the caption is drawn.
    if (hasPicture && side > 0)
      DrawPicture(g, picture, pictureSize, (W - side) / 2.0f, 0.05f * H, F(side), F(side));
    format.SetLineAlignment(Gdiplus::StringAlignmentNear);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    DrawCaption(g, button, RectF(0, side + 0.05f * H + 2, F(W), F(H - side)), Gdiplus::UnitPixel, format);
  }
  canvas.CopyTo(dc);
}

void PaintPictureButton(const ButtonRecord& button, HDC dc, UINT s, const RECT& rect) {
  const int W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (W <= 0 || H <= 0) return;
  PaintCanvas canvas(button.control, rect);
  Gdiplus::Graphics& g = canvas.Graphics();
  const Bytes& normal = button.normalImage;
  const SIZE size = EncodedPictureSize(normal.data(), normal.size());
  if (size.cx > 0) {
    const float w = F(size.cx), h = F(size.cy);
    auto drawNormal = [&] { DrawPicture(g, normal.data(), normal.size(), 2, 2, w, h); };
    auto drawOwn = [&](const Bytes& own, bool scaled) {
      DrawPicture(g, own.data(), own.size(), 2, 2, scaled ? w : -1, scaled ? h : -1);
    };
    if (s & kStateDisabled) {
      if (!button.disabledImage.empty()) {
        drawOwn(button.disabledImage, false);
      } else {
        GraphicsPath path;
        AddRoundedRect(path, 0, 0, w + 2, h + 2, 5);
        Pen edge(Black(80), 1);
        g.DrawPath(&edge, &path);
        auto fill = VerticalGradient(0, 0, h + 2, White(60), Black(100));
        g.FillPath(fill.get(), &path);
        drawNormal();
      }
    } else if (s & (kStateHot | kStatePressed)) {
      const bool hot = (s & kStateHot) != 0;
      const Bytes& own = hot ? button.hoverImage : button.pressedImage;
      if (!own.empty()) {
        drawOwn(own, hot);
      } else {
        GraphicsPath path;
        AddRoundedRect(path, 0, 0, w + 3, h + 3, 3);
        Pen edge(Accent(250), 1);
        g.DrawPath(&edge, &path);
        auto fill = hot ? VerticalGradient(0, 0, h + 3, White(120), Accent(100))
                        : VerticalGradient(0, 0, h + 3, Black(60), White(100));
        g.FillPath(fill.get(), &path);
        drawNormal();
      }
    } else {
      drawNormal();
    }
  }
  canvas.CopyTo(dc);
}

void PaintRadioButton(const ButtonRecord& button, HDC dc, UINT s, const RECT& rect) {
  const int x = rect.left, y = rect.top, W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (W <= 0 || H <= 0) return;
  PaintCanvas canvas(button.control, rect);
  Gdiplus::Graphics& g = canvas.Graphics();
  const int m = (H - 12) / 2;
  if (s & kStateDisabled) {
    GraphicsPath path;
    AddRoundedRect(path, F(x), F(y), F(W - 1), F(H - 1), 5);
    PaintDisabled(g, x, y, W, H, path);
  } else {
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Pen ring(Black(200), 1);
    g.DrawEllipse(&ring, F(x + 2), F(y + m), 12.0f, 12.0f);
    GraphicsPath disc;
    disc.AddEllipse(F(x + 3), F(y + (H - 11) / 2 + 1), 9.0f, 9.0f);
    Pen white(White(255), 1);
    SolidBrush whiteFill(White(255));
    g.DrawPath(&white, &disc);
    g.FillPath(&whiteFill, &disc);
    Gdiplus::LinearGradientBrush shade(Gdiplus::PointF(F(x + 3), F(y + m + 1)),
                                       Gdiplus::PointF(F(x + 10), F(y + m + 11)), Black(100), Black(0));
    g.FillPath(&shade, &disc);
    if (s & kStateHot) {
      Gdiplus::LinearGradientBrush hot(Gdiplus::PointF(F(x + 3), F(y + m + 1)),
                                       Gdiplus::PointF(F(x + 11), F(y + m + 12)), Accent(100), Black(0));
      g.FillPath(&hot, &disc);
      StrokeGlow(g, disc, 2, kGlowColour, 30);
    }
    if (Checked(button)) {
      GraphicsPath dot;
      dot.AddEllipse(F(x + 5), F(y + m + 3), 6.0f, 6.0f);
      Gdiplus::PathGradientBrush fill(&dot);
      fill.SetCenterColor(White(100));
      Color surround = Opaque(0x808000);
      INT count = 1;
      fill.SetSurroundColors(&surround, &count);
      g.FillPath(&fill, &dot);
      Pen edge(Black(200), 1);
      g.DrawPath(&edge, &dot);
    }
  }
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentNear);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  DrawCaption(g, button, RectF(F(x + 18), 2, F(W), F(H)), Gdiplus::UnitPixel, format);
  canvas.CopyTo(dc);
}

void PaintCheckBox(const ButtonRecord& button, HDC dc, UINT s, const RECT& rect) {
  const int x = rect.left, y = rect.top, W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (W <= 0 || H <= 0) return;
  PaintCanvas canvas(button.control, rect);
  Gdiplus::Graphics& g = canvas.Graphics();
  const int n = (H - 13) / 2;
  if (s & kStateDisabled) {
    GraphicsPath path;
    AddRoundedRect(path, F(x), F(y), F(W - 1), F(H - 1), 5);
    PaintDisabled(g, x, y, W, H, path);
  } else {
    DrawPicture(g, kCheckFramePng, sizeof(kCheckFramePng), F(x), F(y + n));
    if (Checked(button)) DrawPicture(g, kCheckMarkPng, sizeof(kCheckMarkPng), F(x), F(y + n));
    if (s & kStateHot) {
      GraphicsPath box;
      box.AddRectangle(RectF(F(x), F(y + n), 13, 13));
      const int top = y + (H - 12) / 2;
      Gdiplus::LinearGradientBrush hot(Gdiplus::PointF(F(x + 3), F(top)),
                                       Gdiplus::PointF(F(x + 11), F(top + 11)), Accent(100), Black(0));
      g.FillPath(&hot, &box);
      StrokeGlow(g, box, 2, kGlowColour, 30);
    }
  }
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentNear);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  DrawCaption(g, button, RectF(F(x + 17), 2, F(W - 19), F(H)), Gdiplus::UnitPixel, format);
  canvas.CopyTo(dc);
}

void PaintButtonInto(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect) {
  if (button.hot) state |= kStateHot;
  switch (button.kind) {
    case kPushButton:
      PaintPushButton(button, dc, state, rect);
      return;
    case kIconButton:
      PaintIconButton(button, dc, state, rect);
      return;
    case kPictureButton:
      PaintPictureButton(button, dc, state, rect);
      return;
    case kRadioButton:
      PaintRadioButton(button, dc, state, rect);
      return;
    case kCheckBox:
      PaintCheckBox(button, dc, state, rect);
      return;
    default:
      return;
  }
}

bool OnDrawItem(int number, const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON || !SkinExists()) return false;
  HWND control = item.hwndItem;
  const INT_PTR index = prop::Get(control, prop::kIndex);
  if (index <= 0) return false;
  // The button's own window number: a button on a container reports to the container's window.
  const INT_PTR owner = prop::Get(control, prop::kWindowNumber);
  SkinnedWindow* w = Skin().Window(owner > 0 ? static_cast<int>(owner) : number);
  if (!w || !w->registries.buttons.Valid(static_cast<int>(index))) return false;
  const ButtonRecord& button = w->registries.buttons.At(static_cast<int>(index));
  if (button.control != control) return false;
  if (button.kind != kPushButton && button.kind != kIconButton && button.kind != kPictureButton) return false;
  if (!(item.itemAction & ODA_DRAWENTIRE)) {
    // The button asks at once for a press or a focus change; its paint shows it, once, when it comes.
    InvalidateRect(control, nullptr, FALSE);
    return true;
  }
  PaintButtonInto(button, item.hDC, item.itemState, item.rcItem);
  return true;
}

}  // namespace skin::controls
