#include "skin/skin_object.h"

#include <new>
#include <system_error>

#include "platform/window_subclass.h"
#include "resources/art_ids.h"
#include "skin/controls/attach.h"
#include "skin/controls/button_layers.h"
#include "skin/controls/canvas.h"
#include "skin/painting.h"
#include "skin/controls/properties.h"
#include "skin/load_dialog.h"
#include "skin/layered_picture.h"
#include "skin/picture_panel.h"
#include "skin/skin_pictures.h"
#include "skin/tab_bar.h"

namespace skin {
namespace {

// Set and cleared by GlobalObjects, which owns the objects. The accessors below dereference them
// without a check, so they may be called only between its constructor and destructor.
SkinObject* gSkin = nullptr;
LayeredPicture* gLayered = nullptr;
PicturePanel* gPanel = nullptr;
TabBar* gTabBar = nullptr;

// GetSysColor gives a COLORREF, taken over without swapping channels.
Colour SystemBackColour() { return static_cast<Colour>(GetSysColor(COLOR_BTNFACE)); }

}  // namespace

SkinObject& Skin() { return *gSkin; }
bool SkinExists() { return gSkin != nullptr; }
LayeredPicture& TheLayeredPicture() { return *gLayered; }
PicturePanel& ThePicturePanel() { return *gPanel; }
TabBar& TheTabBar() { return *gTabBar; }

SkinObject::SkinObject() { state_.backgroundColor = SystemBackColour(); }

SkinObject::~SkinObject() {
  // Every GDI+ object the skin holds goes before GDI+ itself.
  StopDecodingAhead();
  // Windows that outlive the skin keep no link to a record that goes.
  for (const auto& record : windows_) {
    platform::RemoveSubclass(record->hwnd, &RecordLink, kRecordSubclassId);
    platform::RemoveSubclass(record->hwnd, &FrameWindowProc, kFrameSubclassId);
  }
  windows_.clear();
  skinPicture_.reset();
  decodedSkins_.clear();
  ReleaseKeptFonts();
  controls::ForgetButtonLayers(nullptr);
  controls::FreeIdleCanvases();
  if (state_.appIcon) DestroyIcon(state_.appIcon);
  state_.appIcon = nullptr;
  session_.reset();
}

void SkinObject::StartGdiplus() {
  if (!session_) session_ = std::make_unique<gdiplus::Session>();
}

void SkinObject::LoadAppIcon() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  auto load = [instance](const wchar_t* name) {
    return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  };
  // The numbered resource is tried first, the named one only when that fails. With neither,
  // appIcon is null and the destructor has nothing to destroy.
  HICON icon = load(MAKEINTRESOURCEW(art::kIconApp));
  if (!icon) icon = load(art::kIconAppName);
  // A shared icon belongs to the system: keep a copy of our own so that releasing it is ours to do.
  state_.appIcon = icon ? CopyIcon(icon) : nullptr;
}

// Leaves appIcon and the decoded pictures alone, so the icon may be loaded before this. The
// generation moves on, but no window is repainted here.
void SkinObject::SetDefaults() {
  state_.accentColor = kDefaultAccent;
  state_.backgroundColor = SystemBackColour();
  state_.skinImage.clear();
  state_.skinImageMode = 0;
  state_.skinControls = true;
  state_.transparentControls = false;
  state_.controlVeilAlpha = 160;
  state_.sliderOption = true;
  skinPicture_.reset();
  skinPixels_.reset();
  ++generation_;
}

// Numbers start at 1: with three windows, 1 to 3 map to places 0 to 2. Since 0 gives nullptr, the
// "not attached" answer of NumberOf can be passed straight in.
SkinnedWindow* SkinObject::Window(int number) {
  if (number < 1 || number > WindowCount()) return nullptr;
  return windows_[static_cast<size_t>(number - 1)].get();
}

SkinnedWindow* SkinObject::Find(HWND window) const {
  DWORD_PTR record = 0;
  if (!platform::FindSubclass(window, &RecordLink, kRecordSubclassId, &record)) return nullptr;
  return reinterpret_cast<SkinnedWindow*>(record);
}

int SkinObject::NumberOf(HWND window) const { return NumberOf(Find(window)); }

int SkinObject::NumberOf(const SkinnedWindow* record) const {
  if (!record) return 0;
  for (size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].get() == record) return static_cast<int>(i) + 1;
  }
  return 0;
}

LRESULT CALLBACK SkinObject::RecordLink(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR) {
  return platform::DefSubclass(hwnd, msg, wParam, lParam);
}

