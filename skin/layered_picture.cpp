/*
 * Draws a layered window and its picture controls into one bitmap and hands it to the system with
 * per-pixel alpha. What to draw is read from window properties, which hold bare image pointers;
 * for window backgrounds the owning references are in pictures_, so a property must be changed or
 * removed before its picture is let go. BindWindow comes first. Setting a picture or changing the
 * size then runs Compose, which paints the background and the children, and Present, which copies
 * the result to the screen.
 */
#include "skin/layered_picture.h"

#include "skin/painting.h"

#include <algorithm>
#include <vector>

#include "platform/gdi_helpers.h"
#include "skin/colour.h"
#include "skin/layered_geometry.h"

namespace skin {
namespace {

namespace lp = layered_prop;
using GRect = Gdiplus::RectF;

// A missing property reads as 0, which the callers use as the default: the normal button picture,
// or a child that is not drawn.
INT_PTR Prop(HWND window, const wchar_t* name) { return reinterpret_cast<INT_PTR>(GetPropW(window, name)); }
// A property that means "none" when it is -1; a missing one is read as -1 too.
INT_PTR PropOrNone(HWND window, const wchar_t* name) {
  HANDLE value = GetPropW(window, name);
  return value ? reinterpret_cast<INT_PTR>(value) : -1;
}
Gdiplus::Image* ImageProp(HWND window, const wchar_t* name) {
  return static_cast<Gdiplus::Image*>(GetPropW(window, name));
}

// The focused text box of a layered window, its window, the window's last composed face and the caret
// phase: what the caret timer needs to blink without composing again.
struct CaretState {
  HWND window = nullptr;
  HWND textBox = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> face;
  bool on = false;
};
// One state for the whole process, because the timer procedure is a plain function that receives
// no object.
CaretState& Caret() {
  static CaretState caret;
  return caret;
}
int gCaretTimers = 0;

void DrawControlPicture(Gdiplus::Graphics& g, Gdiplus::Image* picture, int backType, const GRect& box) {
  if (!picture) return;
  const RectF place =
      PlaceControlPicture(backType, {box.X, box.Y, box.Width, box.Height},
                          static_cast<float>(picture->GetWidth()), static_cast<float>(picture->GetHeight()));
  // The picture may be larger than its control: at natural size, 200 by 80 in a control of 100 by
  // 30 shows only its top-left part. The earlier clip is put back so the next control is not cut
  // by this one's.
  Gdiplus::Region keep;
  g.GetClip(&keep);
  g.SetClip(box);
  g.DrawImage(picture, GRect(place.x, place.y, place.width, place.height));
  g.SetClip(&keep);
}

// The result is null when the normal picture is missing too; DrawControlPicture then draws
// nothing.
Gdiplus::Image* ButtonPicture(HWND button) {
  Gdiplus::Image* normal = ImageProp(button, lp::kNormalImage);
  Gdiplus::Image* state = nullptr;
  switch (Prop(button, lp::kDrawState)) {
    case 1:
      state = ImageProp(button, lp::kOverImage);
      break;
    case 2:
      state = ImageProp(button, lp::kDownImage);
      break;
    case 3:
      state = ImageProp(button, lp::kDisableImage);
      break;
    default:
      break;
  }
  return state ? state : normal;  // a missing state picture falls back to the normal one
}

// Painted from back to front: fill, picture, frame, text. A colour of -1 leaves out the fill or
// the frame.
void DrawTextBox(Gdiplus::Graphics& g, HWND box, const GRect& rect) {
  const INT_PTR back = PropOrNone(box, lp::kBackColor);
  if (back != -1) {
    Gdiplus::SolidBrush fill(
        Gdiplus::Color(ToArgb(static_cast<Colour>(back), static_cast<int>(Prop(box, lp::kBackAlpha)), true)));
    g.FillRectangle(&fill, rect);
  }
  DrawControlPicture(g, ImageProp(box, lp::kBackImage), static_cast<int>(Prop(box, lp::kBackType)), rect);
  const INT_PTR frame = PropOrNone(box, lp::kOrderColor);
  if (frame != -1) {
    Gdiplus::Pen pen(Gdiplus::Color(ToArgb(static_cast<Colour>(frame),
                                           static_cast<int>(Prop(box, lp::kOrderAlpha)), true)),
                     1.0f);
    // The far edges are drawn at x + width and y + height, so one is taken off to stay inside the
    // box: at x 10 and width 100 the lines are at 10 and 109.
    g.DrawRectangle(&pen, rect.X, rect.Y, rect.Width - 1, rect.Height - 1);
  }
  const std::wstring text = platform::WindowText(box);
  if (!text.empty()) {
    Gdiplus::Font font(Gdiplus::FontFamily::GenericSansSerif(), 12, Gdiplus::FontStyleRegular,
                       Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    Gdiplus::SolidBrush brush(
        Gdiplus::Color(ToArgb(static_cast<Colour>(Prop(box, lp::kTextColor)), 255, true)));
    g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, rect, &format, &brush);
  }
}

// Pushes a composed face to the screen, with the caret line when it is showing.
void Present(HWND window, Gdiplus::Bitmap& face) {
  const SIZE size = WindowSize(window);
  if (size.cx < 1 || size.cy < 1) return;
  void* bits = nullptr;
  HBITMAP dib = platform::NewDibSection(size.cx, size.cy, &bits);
  if (!dib) return;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(memory, dib);
  {
    // The layered update wants premultiplied alpha, which this bitmap over the DIB's memory gives.
    Gdiplus::Bitmap target(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
    Gdiplus::Graphics g(&target);
    // Source copy carries the face's own alpha over instead of blending it with what the DIB
    // holds.
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.DrawImage(&face, 0, 0, static_cast<INT>(face.GetWidth()), static_cast<INT>(face.GetHeight()));
    CaretState& caret = Caret();
    if (caret.on && caret.window == window && IsWindow(caret.textBox)) {
      POINT at{};
      GetCaretPos(&at);
      MapWindowPoints(caret.textBox, window, &at, 1);
      Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 1.0f);
      g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
      g.DrawLine(&pen, static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.x),
                 static_cast<float>(at.y + 12));
    }
  }
  // The bitmap and graphics above are gone by now, so their drawing is finished; this also
  // completes GDI's batched calls before the DIB is read.
  GdiFlush();
  POINT source{0, 0};
  // The constant alpha of 255 changes nothing, which leaves transparency to each pixel's own
  // alpha.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  SIZE pushed = size;
  // The null position leaves the window where it is.
  UpdateLayeredWindow(window, screen, nullptr, &pushed, memory, &source, 0, &blend, ULW_ALPHA);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back in first.
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  DeleteObject(dib);
}

void CALLBACK CaretTick(HWND window, UINT, UINT_PTR, DWORD) {
  CaretState& caret = Caret();
  if (caret.window != window || !caret.face) return;
  caret.on = !caret.on;
  Present(window, *caret.face);
}

}  // namespace

