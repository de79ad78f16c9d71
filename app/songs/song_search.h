#pragma once
// The initial-letter search of the song page: which lines of the song list the search box text selects.
// All texts are GBK bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace songs {

// Bytes of a line's start that are searched as they are, besides its initials: room for six Chinese
// characters.
inline constexpr std::size_t kLineHeadLength = 13;

// True when gbkSearch occurs, ignoring the case of ASCII letters, in the initials of gbkLine or within the
// first kLineHeadLength bytes of gbkLine itself. An occurrence starts and ends at character boundaries: it
// never begins at the second byte of a two-byte character, and in the head of the line it must lie wholly
// within the first 13 bytes, so a character cut in half by that limit cannot be matched. An empty search
// text matches nothing.
bool MatchesSearch(std::string_view gbkLine, std::string_view gbkSearch);

// The selection state of every line, in order: element j tells whether lines[j] matches `search`. Every line
// is tested; nothing is filtered or reordered. An empty search selects nothing.
std::vector<bool> SearchSelection(const std::vector<std::string>& lines, std::string_view search);

}  // namespace songs
