#include "platform/gdi_helpers.h"

#include <algorithm>

namespace platform {

std::wstring WindowText(HWND hwnd) {
  // Most texts are short: one read into a buffer on the stack gives them whole. Each read of a window's text
  // is a round trip to the window manager on some systems, and a window's controls are read one by one.
  wchar_t shortText[256];
  const int shortLength = GetWindowTextW(hwnd, shortText, 256);
  if (shortLength >= 0 && shortLength < 255) return std::wstring(shortText, static_cast<size_t>(shortLength));
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

HBITMAP NewDibSection(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* memory = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  if (bits) *bits = memory;
  return bitmap;
}

}  // namespace platform