int SkinObject::Enlist(std::unique_ptr<SkinnedWindow> record) {
  if (!record || !record->hwnd || Find(record->hwnd)) return NumberOf(record ? record->hwnd : nullptr);
  if (!platform::SetSubclass(record->hwnd, &RecordLink, kRecordSubclassId,
                             reinterpret_cast<DWORD_PTR>(record.get()))) {
    return 0;
  }
  windows_.push_back(std::move(record));
  controls::BackdropsChanged();
  return WindowCount();
}

void SkinObject::RemoveWindow(int number) {
  if (number < 1 || number > WindowCount()) return;
  const auto at = windows_.begin() + (number - 1);
  // Its window (if it is still there) keeps no link to the record that goes.
  platform::RemoveSubclass((*at)->hwnd, &RecordLink, kRecordSubclassId);
  platform::RemoveSubclass((*at)->hwnd, &FrameWindowProc, kFrameSubclassId);
  windows_.erase(at);
}

int SkinObject::AddWindow(std::unique_ptr<SkinnedWindow> record) { return Enlist(std::move(record)); }

bool SkinObject::SetSkin(const SkinChange& change) {
  if (!change.accent) {
    state_.accentColor = kDefaultAccent;
  } else if (*change.accent != -1) {
    state_.accentColor = static_cast<Colour>(*change.accent);
  }
  const bool hasPath = change.path && !change.path->empty();
  const bool hasBytes = change.bytes && !change.bytes->empty();
  if (!hasPath && !hasBytes && !change.background) return true;

  bool shown = true;
  std::shared_ptr<PixelPicture> pixels;
  if (hasPath || hasBytes) {
    try {
      shown = TakePicture(change, hasPath);
    } catch (const std::bad_alloc&) {
      shown = false;
      // What was half made goes, and so do the kept decodes: memory is short.
      decodedSkins_.clear();
      state_.backgroundColor = change.background.value_or(SystemBackColour());
      state_.skinImageMode = change.mode.value_or(kPlaceMirroredRow);
    }
    if (shown) {
      pixels = skinPixels_;
    } else {
      state_.skinImage.clear();
      skinPicture_.reset();
    }
  } else {
    state_.skinImage.clear();
    skinPicture_.reset();
    state_.backgroundColor = *change.background;
  }
  if (change.accent && *change.accent == -1) state_.accentColor = state_.backgroundColor;
  skinPixels_ = pixels;
  ++generation_;
  RepaintAttachedWindows();
  return shown;
}

bool SkinObject::TakePicture(const SkinChange& change, bool hasPath) {
  // The pixels read for the picture that leaves stay with its decode.
  if (skinPixels_) {
    for (DecodedSkin& kept : decodedSkins_) {
      if (kept.picture == skinPicture_) kept.pixels = skinPixels_;
    }
  }
  gdiplus::Bytes source = hasPath ? gdiplus::ReadFileBytes(*change.path) : *change.bytes;
  DecodedSkin* decoded = Decoded(source);
  std::shared_ptr<Gdiplus::Bitmap> picture = decoded ? decoded->picture : nullptr;
  // A file that is not a picture (or too large to hold) leaves a plain background of the default colour.
  Colour background = SystemBackColour();
  if (change.background) {
    background = *change.background;
  } else if (decoded && decoded->dominant) {
    background = *decoded->dominant;
  }
  state_.backgroundColor = background;
  state_.skinImageMode = change.mode.value_or(kPlaceMirroredRow);
  state_.skinImage.clear();
  skinPicture_.reset();
  skinPixels_.reset();
  if (!picture) return false;
  if (state_.skinImageMode == kPlaceTopLeftFaded || state_.skinImageMode == kPlaceTopRightFaded) {
    const FadeSide side = state_.skinImageMode == kPlaceTopLeftFaded ? FadeSide::Right : FadeSide::Left;
    state_.skinImage = FadeImageEdges(source, state_.backgroundColor, side);
    skinPicture_ = gdiplus::DecodePicture(state_.skinImage);
  } else if (hasPath) {
    if (decoded->encoded.empty()) {
      decoded->encoded =
          gdiplus::EncodePng(*static_cast<Gdiplus::Bitmap*>(picture.get()), !decoded->hasAlpha);
    }
    state_.skinImage = decoded->encoded;
    skinPicture_ = picture;
    skinPixels_ = decoded->pixels;
  } else {
    state_.skinImage = std::move(source);
    skinPicture_ = picture;
    skinPixels_ = decoded->pixels;
  }
  KeepDecodedWithinBound(decoded);
  return skinPicture_ != nullptr;
}

// Touches no member, so the worker and the GUI thread can both run it. Failure shows as a null
// picture, with the source left empty.
SkinObject::DecodedSkin SkinObject::DecodeSkin(const Bytes& source) {
  DecodedSkin made;
  made.picture = gdiplus::DecodePicture(source.data(), source.size(), &made.hasAlpha);
  if (!made.picture) return made;
  made.dominant = DominantColor(*made.picture);
  made.source = source;
  return made;
}

