// The painters of skinned buttons, edit boxes, list controls and combo boxes under Wine: which controls the
// attach routines take, the looks drawn on off-screen canvases and on the controls' window DCs, the messages
// the procedures answer (draw items, double clicks), and GDI leaks over many hover and paint cycles.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "skin/controls/attach.h"
#include "skin/controls/button_layers.h"
#include "skin/controls/button_painters.h"
#include "skin/controls/canvas.h"
#include "skin/controls/paint_dc.h"
#include "skin/controls/properties.h"
#include "skin/controls/text_box_painters.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;

constexpr Colour kBackground = 0x0080FF;  // the skin's back colour in these tests (orange)
// Colours are 0x00BBGGRR, so this is a strong blue (red 0, green 0x88, blue 0xFF). It lies 518
// from the background and 391 from black by Distance, so the caption tests cannot mistake one for
// another.
constexpr Colour kCaption = 0xFF8800;

// Tests create a window, add its child controls and then call Attach, so that the attach routines
// find the controls in place. The object behind Skin() outlives a single test, which is why SetUp
// sets the options and skin again.
class SkinControlsTest : public testing::SkinnedWindowTest {
 protected:
  void SetUp() override {
    SkinnedWindowTest::SetUp();
    Skin().SetControlOptions(true);  // skinned, not transparent
    Skin().SetSkin({.background = kBackground});
  }
  // A shown window with the skin attached and its background rendered.
  HWND Window(int width, int height) {
    // The window comes back bare: Attach is a separate step, which leaves room to create child
    // controls in between.
    HWND hwnd = Keep(NewTopLevel(width, height, 0, /*show=*/true));
    return hwnd;
  }
  // Attaching comes before rendering, because the window's number is asked for once it is
  // attached. Tests call this again after changing the skin, so that the background the painters
  // copy is rendered in the new colour.
  void Attach(HWND hwnd) {
    Skin().AttachWindow(hwnd);
    Skin().RenderWindow(Skin().NumberOf(hwnd), nullptr, false);
  }
  // Valid only for a button the attach routines took: Find gives 0 for others. The result is a
  // reference to the live record, so later changes of caption or focus show through it.
  controls::ButtonRecord& Button(HWND window, HWND button) {
    controls::Registry<controls::ButtonRecord>& r = Skin().Find(window)->registries.buttons;
    return r.At(r.Find(button));
  }
};

// An off-screen 32-bit picture to paint into, read back pixel by pixel.
class Target {
 public:
  Target(int width, int height) : width_(width) {
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down, and 32 bits per pixel leave no
    // padding at a row's end. At relies on both when it computes y * width_ + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
  }
  // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
  // earlier bitmap goes back in first.
  ~Target() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  Colour At(int x, int y) const {
    // GDI may batch its drawing calls. The bits are read straight from memory, so pending drawing
    // has to be finished first.
    GdiFlush();
    const std::uint32_t p = bits_[y * width_ + x];
    // A picture pixel is 0xRRGGBB and a Colour 0xBBGGRR, so red and blue change places and the top
    // byte is dropped: 0xFF8000 in memory is returned as 0x0080FF.
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }

 private:
  int width_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  // Points into memory that belongs to bitmap_, so it must not be freed separately or used once
  // the bitmap is deleted.
  std::uint32_t* bits_ = nullptr;
};

// The sum of the three channel differences, from 0 for equal colours to 765 between black and
// white. The casts to int let a difference go negative before abs instead of wrapping around.
int Distance(Colour a, Colour b) {
  return std::abs(static_cast<int>(RedOf(a)) - static_cast<int>(RedOf(b))) +
         std::abs(static_cast<int>(GreenOf(a)) - static_cast<int>(GreenOf(b))) +
         std::abs(static_cast<int>(BlueOf(a)) - static_cast<int>(BlueOf(b)));
}

