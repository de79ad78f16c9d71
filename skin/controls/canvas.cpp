#include "skin/controls/canvas.h"

#include <cmath>
#include <cstddef>
#include <cwchar>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "skin/controls/attach.h"
#include "skin/controls/properties.h"
#include "skin/frame_geometry.h"
#include "skin/kept_for.h"
#include "skin/pixels.h"
#include "skin/skin_object.h"
#include "platform/gdi_helpers.h"
#include "platform/system_calls.h"

namespace skin::controls {
namespace {

// CanvasRegistry: every canvas with its bitmap, its pixels and what its DC held before. A released canvas
// is kept idle for the next paint of the same size (the sixty sound buttons share one), which spares making
// a DIB section and a DC at every paint; the idle ones go when a window's skin is released.
struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  void* bits;
  int width, height;
  bool inUse;
};

// Idle canvases kept beyond this are freed at once.
constexpr size_t kIdleCanvasesKept = 8;

std::vector<Canvas>& Canvases() {
  static std::vector<Canvas> canvases;
  return canvases;
}

void FreeCanvas(const Canvas& canvas) {
  DeleteObject(SelectObject(canvas.dc, canvas.previous));
  DeleteDC(canvas.dc);
}

// The skin's generation the idle canvases were kept for.
unsigned gIdleGeneration = 0;

// An idle canvas of the size, cleared to transparent black, or a new one; nullptr when none can be made.
Canvas* TakeCanvas(int width, int height) {
  // Kept canvases follow the rule of every kept picture: the skin's generation and the size. A skin change
  // lets the idle ones go (their size is their key already).
  const unsigned generation = SkinExists() ? Skin().Generation() : 0;
  if (generation != gIdleGeneration) {
    FreeIdleCanvases();
    gIdleGeneration = generation;
  }
  for (Canvas& canvas : Canvases()) {
    if (!canvas.inUse && canvas.width == width && canvas.height == height) {
      GdiFlush();
      std::memset(canvas.bits, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
      canvas.inUse = true;
      SaveDC(canvas.dc);
      return &canvas;
    }
  }
  // A new DIB section is all zeros: transparent black.
  void* bits = nullptr;
  HBITMAP bitmap = platform::NewDibSection(width, height, &bits);
  if (!bitmap) return nullptr;
  if (!bits) {
    DeleteObject(bitmap);
    return nullptr;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) {
    DeleteObject(bitmap);
    return nullptr;
  }
  HGDIOBJ previous = SelectObject(dc, bitmap);
  // What a paint sets on the DC (objects, clip, modes) is undone when the canvas is given back.
  SaveDC(dc);
  Canvases().push_back({dc, bitmap, previous, bits, width, height, true});
  return &Canvases().back();
}

// The control's top-left corner in the client coordinates of `window`.
POINT OffsetIn(HWND control, HWND window) {
  POINT origin{0, 0};
  MapWindowPoints(control, window, &origin, 1);
  return origin;
}

void CopyFrom(HDC target, int width, int height, HDC source, int x, int y) {
  if (source) BitBlt(target, 0, 0, width, height, source, x, y, SRCCOPY);
}

// What ReadControlFont found for each font description (a handful: the fonts of the program's windows).
struct DescribedFont {
  LOGFONTW description;
  FontSpec font;
};

std::vector<DescribedFont>& DescribedFonts() {
  static std::vector<DescribedFont> fonts;
  return fonts;
}

// Two descriptions name the same font: every field alike, and the face names up to their end (what follows
// a name's terminating zero is whatever its creator left there).
bool SameDescription(const LOGFONTW& a, const LOGFONTW& b) {
  return std::memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) == 0 &&
         std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

const FontSpec* KeptFontSpec(const LOGFONTW& description) {
  for (const DescribedFont& kept : DescribedFonts()) {
    if (SameDescription(kept.description, description)) return &kept.font;
  }
  return nullptr;
}

void KeepFontSpec(const LOGFONTW& description, const FontSpec& font) {
  // Beyond this many descriptions (fonts made at run time) new ones are read each time as before.
  constexpr size_t kDescriptionsKept = 32;
  if (font.name.empty() || DescribedFonts().size() >= kDescriptionsKept) return;
  DescribedFonts().push_back({description, font});
}

// Lays a colour at an alpha evenly over premultiplied pixels (source over).
void TintPixels(std::uint32_t* pixels, size_t count, Argb colour) {
  const std::uint32_t top = Premultiply(colour);
  for (size_t i = 0; i < count; ++i) pixels[i] = Over(top, pixels[i]);
}

void Tint(HDC dc, void* bits, int width, int height, const ContainerRecord& container, bool roundedBand) {
  if (container.backColour == 0) return;
  const Argb colour = ToArgb(container.backColour, container.alpha, true);
  GdiFlush();
  if (bits && !roundedBand) {
    // An even tint is plain arithmetic on the canvas's pixels.
    TintPixels(static_cast<std::uint32_t*>(bits), static_cast<size_t>(width) * static_cast<size_t>(height),
               colour);
    return;
  }
  // Straight into the canvas's pixels where they can be had; that is much cheaper than through the DC.
  std::unique_ptr<Gdiplus::Bitmap> surface;
  if (bits) {
    surface = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                                static_cast<BYTE*>(bits));
  }
  auto drawing =
      surface ? std::make_unique<Gdiplus::Graphics>(surface.get()) : std::make_unique<Gdiplus::Graphics>(dc);
  Gdiplus::Graphics& graphics = *drawing;
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  if (roundedBand) {
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    AddRoundedRect(path, 0, 5, static_cast<float>(width), static_cast<float>(height - 6), 5);
    graphics.FillPath(&brush, &path);
  } else {
    graphics.FillRectangle(&brush, 0, 0, width, height);
  }
}

// The background brush (and its bitmap) handed out last for each control, with the top-level window it
// belongs to. The window properties "Kj_dxjb" and "Kj_wtjb" show the same handles; this list is what frees
// them, also when the control is gone before its window's skin is released.
// A brush shows the control's backdrop under the veil: the picture of the window it lies in (kept for the
// skin's generation and the window's size, counted by its background edition), the control's place in it
// and its size, the veil, and the tint laid over. A brush made for the same of all of these is the same
// brush, and is handed out again; any change makes a new one.
struct BrushKey {
  KeptFor picture;
  unsigned edition = 0;
  POINT origin{};
  SIZE size{};
  int veil = 0;
  std::uint64_t tint = 0;  // colour, alpha and kind of the container whose tint is laid over
  bool operator==(const BrushKey& other) const {
    return picture == other.picture && edition == other.edition && origin.x == other.origin.x &&
           origin.y == other.origin.y && size.cx == other.size.cx && size.cy == other.size.cy &&
           veil == other.veil && tint == other.tint;
  }
};

const ContainerRecord* TintOf(const Backdrop& backdrop) {
  if (!backdrop.tintOwner || !backdrop.tintOwner->registries.containers.Valid(backdrop.tint)) return nullptr;
  return &backdrop.tintOwner->registries.containers.At(backdrop.tint);
}

// The key of the brush over `client` of `backdrop`; false when the background comes from a widget's picture
// (a panel above it), which has editions of its own: such a brush is made anew each time.
bool BrushKeyOf(const Backdrop& backdrop, const RECT& client, BrushKey* key) {
  if (!backdrop.window) return false;
  key->picture = KeptFor::Now(backdrop.window->hwnd);
  key->edition = backdrop.window->backgroundEdition;
  key->origin = backdrop.offset;
  key->size = SIZE{client.right - client.left, client.bottom - client.top};
  key->veil = Skin().State().controlVeilAlpha;
  if (const ContainerRecord* c = TintOf(backdrop)) {
    key->tint = (static_cast<std::uint64_t>(c->backColour) << 16) |
                (static_cast<std::uint64_t>(c->alpha & 0xFF) << 8) | (c->painted ? 1u : 0u) |
                (c->groupBox ? 2u : 0u) | (backdrop.roundedTint ? 4u : 0u);
  }
  return true;
}

struct AnsweredBrush {
  HBRUSH brush = nullptr;
  HBITMAP bitmap = nullptr;
  HWND topLevel = nullptr;
  bool keyed = false;  // `key` says what the brush was made for
  BrushKey key;
};

std::unordered_map<HWND, AnsweredBrush>& AnsweredBrushes() {
  static std::unordered_map<HWND, AnsweredBrush> brushes;
  return brushes;
}

void FreeAnswered(AnsweredBrush& answered) {
  HGDIOBJ none = GetStockObject(NULL_BRUSH);
  if (answered.brush && answered.brush != none) DeleteObject(answered.brush);
  if (answered.bitmap) DeleteObject(answered.bitmap);
  answered = {};
}

}  // namespace

