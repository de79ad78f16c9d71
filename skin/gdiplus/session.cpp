#include "skin/gdiplus/gdiplus.h"

namespace skin::gdiplus {

Session::Session() {
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread not suppressed
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

Session::~Session() {
  if (token_) Gdiplus::GdiplusShutdown(token_);
}

}  // namespace skin::gdiplus