LayeredPicture::~LayeredPicture() {
  // The properties go before the pictures they point to, so no window is left with a pointer to a
  // freed image. Windows already destroyed are passed over.
  for (auto& [window, picture] : pictures_) {
    if (IsWindow(window)) RemovePropW(window, lp::kBackImage);
  }
  pictures_.clear();
  Caret() = CaretState{};
}

int LayeredPicture::CaretTimersStarted() { return gCaretTimers; }

int LayeredPicture::BindWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  window_ = window;
  SetWindowLongPtrW(window, GWL_EXSTYLE, WS_EX_LAYERED);
  CreateCaret(window, nullptr, 1, 12);
  // The property marks a window whose timer was started, so binding it again neither starts nor
  // counts another.
  if (!GetPropW(window, lp::kTime)) {
    SetTimer(window, kCaretTimer, kCaretPeriodMs, &CaretTick);
    ++gCaretTimers;
    SetPropW(window, lp::kTime, reinterpret_cast<HANDLE>(kCaretTimer));
  }
  return 1;
}

int LayeredPicture::SetLayeredPicture(std::shared_ptr<Gdiplus::Image> picture) {
  if (!IsBound() || !picture) return 0;
  // The property moves to the new picture before the map drops its reference to the old one; the
  // other way round it could briefly point at a freed image.
  SetPropW(window_, lp::kBackImage, picture.get());
  pictures_[window_] = std::move(picture);  // the one it replaces goes now that nothing points at it
  ComposeAndPresent(window_);
  return 1;
}