void FreeControlBrush(HWND control) {
  auto& brushes = AnsweredBrushes();
  auto it = brushes.find(control);
  if (it == brushes.end()) return;
  FreeAnswered(it->second);
  brushes.erase(it);
}

void FreeControlBrushes(HWND topLevel) {
  auto& brushes = AnsweredBrushes();
  for (auto it = brushes.begin(); it != brushes.end();) {
    if (it->second.topLevel == topLevel) {
      FreeAnswered(it->second);
      if (IsWindow(it->first)) {
        prop::Remove(it->first, prop::kBackgroundBrush);
        prop::Remove(it->first, prop::kBackgroundBitmap);
      }
      it = brushes.erase(it);
    } else {
      ++it;
    }
  }
}

unsigned& ChangeCount() {
  // Starts above the 0 of a backdrop never found.
  static unsigned changes = 1;
  return changes;
}

void BackdropsChanged() {
  if (++ChangeCount() == 0) ChangeCount() = 1;
}

unsigned BackdropChanges() { return ChangeCount(); }

Backdrop FindBackdrop(HWND control) {
  Backdrop backdrop;
  backdrop.parent = GetParent(control);
  backdrop.change = BackdropChanges();
  if (!control || !SkinExists()) return backdrop;

  // Walk up from the control to the first window that decides its background: a widget that provides one,
  // a skinned window, or a container.
  HWND provider = nullptr, container = nullptr;
  SkinnedWindow* owner = nullptr;
  for (HWND h = control; h; h = GetParent(h)) {
    if (prop::Get(h, prop::kProvidesBackground) == 1) {
      provider = h;
      break;
    }
    if (SkinnedWindow* w = Skin().Find(h)) {
      owner = w;
      break;
    }
    SkinnedWindow* parentOwner = Skin().Window(FindOwnerWindow(h));
    if (parentOwner && parentOwner->registries.containers.Find(h)) {
      if (HWND above = prop::GetHandle<HWND>(h, prop::kProviderAbove)) {
        provider = above;
      } else {
        owner = parentOwner;
        container = h;
      }
      break;
    }
  }

  SkinnedWindow* controlOwner = Skin().Window(FindOwnerWindow(control));
  bool controlIsTint = false;
  if (controlOwner) {
    if (const int own = controlOwner->registries.containers.Find(control)) {
      backdrop.tintOwner = controlOwner;
      backdrop.tint = own;
      controlIsTint = true;
    }
  }

  if (owner && !container && !provider) {
    // The owner window itself: its off-screen picture at the control's place.
    backdrop.window = owner;
    backdrop.offset = OffsetIn(control, owner->hwnd);
  } else if (provider == control) {
    if (HWND above = prop::GetHandle<HWND>(control, prop::kProviderAbove)) {
      backdrop.provider = above;
      backdrop.offset = OffsetIn(control, above);
    } else if (controlOwner) {
      backdrop.window = controlOwner;
      backdrop.offset = OffsetIn(control, GetAncestor(control, GA_ROOT));
    }
  } else if (provider) {
    backdrop.provider = provider;
    backdrop.offset = OffsetIn(control, provider);
    if (!backdrop.tint && controlOwner) {
      // The nearest painted container around the control.
      for (HWND h = GetParent(control); h && h != provider; h = GetParent(h)) {
        const int around = controlOwner->registries.containers.Find(h);
        if (around && controlOwner->registries.containers.At(around).painted) {
          backdrop.tintOwner = controlOwner;
          backdrop.tint = around;
          break;
        }
      }
    }
  } else if (owner && container) {
    backdrop.window = owner;
    backdrop.offset = OffsetIn(control, GetAncestor(control, GA_ROOT));
    if (!backdrop.tint) {
      backdrop.tintOwner = owner;
      backdrop.tint = owner->registries.containers.Find(container);
    }
  }
  if (const ContainerRecord* tint = TintOf(backdrop)) backdrop.roundedTint = controlIsTint && tint->groupBox;
  return backdrop;
}