// Paints on a new canvas for each call and returns the pixels row by row, so a caller finds (x, y)
// at y * width + x. The state is passed in directly, so no mouse or focus is needed. Any kind
// other than an icon button goes to the push button painter.
std::vector<Colour> Paint(const controls::ButtonRecord& button, UINT state, int width, int height) {
  Target target(width, height);
  const RECT rect{0, 0, width, height};
  if (button.kind == controls::kIconButton) {
    controls::PaintIconButton(button, target.Dc(), state, rect);
  } else {
    controls::PaintPushButton(button, target.Dc(), state, rect);
  }
  std::vector<Colour> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(target.At(x, y));
  return pixels;
}

TEST_F(SkinControlsTest, AttachRoutinesTakeTruePushButtonsChecksAndAutoRadiosOnly) {
  struct Case {
    DWORD style;
    bool attached;
    int kind;
    LONG_PTR lowBitsAfter;
  };
  // The last column is the style's type bits after attaching. Push buttons are switched to
  // BS_OWNERDRAW, so that their parent is asked to draw them; check boxes and radio buttons keep
  // their type and with it the system's click handling. In rows that are not attached the kind is
  // a filler and is not checked.
  const Case cases[] = {
      {BS_PUSHBUTTON, true, controls::kPushButton, BS_OWNERDRAW},
      {BS_DEFPUSHBUTTON, true, controls::kPushButton, BS_OWNERDRAW},
      {BS_GROUPBOX, false, 0, BS_GROUPBOX},
      {BS_AUTORADIOBUTTON, true, controls::kRadioButton, BS_AUTORADIOBUTTON},
      {BS_RADIOBUTTON, false, 0, BS_RADIOBUTTON},
      {BS_CHECKBOX, true, controls::kCheckBox, BS_CHECKBOX},
      {BS_AUTOCHECKBOX, true, controls::kCheckBox, BS_AUTOCHECKBOX},
      {BS_AUTO3STATE, false, 0, BS_AUTO3STATE},
      {BS_OWNERDRAW, false, 0, BS_OWNERDRAW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style);
    // Each style gets its own window, so a registry never holds a button from an earlier row.
    HWND hwnd = Window(200, 120);
    HWND button = NewChild(hwnd, L"Button", c.style, 10, 40, 80, 24, L"按钮");
    Attach(hwnd);
    auto& registry = Skin().Find(hwnd)->registries.buttons;
    ASSERT_EQ(registry.Find(button) != 0, c.attached);
    EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK, c.lowBitsAfter);
    if (!c.attached) continue;
    const controls::ButtonRecord& record = registry.At(registry.Find(button));
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.caption, L"按钮");
    if (c.kind == controls::kPushButton) {
      EXPECT_FALSE(record.font.name.empty());
      EXPECT_GT(record.font.size, 0);
    }
  }
}

TEST_F(SkinControlsTest, PushButtonIsRoundedOverTheBackgroundWithItsCaptionColour) {
  HWND hwnd = Window(200, 120);
  HWND button = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 96, 32, L"测试按钮");
  Attach(hwnd);
  Skin().SetControlTextColor(button, kCaption);
  const std::vector<Colour> cold = Paint(Button(hwnd, button), 0, 96, 32);
  auto at = [](const std::vector<Colour>& p, int x, int y) { return p[static_cast<size_t>(y * 96 + x)]; };
  // The corners lie outside the rounded shape: the background shows there; the face is lighter.
  for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {0, 31}, {95, 31}})
    EXPECT_LE(Distance(at(cold, x, y), kBackground), 12);
  // (48, 4) is in the middle near the top edge: inside the rounded shape, where the face must
  // differ from the background.
  EXPECT_GT(Distance(at(cold, 48, 4), kBackground), 30);
  int captionPixels = 0;
  // Glyph edges can be blended with the face, so pixels within 90 of the colour count, not only
  // exact matches.
  for (Colour c : cold) captionPixels += Distance(c, kCaption) < 90;
  EXPECT_GT(captionPixels, 10) << "the caption in 0xFF8800";
  // Without a text colour the caption is black.
  prop::Remove(button, prop::kTextColour);
  int dark = 0;
  // The same record is painted again, so the painter has to notice that the colour property has
  // gone.
  for (Colour c : Paint(Button(hwnd, button), 0, 96, 32)) dark += Distance(c, 0) < 120;
  EXPECT_GT(dark, 10);
}

