#pragma once
// How the song page steps through a GBK line: any byte of 0x80 or above starts a two-byte character, so the
// initials and the search agree on where characters begin even for bytes that are not valid GBK.
#include <cstddef>
#include <string_view>

namespace songs {

// Length of the character at text[pos]: 2 for a byte >= 0x80 with a byte after it, else 1 (an ASCII byte, or
// a lone last byte).
inline std::size_t SongCharLength(std::string_view text, std::size_t pos) {
  return (static_cast<unsigned char>(text[pos]) >= 0x80 && pos + 1 < text.size()) ? 2 : 1;
}

}  // namespace songs