SkinObject::DecodedSkin* SkinObject::Decoded(const Bytes& source) {
  for (auto it = decodedSkins_.begin(); it != decodedSkins_.end(); ++it) {
    if (it->source.size() == source.size() && it->source == source) {
      // Asked for again: the newest, the last to go.
      decodedSkins_.splice(decodedSkins_.end(), decodedSkins_, it);
      return &decodedSkins_.back();
    }
  }
  DecodedSkin made;
  {
    std::lock_guard<std::mutex> guard(aheadLock_);
    for (auto it = decodedAhead_.begin(); it != decodedAhead_.end(); ++it) {
      if (it->source.size() == source.size() && it->source == source) {
        made = std::move(*it);
        decodedAhead_.erase(it);
        break;
      }
    }
  }
  // Not decoded ahead (or still on its way): decoded now.
  if (!made.picture) made = DecodeSkin(source);
  if (!made.picture) return nullptr;
  decodedSkins_.push_back(std::move(made));
  DecodedSkin* kept = &decodedSkins_.back();
  KeepDecodedWithinBound(kept);
  return kept;
}

std::size_t SkinObject::SizeOf(const DecodedSkin& decoded) {
  std::size_t bytes = decoded.source.size() + decoded.encoded.size();
  if (decoded.picture) {
    bytes += static_cast<std::size_t>(decoded.picture->GetWidth()) * decoded.picture->GetHeight() * 4;
  }
  if (decoded.pixels) bytes += decoded.pixels->pixels.size() * sizeof(std::uint32_t);
  return bytes;
}

void SkinObject::KeepDecodedWithinBound(const DecodedSkin* keep) {
  std::size_t total = DecodedBytes();
  for (auto it = decodedSkins_.begin(); it != decodedSkins_.end() && total > kDecodedSkinBytes;) {
    if (&*it == keep || (skinPicture_ && it->picture == skinPicture_)) {
      ++it;
      continue;
    }
    total -= SizeOf(*it);
    it = decodedSkins_.erase(it);
  }
}

std::size_t SkinObject::DecodedBytes() const {
  std::size_t total = 0;
  for (const DecodedSkin& kept : decodedSkins_) total += SizeOf(kept);
  return total;
}

void SkinObject::DecodeAhead(std::vector<Bytes> sources) {
  if (decodingAhead_.load()) return;
  // A worker that has ended is still joinable, and assigning a new thread over a joinable one
  // terminates the program.
  if (aheadWorker_.joinable()) aheadWorker_.join();
  std::vector<Bytes> wanted;
  for (Bytes& source : sources) {
    if (!source.empty() && !HasDecoded(source)) wanted.push_back(std::move(source));
  }
  if (wanted.empty()) return;
  stopAhead_ = false;
  // Set before the thread starts. Set afterwards, it could overwrite the false of a worker that
  // had already finished, and later calls would be turned away.
  decodingAhead_ = true;
  try {
    aheadWorker_ = std::thread(&SkinObject::DecodeAheadWorker, this, std::move(wanted));
  } catch (const std::system_error&) {
    decodingAhead_ = false;  // no thread: every change decodes its picture itself, as without this
  }
}

void SkinObject::DecodeAheadWorker(std::vector<Bytes> sources) {
  for (const Bytes& source : sources) {
    if (stopAhead_.load()) break;
    try {
      DecodedSkin made = DecodeSkin(source);
      if (!made.picture || stopAhead_.load()) continue;
      std::lock_guard<std::mutex> guard(aheadLock_);
      decodedAhead_.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
      break;  // no room: the change decodes its picture itself, or finds it cannot
    }
  }
  decodingAhead_ = false;
}

void SkinObject::FinishDecodingAhead() {
  if (aheadWorker_.joinable()) aheadWorker_.join();
}

void SkinObject::StopDecodingAhead() {
  stopAhead_ = true;
  // Joined before the list is cleared, since the worker may still add a picture between its last
  // check of the flag and its end. The lock is taken only after the join, because the worker needs
  // it to finish.
  if (aheadWorker_.joinable()) aheadWorker_.join();
  std::lock_guard<std::mutex> guard(aheadLock_);
  decodedAhead_.clear();
}

// Reads decodedSkins_ without a lock, so it is for the GUI thread only.
bool SkinObject::HasDecoded(const Bytes& source) {
  for (const DecodedSkin& kept : decodedSkins_) {
    if (kept.source == source) return true;
  }
  std::lock_guard<std::mutex> guard(aheadLock_);
  for (const DecodedSkin& ready : decodedAhead_) {
    if (ready.source == source) return true;
  }
  return false;
}

