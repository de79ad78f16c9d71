#pragma once
// The one rule by which the skin forgets what it keeps drawn (a window's background layer, the tab bar's
// and the banner's pictures, button faces, control-colour brushes, kept canvases): a kept picture holds for
// the skin's generation and the window's size it was made for, and is made again as soon as either differs,
// so a skin change, a resize or a maximise can never show an old picture.
#include <windows.h>

namespace skin {

struct KeptFor {
  unsigned generation = 0;  // SkinObject::Generation() when it was made; 0: made for nothing yet
  SIZE size{};              // the window's client size when it was made

  // What a picture of `window` made now is made for.
  static KeptFor Now(HWND window);

  friend bool operator==(const KeptFor& a, const KeptFor& b) {
    return a.generation == b.generation && a.size.cx == b.size.cx && a.size.cy == b.size.cy;
  }
  friend bool operator!=(const KeptFor& a, const KeptFor& b) { return !(a == b); }
};

}  // namespace skin