HDC CreateControlCanvas(const Backdrop& backdrop, const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  Canvas* canvas = TakeCanvas(width, height);
  if (!canvas) return nullptr;
  HDC dc = canvas->dc;
  if (!SkinExists()) return dc;
  const int x = backdrop.offset.x + rect.left, y = backdrop.offset.y + rect.top;
  if (backdrop.window) {
    CopyFrom(dc, width, height, backdrop.window->mem.dc, x, y);
  } else if (backdrop.provider) {
    // The widget's kept picture is read now: the widget makes it again when it changes.
    CopyFrom(dc, width, height, prop::GetHandle<HDC>(backdrop.provider, prop::kProviderDc), x, y);
  }
  if (const ContainerRecord* tint = TintOf(backdrop)) {
    Tint(dc, canvas->bits, width, height, *tint, backdrop.roundedTint && tint->groupBox);
  }
  return dc;
}

HDC CreateControlCanvas(HWND control, const RECT& rect) {
  return CreateControlCanvas(BackdropOf(control), rect);
}

bool ReleaseControlCanvas(HDC dc) {
  if (!dc) return false;
  auto& canvases = Canvases();
  for (auto it = canvases.begin(); it != canvases.end(); ++it) {
    if (it->dc == dc && it->inUse) {
      RestoreDC(dc, -1);
      it->inUse = false;
      size_t idle = 0;
      for (const Canvas& canvas : canvases) idle += !canvas.inUse;
      if (idle > kIdleCanvasesKept) {
        FreeCanvas(*it);
        canvases.erase(it);
      }
      return true;
    }
  }
  return false;
}

