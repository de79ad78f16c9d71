#pragma once
// The address opened by "远程搜索": a web search for a song's numbered notation.
#include <string>
#include <string_view>

namespace songs {

// A search page that takes its query in "wd" at the path "/s".
inline constexpr wchar_t kNotationSearchHost[] = L"https://www.baidu.com";

// kNotationSearchHost + "/s?wd=" + the query, where the query is searchText followed by "简谱", encoded as
// UTF-8 and percent-encoded byte by byte except for the unreserved characters A-Z a-z 0-9 - . _ ~. So '&',
// '#', '+', '%' or spaces in a song title stay part of the query and cannot change the address. Unpaired
// UTF-16 surrogates are encoded as U+FFFD.
std::wstring NotationSearchUrl(std::wstring_view searchText);

}  // namespace songs
