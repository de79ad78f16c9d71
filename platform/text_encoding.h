#pragma once
// The edge between the GBK bytes of the settings and song files and the UTF-16 text of the user interface.
// Always code page 936, whatever the system's ANSI code page, so that the files are the same everywhere.
#include <string>
#include <string_view>

namespace platform {

inline constexpr unsigned kGbkCodePage = 936;

// Invalid byte sequences become replacement characters.
std::wstring FromGbk(std::string_view text);

// Characters that GBK cannot hold become '?'.
std::string ToGbk(std::wstring_view text);

// The first character of `text` that GBK cannot hold (a surrogate pair as one), for a message that names it;
// empty when every character fits, so that ToGbk changes nothing.
std::wstring FirstCharacterOutsideGbk(std::wstring_view text);

}  // namespace platform