size_t LiveCanvasCount() {
  size_t live = 0;
  for (const Canvas& canvas : Canvases()) live += canvas.inUse;
  return live;
}

std::uint32_t* ControlCanvasPixels(HDC dc) {
  for (const Canvas& canvas : Canvases()) {
    if (canvas.dc == dc && canvas.inUse) return static_cast<std::uint32_t*>(canvas.bits);
  }
  return nullptr;
}

void FreeIdleCanvases() {
  auto& canvases = Canvases();
  for (auto it = canvases.begin(); it != canvases.end();) {
    if (!it->inUse) {
      FreeCanvas(*it);
      it = canvases.erase(it);
    } else {
      ++it;
    }
  }
}

HDC VeiledClientCanvas(const Backdrop& backdrop, const RECT& client) {
  HDC dc = CreateControlCanvas(backdrop, client);
  if (!dc) return nullptr;
  {
    Gdiplus::Graphics g(dc);
    const int alpha = SkinExists() ? Skin().State().controlVeilAlpha : 160;
    Gdiplus::SolidBrush veil(Gdiplus::Color(ToArgb(kWhite, alpha, true)));
    g.FillRectangle(&veil, 0, 0, client.right - client.left, client.bottom - client.top);
  }
  return dc;
}

HDC VeiledClientCanvas(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  return VeiledClientCanvas(BackdropOf(control), client);
}

HBITMAP MakeBackgroundBrush(const Backdrop& backdrop, const RECT& client) {
  // The canvas of the client rectangle: the backdrop's offset is the client area's origin, so the border
  // (a client edge, a scroll bar) is counted once.
  const int width = client.right - client.left, height = client.bottom - client.top;
  HDC canvas = VeiledClientCanvas(backdrop, client);
  if (!canvas) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC target = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(target, bitmap);
  BitBlt(target, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
  SelectObject(target, old);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  ReleaseControlCanvas(canvas);
  return bitmap;
}

HDC ClientDcWithoutChildren(HWND window, HDC dc) {
  if (!dc) dc = GetDC(window);
  if (!dc) return nullptr;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child) || (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) continue;
    RECT rc{};
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rc), 2);
    ExcludeClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
  }
  return dc;
}

FontSpec ReadControlFont(HWND control) {
  FontSpec result;
  if (!control) return result;
  auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  // A font described before gives what it gave then: GDI+ looks the family up among the installed fonts each
  // time, which costs a good part of a millisecond (several under Wine), and a window's controls share fonts.
  LOGFONTW description{};
  const bool described = font && GetObjectW(font, sizeof(description), &description) == sizeof(description);
  if (described) {
    if (const FontSpec* kept = KeptFontSpec(description)) return *kept;
  }
  HDC dc = GetDC(control);
  if (!dc) return result;
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  {
    Gdiplus::Font gdiplusFont(dc, font);
    if (gdiplusFont.GetLastStatus() == Gdiplus::Ok) {
      Gdiplus::FontFamily family;
      wchar_t name[LF_FACESIZE] = {};
      if (gdiplusFont.GetFamily(&family) == Gdiplus::Ok && family.GetFamilyName(name) == Gdiplus::Ok)
        result.name = name;
      result.size = static_cast<int>(std::lround(gdiplusFont.GetSize()));
      result.style = gdiplusFont.GetStyle();
    }
  }
  if (old) SelectObject(dc, old);
  ReleaseDC(control, dc);
  if (described) KeepFontSpec(description, result);
  return result;
}

