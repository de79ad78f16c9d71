#include "app/songs/song_search.h"

#include <algorithm>

#include "app/songs/song_chars.h"
#include "app/songs/song_initials.h"

namespace songs {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `search` matches `text` at the character boundary `start`, covering whole characters of `text`.
// Only single-byte characters are compared without case: the second byte of a two-byte character may be
// an ASCII letter, but it is not one.
bool MatchesAt(std::string_view text, std::size_t start, std::string_view search) {
  std::size_t p = start;
  std::size_t s = 0;
  while (s < search.size()) {
    const std::size_t length = SongCharLength(text, p);
    if (s + length > search.size()) return false;  // the search text would end inside this character
    if (length == 1) {
      if (AsciiLower(text[p]) != AsciiLower(search[s])) return false;
    } else if (text.compare(p, 2, search.substr(s, 2)) != 0) {
      return false;
    }
    p += length;
    s += length;
  }
  return true;
}

// Whether `search` occurs in text[0, limit) starting at a character boundary of `text`.
bool OccursWithin(std::string_view text, std::size_t limit, std::string_view search) {
  limit = std::min(limit, text.size());
  for (std::size_t p = 0; p + search.size() <= limit; p += SongCharLength(text, p)) {
    if (MatchesAt(text, p, search)) return true;
  }
  return false;
}

// MatchesSearch with the initials computed into `initials`, a buffer kept from line to line.
bool MatchesWithBuffer(std::string_view gbkLine, std::string_view gbkSearch, std::string& initials) {
  if (gbkSearch.empty()) return false;
  InitialsInto(gbkLine, initials);
  return OccursWithin(initials, initials.size(), gbkSearch) ||
         OccursWithin(gbkLine, kLineHeadLength, gbkSearch);
}

}  // namespace

bool MatchesSearch(std::string_view gbkLine, std::string_view gbkSearch) {
  std::string initials;
  return MatchesWithBuffer(gbkLine, gbkSearch, initials);
}

std::vector<bool> SearchSelection(const std::vector<std::string>& lines, std::string_view search) {
  std::vector<bool> selected(lines.size(), false);
  if (search.empty()) return selected;
  std::string initials;
  for (std::size_t j = 0; j < lines.size(); ++j) selected[j] = MatchesWithBuffer(lines[j], search, initials);
  return selected;
}

}  // namespace songs
