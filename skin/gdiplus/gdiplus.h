#pragma once
// GDI+ for the skin code: Windows' own C++ class library over gdiplus.dll (Graphics, Bitmap, brushes, pens,
// paths, fonts, string formats), included the one way that works with NOMINMAX, plus the few support objects
// of our own in this folder (picture bytes, streams, the tooltip control).
#include <windows.h>
#include <objidl.h>

// GDI+'s headers use min and max, which NOMINMAX hides.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace skin::gdiplus {

// Starts GDI+ for the process and shuts it down again; every GDI+ object must be gone before the shutdown.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  bool Started() const { return token_ != 0; }
  ULONG_PTR Token() const { return token_; }

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace skin::gdiplus
