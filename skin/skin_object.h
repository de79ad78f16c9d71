#pragma once
// The process-wide skin: the skin picture and the colours taken from it, the switches the control painters
// read, and the list of top-level windows whose frame the skin draws (SkinnedWindowList, 1-based: a window's
// number is its place in the list, kept on the window as the property "Hw_lbID").
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "skin/colour.h"
#include "skin/gdiplus/gdiplus.h"
#include "skin/gdiplus/picture.h"
#include "skin/picture_scale.h"
#include "skin/skinned_window.h"

namespace skin {

using gdiplus::Bytes;

inline constexpr UINT_PTR kFrameSubclassId = 0x4652414D;   // "FRAM"
inline constexpr UINT_PTR kRecordSubclassId = 0x5245434F;  // "RECO": the link holding a window's record

// How a picture is placed on a window (SetSkin, SetWindowBackground).
enum PlacementMode : int {
  kPlaceTopLeftFaded = 0,   // natural size at the top left; right and bottom edges faded when set
  kPlaceTopRightFaded = 1,  // natural size, right-aligned; left and bottom edges faded when set
  kPlaceCentred = 2,
  kPlaceStretched = 3,
  kPlaceMirroredRow = 4,  // repeated across the top, every second copy mirrored
};

struct SkinState {
  Colour accentColor = kDefaultAccent;
  Colour backgroundColor = 0;
  Bytes skinImage;
  int skinImageMode = 0;
  bool skinControls = true;
  bool transparentControls = false;
  int controlVeilAlpha = 160;
  bool sliderOption = true;
  HICON appIcon = nullptr;
};

// The optional settings of AttachWindow; an empty one takes its default.
struct AttachOptions {
  std::optional<int> captionHeight;
  std::optional<bool> captionEnabled, sizable, showHelp, showMainMenu, showTitle, captionGloss;
  std::optional<int> statusHeight;
  std::optional<std::vector<int>> statusWidths;
  std::optional<Bytes> background;
  std::optional<int> imageMode;
};

// The optional arguments of SetSkin. An accent of -1 stands for the background colour.
struct SkinChange {
  std::optional<std::wstring> path;
  std::optional<Bytes> bytes;
  std::optional<Colour> background;
  std::optional<int> accent;
  std::optional<int> mode;
};

class SkinObject {
 public:
  // Sets BackgroundColor to the system's default back colour; GDI+ is not started yet.
  SkinObject();
  // Releases the skin pictures and AppIcon, then shuts GDI+ down.
  ~SkinObject();
  SkinObject(const SkinObject&) = delete;
  SkinObject& operator=(const SkinObject&) = delete;

  // Program start, in this order: GDI+, the program icon, the start values of the skin state.
  void StartGdiplus();
  ULONG_PTR GdiplusToken() const { return session_ ? session_->Token() : 0; }
  void LoadAppIcon();
  void SetDefaults();

  SkinState& State() { return state_; }
  const SkinState& State() const { return state_; }
  // Bumped by every change of the skin picture or colour, so cached backgrounds know they are stale.
  unsigned Generation() const { return generation_; }
  // The skin picture decoded (nullptr when there is none or it cannot be decoded).
  Gdiplus::Bitmap* SkinPicture() const { return skinPicture_.get(); }

  // ---- SkinnedWindowList
  int WindowCount() const { return static_cast<int>(windows_.size()); }
  SkinnedWindow* Window(int number);  // nullptr when out of range
  // A window's record is found through its subclass chain, where the list puts it (kRecordSubclassId) when
  // the window joins and takes it out when it leaves: a window gone, or a new window given a gone one's
  // handle, has none.
  SkinnedWindow* Find(HWND window) const;           // nullptr when not attached
  int NumberOf(HWND window) const;                  // 0 when not attached
  int NumberOf(const SkinnedWindow* record) const;  // 0 when not in the list
  int FrameInset() const { return frameInset_; }
  int HotButton() const { return hotButton_; }