TEST_F(SkinControlsTest, FocusGlowIgnoresTheAccentWhileHoverFollowsIt) {
  HWND hwnd = Window(200, 120);
  HWND button = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 96, 32, L"");
  Attach(hwnd);
  const controls::ButtonRecord& record = Button(hwnd, button);
  // The accent is written straight into the state, without SetSkin or a new attach. A painter that
  // reused a hot face drawn with the former accent would make the green and blue pictures equal
  // and fail the test.
  auto paintWith = [&](Colour accent, UINT state) {
    Skin().State().accentColor = accent;
    return Paint(record, state, 96, 32);
  };
  const auto cold = paintWith(0x00FF00, 0);
  // Whole pictures are compared, so not one pixel of the focus look may depend on the accent. Each
  // call sets its own accent before painting, so the order in which the two arguments are
  // evaluated does not matter.
  EXPECT_EQ(paintWith(0x00FF00, controls::kStateFocused), paintWith(0xFF0000, controls::kStateFocused));
  EXPECT_NE(paintWith(0x00FF00, controls::kStateFocused), cold);
  const auto hotGreen = paintWith(0x00FF00, controls::kStateHot);
  const auto hotBlue = paintWith(0xFF0000, controls::kStateHot);
  EXPECT_NE(hotGreen, hotBlue);
  // The hot outline is the accent itself.
  EXPECT_GT(GreenOf(hotGreen[static_cast<size_t>(48)]), 200u);
  // Index 48 is row 0, column 48: the middle of the top outline, away from the rounded corners.
  // 0xFF0000 is blue in this byte order.
  EXPECT_GT(BlueOf(hotBlue[static_cast<size_t>(48)]), 200u);
  // Pressed adds its inner shade; disabled is grey.
  EXPECT_NE(paintWith(0x00FF00, controls::kStatePressed), cold);
  const auto disabled = paintWith(0x00FF00, controls::kStateDisabled);
  // 16 * 96 + 48 is the centre of the button. The tolerance of 45 is for the three channels
  // together, or 15 each when spread evenly.
  EXPECT_LE(Distance(disabled[static_cast<size_t>(16 * 96 + 48)], 0xC0C0C0), 45);
}

