/*
 * Builds the search address in stages: wide text to code points, code points to UTF-8 bytes, bytes
 * to percent escapes. Going through code points joins a surrogate pair into one character, which
 * then gives a single four-byte sequence rather than two invalid ones.
 */
#include "app/songs/notation_search.h"

#include "app/songs/song_texts.h"

namespace songs {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Code points of a wide text: UTF-16 where wchar_t is 16 bits (Windows), UTF-32 elsewhere.
std::u32string CodePoints(std::wstring_view text) {
  std::u32string points;
  points.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    const bool utf16 = sizeof(wchar_t) == 2;
    if (utf16 && IsHighSurrogate(c) && i + 1 < text.size() &&
        IsLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
      // Advancing i here consumes the low half, so the loop does not meet it again as an unpaired
      // one. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      const char32_t low = static_cast<char32_t>(text[++i]);
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
      c = kReplacementCharacter;
    }
    points.push_back(c);
  }
  return points;
}

// Relies on CodePoints having replaced surrogates and values above 0x10FFFF, as it checks for
// neither. Example: U+7B80 takes the three-byte branch and gives E7 AE 80.
std::string Utf8(std::u32string_view points) {
  std::string bytes;
  for (char32_t c : points) {
    if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return bytes;
}

bool IsUnreserved(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
         b == '_' || b == '~';
}

void AppendPercentEncoded(std::wstring& out, std::string_view bytes) {
  constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";
  for (char ch : bytes) {
    // Where char is signed, a byte such as 0xE7 would be negative and b >> 4 would index before
    // the digit table.
    const auto b = static_cast<unsigned char>(ch);
    if (IsUnreserved(b)) {
      out.push_back(static_cast<wchar_t>(b));
    } else {
      out.push_back(L'%');
      out.push_back(kHexDigits[b >> 4]);
      out.push_back(kHexDigits[b & 0x0F]);
    }
  }
}

}  // namespace

std::wstring NotationSearchUrl(std::wstring_view searchText) {
  std::wstring query(searchText);
  // Appended before encoding, so the word takes the same path as the title; an empty searchText
  // searches for the word alone.
  query += kNotationWord;
  std::wstring url = kNotationSearchHost;
  url += L"/s?wd=";
  AppendPercentEncoded(url, Utf8(CodePoints(query)));
  return url;
}

}  // namespace songs
