#include "platform/text_encoding.h"

#include <windows.h>

#include <climits>

namespace platform {

std::wstring FromGbk(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  // The length is passed explicitly, so the view needs no terminator and none is counted: the two
  // bytes of one Chinese character give needed = 1.
  const int needed = MultiByteToWideChar(kGbkCodePage, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  const int converted = MultiByteToWideChar(kGbkCodePage, 0, text.data(), length, wide.data(), needed);
  wide.resize(converted > 0 ? static_cast<std::size_t>(converted) : 0);
  return wide;
}

std::string ToGbk(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  // No best-fit mapping: a character outside GBK must not turn into a look-alike that names another file.
  const int needed = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0,
                                         nullptr, nullptr);
  if (needed <= 0) return {};
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  const int converted = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length,
                                            bytes.data(), needed, nullptr, nullptr);
  bytes.resize(converted > 0 ? static_cast<std::size_t>(converted) : 0);
  return bytes;
}

namespace {

bool FitsGbk(std::wstring_view text) {
  if (text.empty()) return true;
  if (text.size() > INT_MAX / 2) return false;
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0,
                                         nullptr, nullptr);
  if (needed <= 0) return false;
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  BOOL usedDefault = FALSE;
  const int converted = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length,
                                            bytes.data(), needed, nullptr, &usedDefault);
  // A '?' that the text really holds converts to itself; one that stands for a lost character is told by
  // the flag. A lone surrogate is no character at all.
  return converted > 0 && !usedDefault;
}

bool IsLeadSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::wstring FirstCharacterOutsideGbk(std::wstring_view text) {
  if (FitsGbk(text)) return {};
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length =
        (IsLeadSurrogate(text[i]) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) ? 2 : 1;
    const std::wstring_view character = text.substr(i, length);
    if (!FitsGbk(character)) return std::wstring(character);
    i += length;
  }
  return {};
}

}  // namespace platform
