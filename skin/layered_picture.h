#pragma once
// LayeredPicture: a picture with per-pixel transparency as the whole face of a top-level window, pushed
// with the layered-window update from an off-screen 32-bit bitmap. Child controls marked with the property
// "PngControl_Type" (2 picture, 3 picture button, 4 text box) are painted into the same bitmap, because a
// window updated this way never paints its children itself. The program shows its opening animation
// through it.
#include <windows.h>

#include <memory>
#include <optional>
#include <unordered_map>

#include "skin/gdiplus/gdiplus.h"
#include "skin/gdiplus/picture.h"

namespace skin {

namespace layered_prop {
inline constexpr wchar_t kTime[] = L"PngControl_Time";
inline constexpr wchar_t kType[] = L"PngControl_Type";
inline constexpr wchar_t kBackType[] = L"PngControl_BackType";
inline constexpr wchar_t kBackImage[] = L"PngControl_BackImage";
inline constexpr wchar_t kNormalImage[] = L"PngControl_NormalImage";
inline constexpr wchar_t kOverImage[] = L"PngControl_OverlImage";
inline constexpr wchar_t kDownImage[] = L"PngControl_DownImage";
inline constexpr wchar_t kDisableImage[] = L"PngControl_DisableImage";
inline constexpr wchar_t kBackColor[] = L"PngControl_BackColor";
inline constexpr wchar_t kBackAlpha[] = L"PngControl_BackAlpha";
inline constexpr wchar_t kOrderColor[] = L"PngControl_OrderColor";
inline constexpr wchar_t kOrderAlpha[] = L"PngControl_OrderAlpha";
inline constexpr wchar_t kTextColor[] = L"PngControl_TextColor";
inline constexpr wchar_t kDrawState[] = L"Comet_DrawState";
}  // namespace layered_prop

inline constexpr UINT_PTR kCaretTimer = 64;
inline constexpr UINT kCaretPeriodMs = 500;

class LayeredPicture {
 public:
  LayeredPicture() = default;
  ~LayeredPicture();
  LayeredPicture(const LayeredPicture&) = delete;
  LayeredPicture& operator=(const LayeredPicture&) = delete;

  // Makes `window` a layered window shown through this object; 0 when it is not a window. The caret
  // timer is started once per window, however often it is bound.
  int BindWindow(HWND window);
  // The window's picture (kept as "PngControl_BackImage"); 0 without a window or picture.
  int SetLayeredPicture(std::shared_ptr<Gdiplus::Image> picture);
  // Encoded picture bytes, decoded (first frame) and shown; 0 when they are no picture.
  int SetLayeredPictureBytes(const gdiplus::Bytes& bytes);
  // Moves and/or resizes the window; values not given keep the current ones.
  void MoveLayeredWindow(std::optional<int> x, std::optional<int> y, std::optional<int> width = {},
                         std::optional<int> height = {}, bool noActivate = false);
  HWND GetBoundWindow() const { return window_; }
  bool IsBound() const { return window_ && IsWindow(window_); }
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const;
  // Drops the picture kept for a window that is going away.
  void ForgetWindow(HWND window);

  // The window's face with its marked controls, as it is pushed to the screen (32-bit ARGB).
  static std::unique_ptr<Gdiplus::Bitmap> Compose(HWND window);
  // Composes the window and pushes the result with per-pixel alpha.
  static void ComposeAndPresent(HWND window);
  // How many caret timers were started in this process (each bound window starts one).
  static int CaretTimersStarted();

 private:
  HWND window_ = nullptr;
  std::unordered_map<HWND, std::shared_ptr<Gdiplus::Image>>
      pictures_;  // owner of each "PngControl_BackImage"
};

// The program's one layered picture presenter (made with the global objects).
LayeredPicture& TheLayeredPicture();

}  // namespace skin