bool AnswerControlColour(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* brush, ColourAsker asker) {
  if (!SkinExists() || !Skin().State().skinControls || !Skin().State().transparentControls) return false;
  auto dc = reinterpret_cast<HDC>(wParam);
  auto control = reinterpret_cast<HWND>(lParam);
  if (!control) return false;
  const bool listBox = HasClass(control, L"ListBox");
  if (msg == WM_CTLCOLORLISTBOX) {
    if (!listBox || (GetWindowLongPtrW(control, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
      return false;
    // The frame leaves a list box that the list painter takes over to the system; a container gives every
    // plain list box inside it its text colour.
    if (asker != ColourAsker::kContainer) {
      if (SkinnedWindow* w = Skin().Window(FindOwnerWindow(control));
          w && w->registries.listControls.Find(control)) {
        return false;
      }
    }
  }
  SetTextColor(dc, static_cast<COLORREF>(prop::Get(control, prop::kTextColour)));
  SetBkMode(dc, TRANSPARENT);
  AnsweredBrush& answered = AnsweredBrushes()[control];
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) {
    RECT client{};
    GetClientRect(control, &client);
    const Backdrop backdrop = BackdropOf(control);
    BrushKey key;
    const bool keyed = BrushKeyOf(backdrop, client, &key);
    if (keyed && answered.keyed && answered.brush && answered.key == key) {
      *brush = reinterpret_cast<LRESULT>(answered.brush);
      return true;
    }
    FreeAnswered(answered);
    answered.topLevel = GetAncestor(control, GA_ROOT);
    answered.keyed = keyed;
    answered.key = std::move(key);
    answered.bitmap = MakeBackgroundBrush(backdrop, client);
    answered.brush = answered.bitmap ? CreatePatternBrush(answered.bitmap) : nullptr;
    prop::SetHandle(control, prop::kBackgroundBrush, answered.brush);
    prop::SetHandle(control, prop::kBackgroundBitmap, answered.bitmap);
    *brush = reinterpret_cast<LRESULT>(answered.brush ? answered.brush : GetStockObject(NULL_BRUSH));
    return true;
  }
  FreeAnswered(answered);
  answered.topLevel = GetAncestor(control, GA_ROOT);
  HGDIOBJ none = GetStockObject(NULL_BRUSH);
  prop::SetHandle(control, prop::kBackgroundBrush, none);
  prop::Remove(control, prop::kBackgroundBitmap);
  *brush = reinterpret_cast<LRESULT>(none);
  return true;
}

PaintCanvas::PaintCanvas(HWND control, const RECT& rect) : PaintCanvas(BackdropOf(control), rect) {}

PaintCanvas::PaintCanvas(const Backdrop& backdrop, const RECT& rect)
    : dc_(CreateControlCanvas(backdrop, rect)),
      width_(rect.right - rect.left),
      height_(rect.bottom - rect.top) {
  DIBSECTION dib{};
  HGDIOBJ bitmap = dc_ ? GetCurrentObject(dc_, OBJ_BITMAP) : nullptr;
  if (bitmap && GetObjectW(bitmap, sizeof(dib), &dib) == sizeof(dib) && dib.dsBm.bmBits &&
      dib.dsBm.bmBitsPixel == 32 && dib.dsBmih.biHeight < 0) {
    // What GDI put there (the background) is finished before GDI+ draws over it.
    GdiFlush();
    surface_ = std::make_unique<Gdiplus::Bitmap>(width_, height_, dib.dsBm.bmWidthBytes,
                                                 PixelFormat32bppPARGB, static_cast<BYTE*>(dib.dsBm.bmBits));
    graphics_ = std::make_unique<Gdiplus::Graphics>(surface_.get());
  } else {
    graphics_ = std::make_unique<Gdiplus::Graphics>(dc_);
  }
}

PaintCanvas::~PaintCanvas() {
  graphics_.reset();
  surface_.reset();
  ReleaseControlCanvas(dc_);
}

void PaintCanvas::CopyTo(HDC target, int x, int y) {
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  if (target) BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

void PaintCanvas::CopyKeyedTo(HDC target, COLORREF key, int x, int y) {
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  if (target) platform::sys::TransparentBlt(target, x, y, width_, height_, dc_, 0, 0, width_, height_, key);
}

Gdiplus::Color Accent(int alpha) {
  return WithAlpha(SkinExists() ? Skin().State().accentColor : kDefaultAccent, alpha);
}

Colour TextColourOf(HWND control) {
  return static_cast<Colour>(prop::Get(control, prop::kTextColour)) & 0xFFFFFF;
}

}  // namespace skin::controls