  // ---- the window frame (frame.cpp)
  void AttachWindow(HWND window, const AttachOptions& options = {});
  bool AddCaptionButton(HWND window, Bytes image, std::wstring tooltip, Callback callback);
  bool SetMainMenuHandler(HWND window, Callback callback);
  bool SetWindowBackground(HWND window, Bytes bytes, std::optional<int> mode = {});
  void OnCaptionButtonClick(int number, int button);
  void LayoutCaptionButtons(int number);
  int HitTestCaptionButton(int number, int x, int y);
  int FindMaximizeButton(int number);
  void BeginMoveOrSize(int number, POINT mouse, const RECT& client);
  void UpdateSizingCursor(int number, POINT mouse, const RECT& client);
  void CreateStatusBar(int number, int height, const std::vector<int>& widths, bool clear);
  void LayoutStatusBar(int number);
  bool SetStatusPane(HWND window, int pane, std::wstring text, std::optional<Bytes> image = {},
                     std::optional<Colour> colour = {});
  void LayoutDockedChildren(int number);
  // The subclass procedure of every attached window (its place in the window's chain: kFrameSubclassId).
  static LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR refData);

  // ---- painting the frame (frame_paint.cpp)
  // Draws the whole window into its off-screen picture; `present` copies it onto `dc`, or, without one, asks
  // the window for a paint that shows it.
  void RenderWindow(int number, HDC dc, bool present);
  // Gives the window its rounded region for its present size, when it does not have it yet.
  void EnsureWindowRegion(int number);
  // Copies the off-screen picture (or its `area`) onto `dc`, the window's paint DC; without a DC it asks the
  // window to paint that area instead of drawing on the screen outside the paint.
  void PresentWindow(int number, HDC dc, const RECT* area = nullptr);
  // The skin picture's pixels, read once per picture for stretching it (nullptr when there is none).
  const PixelPicture* SkinPixels();
  // The title, a caption button and a status pane, drawn into the off-screen picture through `graphics`.
  // Without `drawOnly` each draws its own box again over what the snapshot kept there and asks the window to
  // paint that box: a glow tick, a press or a new text shows at the next paint, which copies it.
  void DrawTitle(int number, Gdiplus::Graphics& graphics, bool drawOnly, const std::wstring* text = nullptr);
  void DrawCaptionButton(int number, int button, Gdiplus::Graphics& graphics, bool drawOnly, bool pressed,
                         int glowAlpha);
  void DrawStatusPane(int number, Gdiplus::Graphics& graphics, bool drawOnly, int pane);

  // ---- the skin (skin_object.cpp)
  // Returns whether the picture asked for is what the windows now show (true when no picture was asked
  // for). A picture that cannot be had, because it is not one, it is too large, or there is no memory left
  // for it, leaves the plain background of the colour given, else of the system's back colour; the caller
  // tells the host. No allocation failure leaves this call.
  bool SetSkin(const SkinChange& change);
  void SetControlOptions(bool skinControls, std::optional<int> veilAlpha = {},
                         std::optional<bool> sliderOption = {});
  Colour GetBackgroundColor() const { return state_.backgroundColor; }
  // Stores a control's text colour ("Kj_Ztys"); a combo box keeps it on its edit child.
  bool SetControlTextColor(HWND control, Colour colour);
  // Decodes the pictures of `sources` on a worker thread, ahead of a skin change that may ask for one of
  // them (the skin menu is open): the picture and its dominant colour, as a change takes them. A change for
  // one of them then finds it decoded. Pictures kept already are left out; while a decode ahead runs, another
  // call adds nothing.
  void DecodeAhead(std::vector<Bytes> sources);
  // Waits until the decode ahead has ended.
  void FinishDecodingAhead();
  // Ends the decode ahead at once: a picture being decoded is finished and let go, the rest never begun.
  // Runs before GDI+ shuts down.
  void StopDecodingAhead();
  // Whether the picture of `source` is kept decoded, by a change or ahead of one.
  bool HasDecoded(const Bytes& source);
  // The pictures decoded for earlier changes are kept, newest last, while they hold at most this many bytes
  // together (encoded, decoded and read pixels): the five built-in styles and a custom picture of a large
  // screen fit. The picture on show stays kept even when it alone is larger.
  static constexpr std::size_t kDecodedSkinBytes = 48u << 20;
  // The bytes the kept decodes hold now.
  std::size_t DecodedBytes() const;

