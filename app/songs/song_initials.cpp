/*
 * Walks the line one character at a time, so a trail byte that looks like an ASCII letter is never
 * taken for one.
 */
#include "app/songs/song_initials.h"

#include "app/songs/pinyin_table.h"
#include "app/songs/song_chars.h"

namespace songs {

std::string Initials(std::string_view gbkLine) {
  std::string initials;
  InitialsInto(gbkLine, initials);
  return initials;
}

// `gbkLine` must not view `initials` itself, which is cleared before the line is read.
void InitialsInto(std::string_view gbkLine, std::string& initials) {
  initials.clear();
  // Enough for the whole result, since no character adds more bytes than it had.
  initials.reserve(gbkLine.size());
  for (std::size_t p = 0; p < gbkLine.size();) {
    const std::size_t length = SongCharLength(gbkLine, p);
    const char letter = length == 2 ? PinyinInitial(static_cast<unsigned char>(gbkLine[p]),
                                                    static_cast<unsigned char>(gbkLine[p + 1]))
                                    : 0;
    if (letter != 0) {
      initials.push_back(letter);
    } else {
      initials.append(gbkLine.substr(p, length));
    }
    p += length;
  }
}

}  // namespace songs