// A push button's face and caption are drawn once and kept; each paint lays them over the background it
// copies. What is kept must follow the caption, the text colour, the accent of a new skin, the background
// and the size, and a kept paint must look as a first one does.
TEST_F(SkinControlsTest, KeptButtonLooksFollowCaptionColourSkinAndSize) {
  HWND hwnd = Window(240, 120);
  HWND button = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 96, 32, L"常用音效");
  Attach(hwnd);
  Skin().SetControlTextColor(button, kCaption);
  // This reference is used to the end of the test, across renaming and attaching again, so the
  // record has to stay in place in the registry.
  controls::ButtonRecord& record = Button(hwnd, button);
  // Drops the kept layers before painting, which gives the reference picture. Each step below
  // first paints without dropping them, so a stale layer would show, and then compares with this
  // one: differing from the former look proves the change was noticed, matching the fresh look
  // proves it was drawn correctly.
  auto fresh = [&](UINT state, int width, int height) {
    controls::ForgetButtonLayers(nullptr);
    return Paint(record, state, width, height);
  };
  const auto first = fresh(0, 96, 32);
  EXPECT_EQ(Paint(record, 0, 96, 32), first) << "a kept paint looks as the first";

  SendMessageW(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"主持音效二"));
  const auto renamed = Paint(record, 0, 96, 32);
  EXPECT_NE(renamed, first) << "the kept caption follows the text";
  EXPECT_EQ(renamed, fresh(0, 96, 32));

  Skin().SetControlTextColor(button, 0x00C000);
  const auto recoloured = Paint(record, 0, 96, 32);
  EXPECT_NE(recoloured, renamed) << "the kept caption follows the text colour";
  EXPECT_EQ(recoloured, fresh(0, 96, 32));

  const auto hotBefore = Paint(record, controls::kStateHot, 96, 32);
  // The background stays the same here, so only the accent can account for a different hot face.
  Skin().SetSkin({.background = kBackground, .accent = 0xFF0000});
  Attach(hwnd);
  const auto hotAfter = Paint(record, controls::kStateHot, 96, 32);
  EXPECT_NE(hotAfter, hotBefore) << "the kept hot face follows the accent of a new skin";
  EXPECT_EQ(hotAfter, fresh(controls::kStateHot, 96, 32));

  Skin().SetSkin({.background = 0x30A030, .accent = 0xFF0000});
  Attach(hwnd);
  const auto green = Paint(record, 0, 96, 32);
  EXPECT_LE(Distance(green[0], 0x30A030), 12) << "the corner shows the new background";
  EXPECT_EQ(green, fresh(0, 96, 32));

  // The control is still 96 wide; the painter is to go by the rectangle it is given. Column 100,
  // checked below, lies beyond the old width, so a kept 96-pixel face would leave the background
  // showing there.
  const auto wider = Paint(record, 0, 120, 32);
  EXPECT_EQ(wider, fresh(0, 120, 32)) << "a new size gets its own face and caption";
  EXPECT_GT(Distance(wider[static_cast<size_t>(16 * 120 + 100)], 0x30A030), 30)
      << "the face reaches the right";
  // No canvas may stay alive between paints, whatever the painters keep.
  EXPECT_EQ(controls::LiveCanvasCount(), 0u);
}

TEST_F(SkinControlsTest, IconButtonCentresItsPictureWhenItHasNoCaption) {
  HWND hwnd = Window(200, 120);
  HWND button = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 80, 40, L"");
  Attach(hwnd);
  // The button is attached as a push button first and then turned into an icon button, so its
  // record changes kind while the window is skinned.
  ASSERT_TRUE(Skin().SkinImageButton(button, testing::SolidPicture(8, 8, 0x00FF00), 1));
  const controls::ButtonRecord& record = Button(hwnd, button);
  EXPECT_EQ(record.kind, controls::kIconButton);
  EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  const auto pixels = Paint(record, 0, 80, 40);
  // Side floor(0.8 * 40) = 32, centred: (24, 4) .. (56, 36).
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 80 + x)]; };
  // (26, 6) is two pixels inside the square's top left corner, (20, 20) four to its left and (40,
  // 1) three above it. The 8-pixel picture must therefore be enlarged: at its own size it would
  // cover only (36, 16) to (44, 24).
  EXPECT_LE(Distance(at(40, 20), 0x00FF00), 12);
  EXPECT_LE(Distance(at(26, 6), 0x00FF00), 12);
  EXPECT_LE(Distance(at(20, 20), kBackground), 12);
  EXPECT_LE(Distance(at(40, 1), kBackground), 12);
}