// When the bytes cannot be decoded the result is 0 and the window keeps the picture it had.
int LayeredPicture::SetLayeredPictureBytes(const gdiplus::Bytes& bytes) {
  std::shared_ptr<Gdiplus::Bitmap> decoded = gdiplus::DecodePicture(bytes);
  if (!decoded) return 0;
  return SetLayeredPicture(std::move(decoded));
}

// Pictures are kept per window, so binding another window does not release the earlier one's; this
// call or the destructor does. The window may already be destroyed.
void LayeredPicture::ForgetWindow(HWND window) {
  if (IsWindow(window)) RemovePropW(window, lp::kBackImage);
  pictures_.erase(window);
  if (Caret().window == window) Caret() = CaretState{};
  if (window_ == window) window_ = nullptr;
}

void LayeredPicture::MoveLayeredWindow(std::optional<int> x, std::optional<int> y, std::optional<int> width,
                                       std::optional<int> height, bool noActivate) {
  if (!IsBound()) return;
  RECT rc{};
  GetWindowRect(window_, &rc);
  const LayeredMove plan =
      PlanLayeredMove({rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top}, x, y, width, height);
  if (!plan.move && !plan.resize) return;
  UINT flags = SWP_NOZORDER;
  if (!plan.move) flags |= SWP_NOMOVE;
  if (!plan.resize) flags |= SWP_NOSIZE;
  if (noActivate) flags |= SWP_NOACTIVATE;
  // The flags make the system ignore the half that was not asked for: with only a width given,
  // SWP_NOMOVE is set and the position in the plan is not used.
  SetWindowPos(window_, nullptr, plan.box.x, plan.box.y, plan.box.width, plan.box.height, flags);
  // The system keeps a layered window's picture through a plain move, so only a new size needs
  // composing.
  if (plan.resize) ComposeAndPresent(window_);
}

LRESULT LayeredPicture::Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return window_ ? SendMessageW(window_, msg, wParam, lParam) : 0;
}

std::unique_ptr<Gdiplus::Bitmap> LayeredPicture::Compose(HWND window) {
  const SIZE size = WindowSize(window);
  if (size.cx < 1 || size.cy < 1) return nullptr;
  auto face = std::make_unique<Gdiplus::Bitmap>(size.cx, size.cy, PixelFormat32bppARGB);
  if (face->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Graphics g(face.get());
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // Samples at pixel centres, so a scaled picture is not shifted by half a pixel.
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  if (Gdiplus::Image* back = ImageProp(window, lp::kBackImage)) {
    g.DrawImage(back, GRect(0, 0, static_cast<float>(size.cx), static_cast<float>(size.cy)));
  }
  // Children in Z order from the bottom, so the topmost is drawn last.
  std::vector<HWND> children;
  // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, hence the reversed walk
  // further down.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  RECT frame{};
  GetWindowRect(window, &frame);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    HWND child = *it;
    const INT_PTR type = Prop(child, lp::kType);
    // Only types 2 (picture), 3 (button) and 4 (text box) are drawn; a child without the property
    // reads as 0 and is skipped.
    if (type < 2 || type > 4) continue;
    RECT rc{};
    GetWindowRect(child, &rc);
    // Both rectangles are in screen coordinates, so subtracting the window's corner gives the
    // place in the face: a child at 320 in a window at 300 is drawn at 20.
    const GRect box(static_cast<float>(rc.left - frame.left), static_cast<float>(rc.top - frame.top),
                    static_cast<float>(rc.right - rc.left), static_cast<float>(rc.bottom - rc.top));
    const int backType = static_cast<int>(Prop(child, lp::kBackType));
    if (type == 2) DrawControlPicture(g, ImageProp(child, lp::kBackImage), backType, box);
    if (type == 3) DrawControlPicture(g, ButtonPicture(child), backType, box);
    if (type == 4) DrawTextBox(g, child, box);
  }
  return face;
}

void LayeredPicture::ComposeAndPresent(HWND window) {
  if (!IsWindow(window)) return;
  std::unique_ptr<Gdiplus::Bitmap> face = Compose(window);
  // A window without any area has no face, and the screen is left as it was.
  if (!face) return;
  Present(window, *face);
  CaretState& caret = Caret();
  if (caret.window == window) caret.face = std::move(face);  // kept for the caret's blink
}

}  // namespace skin
