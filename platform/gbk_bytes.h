#pragma once
// Stepping through GBK (code page 936) byte strings. Settings and song files hold GBK bytes; a byte of
// 0x81..0xFE starts a two-byte character whose second byte may be any of 0x40..0xFE, including 0x5C ('\\')
// and ASCII letters, so byte-wise searches must step over whole characters.
#include <cstddef>
#include <string_view>

namespace gbk {

inline bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Length of the character starting at text[pos]: 2 for a lead byte followed by another byte, else 1
// (a lone lead byte at the end counts as one byte).
inline std::size_t CharLength(std::string_view text, std::size_t pos) {
  return (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

// Position of the last single-byte occurrence of `c` (an ASCII byte) that is a character of its own,
// never the trail byte of a two-byte character; npos when there is none.
inline std::size_t FindLastAsciiChar(std::string_view text, char c) {
  std::size_t found = std::string_view::npos;
  for (std::size_t p = 0; p < text.size(); p += CharLength(text, p)) {
    if (text[p] == c) found = p;
  }
  return found;
}

}  // namespace gbk