TEST_F(SkinControlsTest, DrawItemPaintsOnlySkinnedButtons) {
  HWND hwnd = Window(200, 120);
  HWND button = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 96, 32, L"b");
  // Already owner-drawn before attaching, so the attach routines leave it alone and it stays its
  // owner's to draw.
  HWND loose = NewChild(hwnd, L"Button", BS_OWNERDRAW, 110, 40, 60, 32, L"c");
  Attach(hwnd);
  Target target(96, 32);
  DRAWITEMSTRUCT item{ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, 0, button, target.Dc(), {0, 0, 96, 32}, 0};
  EXPECT_TRUE(controls::OnDrawItem(1, item));
  EXPECT_LE(Distance(target.At(0, 0), kBackground), 12);
  EXPECT_GT(Distance(target.At(48, 4), kBackground), 30);
  // The item still names the skinned button, so the refusal can come only from the control type.
  item.CtlType = ODT_LISTBOX;
  EXPECT_FALSE(controls::OnDrawItem(1, item));
  item.CtlType = ODT_BUTTON;
  item.hwndItem = loose;  // no registry index
  EXPECT_FALSE(controls::OnDrawItem(1, item));
  // Through the frame: the parent's draw-item message is answered.
  item.hwndItem = button;
  EXPECT_EQ(SendMessageW(hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
}

// A subclass procedure for the parent window that counts click notifications. `data` is the
// address of the test's counter; every message is passed on, so the parent behaves as usual.
LRESULT CALLBACK CountClicks(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++*reinterpret_cast<int*>(data);
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

TEST_F(SkinControlsTest, DoubleClickGivesNoSecondClick) {
  HWND hwnd = Window(200, 120);
  HWND button = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 96, 32, L"b");
  int clicks = 0;
  SetWindowSubclass(hwnd, &CountClicks, 1, reinterpret_cast<DWORD_PTR>(&clicks));
  Attach(hwnd);
  const LPARAM inside = MAKELPARAM(20, 10);
  // A double click arrives as down, up, double-click in place of the second down, and up. The
  // point stays inside the button, since a release outside would not click. Only the first release
  // may count.
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  SendMessageW(button, WM_LBUTTONUP, 0, inside);
  SendMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
  SendMessageW(button, WM_LBUTTONUP, 0, inside);
  EXPECT_EQ(clicks, 1);
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  SendMessageW(button, WM_LBUTTONUP, 0, inside);
  EXPECT_EQ(clicks, 2) << "single clicks still click";
  // Removed while `clicks` still exists, since the procedure holds its address.
  RemoveWindowSubclass(hwnd, &CountClicks, 1);
}

TEST_F(SkinControlsTest, CheckBoxesAndRadiosKeepTheirBehaviourAndFocusIsTracked) {
  HWND hwnd = Window(200, 120);
  HWND check = NewChild(hwnd, L"Button", BS_AUTOCHECKBOX, 10, 40, 90, 20, L"勾选");
  HWND radio = NewChild(hwnd, L"Button", BS_AUTORADIOBUTTON, 10, 70, 90, 20, L"单选");
  Attach(hwnd);
  const LPARAM inside = MAKELPARAM(5, 5);
  // An automatic check box toggles itself on a click, so the checked state shows that the skin's
  // procedure lets the mouse messages through to the system's.
  SendMessageW(check, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  SendMessageW(check, WM_LBUTTONUP, 0, inside);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
  SetFocus(check);
  EXPECT_TRUE(Button(hwnd, check).focused);
  SetFocus(radio);
  EXPECT_FALSE(Button(hwnd, check).focused);
  SendMessageW(check, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"新的"));
  EXPECT_EQ(Button(hwnd, check).caption, L"新的");
  // The check mark is drawn where the box is.
  UpdateWindow(hwnd);
  RedrawWindow(check, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(check);
  // The 13-pixel box is centred in the control's height of 20: (20 - 13) / 2 = 3 rows above it.
  // The pixel read is thus (6, 11), in the lower part of the box.
  const int n = (20 - 13) / 2;
  const COLORREF mark = GetPixel(dc, 6, n + 8);
  ReleaseDC(check, dc);
  // GetPixel gives CLR_INVALID where the window's pixels cannot be read; the colour check is then
  // left out.
  if (mark != CLR_INVALID) {
    EXPECT_LT(Distance(mark, 0), 200) << "a dark check mark";
  }
}

// Reads a pixel of a control's window DC (the window surface Wine keeps on the client side).
COLORREF WindowPixel(HWND control, int x, int y) {
  // A window DC starts at the control's outer corner, not at its client area, so borders and
  // scroll bars can be read too.
  HDC dc = GetWindowDC(control);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(control, dc);
  return c;
}

TEST_F(SkinControlsTest, EditFrameLeavesTheScrollBarToTheSystem) {
  HWND hwnd = Window(240, 160);
  // A sunken edge, as the form layer gives its edit boxes.
  HWND edit =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 10,
                      40, 120, 80, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  Attach(hwnd);
  RECT window{};
  GetWindowRect(edit, &window);
  const int W = window.right - window.left, H = window.bottom - window.top;
  const RECT framed = controls::FramedArea(edit);
  RECT client{};
  GetClientRect(edit, &client);
  // The framed area leaves out the control's edges but includes the scroll bar. The edges are
  // equal on both sides: with two-pixel edges, 120 wide gives 116 framed, starting at (120 - 116)
  // / 2 = 2.
  EXPECT_EQ(framed.right - framed.left, client.right + GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(framed.left, (W - (framed.right - framed.left)) / 2);
  // Mark the scroll bar's place, paint the frame: the mark stays, the ring is the engine's.
  HDC dc = GetWindowDC(edit);
  // A small patch within the scroll bar's strip, halfway down. If the frame painter touched the
  // strip, the red would be gone when it is read back.
  RECT bar{framed.right - 4, H / 2 - 2, framed.right - 1, H / 2 + 2};
  HBRUSH red = CreateSolidBrush(0x0000FF);
  FillRect(dc, &bar, red);
  DeleteObject(red);
  ReleaseDC(edit, dc);
  const controls::Registry<controls::EditRecord>& edits = Skin().Find(hwnd)->registries.edits;
  auto paint = [&](controls::FieldLook look) {
    controls::WindowDc dc(edit);
    controls::PaintEditFrame(edits.At(edits.Find(edit)), look, dc.Get());
  };
  // The plain look, with no hover. Its border is expected at 255 * (255 - 80) / 255 = 175, or
  // 0xAF, in each channel.
  paint({});
  if (WindowPixel(edit, framed.right - 2, H / 2) == CLR_INVALID)
    GTEST_SKIP() << "window pixels cannot be read";
  EXPECT_EQ(WindowPixel(edit, framed.right - 2, H / 2), static_cast<COLORREF>(0x0000FF));
  // Not transparent: the border black at alpha 80 over opaque white.
  EXPECT_LE(Distance(WindowPixel(edit, 0, H / 2), 0xAFAFAF), 12);
  // Green is easy to tell from the grey border: on hover, column 1 must be high in green and low
  // in red.
  Skin().State().accentColor = 0x00FF00;
  paint({.hovered = true});
  EXPECT_GT(GreenOf(WindowPixel(edit, 1, H / 2)), 200u);
  EXPECT_LT(RedOf(WindowPixel(edit, 1, H / 2)), 120u);
}

TEST_F(SkinControlsTest, ComboArrowBoxIsSeventeenForDropDownListsAndEighteenOtherwise) {
  HWND hwnd = Window(260, 160);
  HWND list = NewChild(hwnd, L"ComboBox", CBS_DROPDOWNLIST, 10, 40, 160, 200);
  HWND drop = NewChild(hwnd, L"ComboBox", CBS_DROPDOWN, 10, 80, 160, 200);
  for (HWND combo : {list, drop}) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"默认设备"));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
  }
  Attach(hwnd);
  EXPECT_EQ(Skin().Find(hwnd)->registries.comboBoxes.Count(), 2);
  wchar_t text[32] = {};
  GetWindowTextW(list, text, 32);
  EXPECT_STREQ(text, L"默认设备");
  // The arrow box is filled with the accent (bluish over white); its inner fill spans the box less its edges.
  auto boxWidth = [&](HWND combo) {
    const controls::Registry<controls::ComboRecord>& combos = Skin().Find(hwnd)->registries.comboBoxes;
    controls::WindowDc dc(combo);
    controls::PaintCombo(combos.At(combos.Find(combo)), {}, dc.Get());
    RECT rc{};
    GetWindowRect(combo, &rc);
    int columns = 0;
    for (int x = 0; x < rc.right - rc.left; ++x) {
      const COLORREF c = WindowPixel(combo, x, 4);
      // White, grey and black have equal red and blue and give 0, so only columns tinted by the
      // accent count. Row 4 is used for the whole width.
      columns += c != CLR_INVALID && static_cast<int>(BlueOf(c)) - static_cast<int>(RedOf(c)) > 25;
    }
    return columns;
  };
  const int dropDownList = boxWidth(list), dropDown = boxWidth(drop);
  // Skips only when nothing was counted and the pixels are unreadable; a readable combo box
  // without an arrow box still fails below.
  if (dropDownList == 0 && WindowPixel(list, 2, 2) == CLR_INVALID)
    GTEST_SKIP() << "window pixels cannot be read";
  EXPECT_GE(dropDownList, 14);
  EXPECT_LE(dropDownList, 16);
  // The range above allows for how the edges blend, but the difference between the two kinds must
  // be exactly one column.
  EXPECT_EQ(dropDown, dropDownList + 1);
  // The drop-down list shows its text itself, at the left.
  RECT rc{};
  GetWindowRect(list, &rc);
  int dark = 0;
  // Columns 2 to 59 are far to the left of the arrow box, which starts beyond column 140 of 160,
  // so the arrow cannot be counted as text.
  for (int x = 2; x < 60; ++x)
    for (int y = 2; y < rc.bottom - rc.top - 2; ++y) dark += Distance(WindowPixel(list, x, y), 0) < 200;
  EXPECT_GT(dark, 10);
}