  // Registration of controls for special painting; each is refused (false) for a control whose top-level
  // window is not attached.
  bool SkinImageButton(HWND button, Bytes image, std::optional<int> value = {},
                       std::optional<std::wstring> text = {});
  bool SkinContainer(HWND container, std::optional<bool> painted = {}, std::optional<Colour> back = {},
                     std::optional<int> alpha = {}, std::optional<bool> border = {});
  bool SetControlValue(HWND container, int alpha);
  bool SkinGrid(HWND grid, std::optional<Colour> back, Colour containerColour, int containerAlpha);

  // The window's record leaves the list; the windows after it move up one number (controls/release.cpp).
  void RemoveWindow(int number);
  // A window skinned by its own procedure (a skinned message box) joins the list; gives its number.
  int AddWindow(std::unique_ptr<SkinnedWindow> record);
  // The link of a window's chain that holds its record: it passes every message on.
  static LRESULT CALLBACK RecordLink(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR refData);

  // Run when the application loses activation (the working-set clean-up hooks in here).
  Callback onApplicationDeactivated;

 private:
  friend class FrameAccess;
  void RepaintAttachedWindows();
  // The record joins the list and its window's chain; gives its number.
  int Enlist(std::unique_ptr<SkinnedWindow> record);
  // SetSkin's work for a picture; returns whether it could be had. Throws std::bad_alloc.
  bool TakePicture(const SkinChange& change, bool hasPath);

  std::unique_ptr<gdiplus::Session> session_;
  SkinState state_;
  unsigned generation_ = 1;
  std::shared_ptr<Gdiplus::Bitmap> skinPicture_;
  std::shared_ptr<PixelPicture> skinPixels_;  // read from skinPicture_ when first stretched
  // Pictures decoded for earlier skin changes, with what was taken from them, so that going back to a skin
  // does not decode it again: the built-in styles and a custom picture fit.
  struct DecodedSkin {
    Bytes source;
    std::shared_ptr<Gdiplus::Bitmap> picture;
    bool hasAlpha = false;
    std::optional<Colour> dominant;
    Bytes encoded;                         // the PNG kept for a picture read from a file
    std::shared_ptr<PixelPicture> pixels;  // skinPixels_ once read
  };
  // The decode of `source`, kept or made now; nullptr when it is not a picture.
  DecodedSkin* Decoded(const Bytes& source);
  static std::size_t SizeOf(const DecodedSkin& decoded);
  // Lets the oldest decodes go until the rest fit kDecodedSkinBytes; never `keep` or the picture on show.
  void KeepDecodedWithinBound(const DecodedSkin* keep);
  std::list<DecodedSkin> decodedSkins_;  // a list: a decode stays where it is while others go
  // The decode ahead: its worker hands each picture over in `decodedAhead`; the GUI thread takes one over
  // into decodedSkins_ when a change asks for it.
  static DecodedSkin DecodeSkin(const Bytes& source);
  void DecodeAheadWorker(std::vector<Bytes> sources);
  std::mutex aheadLock_;
  std::vector<DecodedSkin> decodedAhead_;
  std::atomic<bool> stopAhead_{false};
  std::atomic<bool> decodingAhead_{false};
  std::thread aheadWorker_;
  std::vector<std::unique_ptr<SkinnedWindow>> windows_;
  int frameInset_ = kFrameInset;
  int hotButton_ = 0;
};

// The program's one skin object. It is made by the program's start (GlobalObjects) or a test; Skin() must
// not be called before that or after it is gone.
SkinObject& Skin();
bool SkinExists();

// The global objects of the program, made before the first window in this order and destroyed in the same
// order when the program ends.
class LayeredPicture;
class PicturePanel;
class TabBar;

class GlobalObjects {
 public:
  GlobalObjects();
  ~GlobalObjects();
  GlobalObjects(const GlobalObjects&) = delete;
  GlobalObjects& operator=(const GlobalObjects&) = delete;

  // The rest of the program's start before its first window: GDI+, the program icon, the skin's start
  // values, the loading-dialog window class.
  void StartUp();

 private:
  std::unique_ptr<LayeredPicture> layered_;
  std::unique_ptr<SkinObject> skin_;
  std::unique_ptr<PicturePanel> panel_;
  std::unique_ptr<TabBar> tabBar_;
};

}  // namespace skin
