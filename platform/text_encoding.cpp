/*
 * Both directions make two Win32 calls: the first has no output buffer and returns the length
 * needed, the second fills a string of that length. Empty input, input longer than an int can
 * count and a failed conversion all give an empty string.
 */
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

}  // namespace platform