// `cycles` hover, leave and paint rounds over one control of each family.
void PaintCycles(HWND window, const std::vector<HWND>& controls, int cycles) {
  for (int i = 0; i < cycles; ++i) {
    for (HWND control : controls) {
      // The messages are sent directly, so the hover look comes and goes without a real mouse
      // pointer.
      SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
      SendMessageW(control, WM_MOUSELEAVE, 0, 0);
      // A whole repaint (frame, background, content) every tenth round: the hover paints are the many.
      if (i % 10 == 0)
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    }
  }
  // Handles messages still waiting in the queue, so that their work is finished before the caller
  // counts objects.
  testing::Pump();
  (void)window;
}

TEST_F(SkinControlsTest, PaintersLeaveNoGdiObjectBehind) {
  ASSERT_GE(testing::LiveGdiObjects(), 0) << "no honest count of this process's GDI objects here";
  Skin().SetControlOptions(true, 60);  // transparent controls: the veiled paths run too
  HWND hwnd = Window(400, 300);
  std::vector<HWND> controls = {
      NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 96, 32, L"按钮"),
      NewChild(hwnd, L"Button", BS_AUTOCHECKBOX, 10, 80, 96, 20, L"勾选"),
      NewChild(hwnd, L"Button", BS_AUTORADIOBUTTON, 10, 110, 96, 20, L"单选"),
      NewChild(hwnd, L"Edit", WS_BORDER | WS_VSCROLL | ES_MULTILINE, 120, 40, 120, 60),
      NewChild(hwnd, L"ListBox", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 120, 110, 120, 80),
      NewChild(hwnd, L"ComboBox", CBS_DROPDOWNLIST, 260, 40, 120, 200),
  };
  // Far more lines than fit in 80 pixels, so the list has something to scroll.
  for (int i = 0; i < 30; ++i) SendMessageW(controls[4], LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"一行"));
  SendMessageW(controls[5], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"默认设备"));
  Attach(hwnd);
  Skin().SetControlTextColor(controls[0], kCaption);
  // A warm-up: what is made once and then kept, such as the button layers, exists before the first
  // count and is not taken for a leak.
  PaintCycles(hwnd, controls, 20);
  const int before = testing::LiveGdiObjects();
  PaintCycles(hwnd, controls, 1000);
  // An object lost on each hover would add at least 1,000, and one lost on each whole repaint 100,
  // so an allowance of 2 hides neither.
  EXPECT_LE(testing::LiveGdiObjects() - before, 2) << "after 1,000 hover and paint cycles per family";
  EXPECT_EQ(controls::LiveCanvasCount(), 0u);
}

}  // namespace
}  // namespace skin