void SkinObject::RepaintAttachedWindows() {
  for (int number = 1; number <= WindowCount(); ++number) {
    SkinnedWindow* w = Window(number);
    if (!IsWindowVisible(w->hwnd)) {
      w->needsRepaint = true;  // drawn again when it is shown
      continue;
    }
    RenderWindow(number, nullptr, false);
    InvalidateRect(w->hwnd, nullptr, FALSE);
    // The children's own children too: a container clips them, so they would keep the old picture.
    for (HWND child = GetWindow(w->hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (IsWindowVisible(child))
        RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    w->registries.headers.ForEach([](int, controls::HeaderRecord& header) {
      if (header.control) InvalidateRect(header.control, nullptr, FALSE);
    });
  }
}

void SkinObject::SetControlOptions(bool skinControls, std::optional<int> veilAlpha,
                                   std::optional<bool> sliderOption) {
  // Giving a veil alpha is itself the switch for transparent controls: 160 passed explicitly turns
  // them on, while leaving it out stores the same 160 and turns them off.
  state_.skinControls = skinControls;
  state_.controlVeilAlpha = veilAlpha.value_or(160);
  state_.transparentControls = veilAlpha.has_value();
  state_.sliderOption = sliderOption.value_or(true);
}

bool SkinObject::SetControlTextColor(HWND control, Colour colour) {
  if (!control) return false;
  HWND target = control;
  if (HasClass(control, L"ComboBox")) {
    if (HWND edit = FindWindowExW(control, nullptr, L"Edit", nullptr)) target = edit;
  }
  prop::Set(target, prop::kTextColour, static_cast<INT_PTR>(colour));
  return true;
}

bool SkinObject::SkinImageButton(HWND button, Bytes image, std::optional<int> value,
                                 std::optional<std::wstring> text) {
  if (!controls::AttachPictureButton(button, std::move(image), {}, {}, {}, value.value_or(0),
                                     text ? &*text : nullptr)) {
    return false;
  }
  // One picture beside or above the caption: the icon-button look.
  SkinnedWindow* w = Window(controls::FindOwnerWindow(button));
  // Find gives 0 for a button that is not registered, and a missing window takes the same way out.
  if (const int index = w ? w->registries.buttons.Find(button) : 0) {
    w->registries.buttons.At(index).kind = controls::kIconButton;
  }
  InvalidateRect(button, nullptr, TRUE);
  return true;
}

bool SkinObject::SkinContainer(HWND container, std::optional<bool> painted, std::optional<Colour> back,
                               std::optional<int> alpha, std::optional<bool> border) {
  return controls::AttachContainer(container, painted.value_or(true), back.value_or(0), alpha.value_or(255),
                                   border.value_or(false));
}

bool SkinObject::SetControlValue(HWND container, int alpha) {
  SkinnedWindow* w = Window(controls::FindOwnerWindow(container));
  if (!w) return false;
  const int index = w->registries.containers.Find(container);
  if (!index) return false;
  controls::ContainerRecord& record = w->registries.containers.At(index);
  // A back colour of 0 counts as none here, so black cannot be told from unset and the alpha is
  // refused.
  if (record.backColour == 0) return false;
  record.alpha = alpha;
  InvalidateRect(container, nullptr, FALSE);
  return true;
}

bool SkinObject::SkinGrid(HWND grid, std::optional<Colour> back, Colour containerColour, int containerAlpha) {
  return controls::AttachGridControl(grid, back.value_or(SystemBackColour()), containerColour,
                                     containerAlpha);
}

GlobalObjects::GlobalObjects() {
  layered_ = std::make_unique<LayeredPicture>();
  gLayered = layered_.get();
  skin_ = std::make_unique<SkinObject>();
  gSkin = skin_.get();
  panel_ = std::make_unique<PicturePanel>();
  gPanel = panel_.get();
  tabBar_ = std::make_unique<TabBar>();
  gTabBar = tabBar_.get();
}

void GlobalObjects::StartUp() {
  skin_->StartGdiplus();
  skin_->LoadAppIcon();
  skin_->SetDefaults();
  RegisterLoadDialogClass();
}

// Explicit resets are needed because members would otherwise be destroyed in reverse order. Each
// global pointer is cleared before its object goes, so SkinExists() is already false while the
// skin's destructor runs.
GlobalObjects::~GlobalObjects() {
  // In the order they were made. The widgets let go of their GDI+ objects when their host windows are
  // destroyed, so nothing of GDI+ is left when the skin object shuts it down.
  gLayered = nullptr;
  layered_.reset();
  gSkin = nullptr;
  skin_.reset();
  gPanel = nullptr;
  panel_.reset();
  gTabBar = nullptr;
  tabBar_.reset();
}

}  // namespace skin
