#pragma once
// A song line's initials: what the initial-letter search looks in. "青花瓷   C  大调" gives "qhc   C  dt".
#include <string>
#include <string_view>

namespace songs {

// ASCII bytes are kept as they are; a two-byte character with a pinyin reading becomes its lower-case initial
// letter; any other two-byte character (symbols, full-width letters, characters outside GB2312) and a lone
// last byte are kept unchanged. Input and result are GBK bytes.
std::string Initials(std::string_view gbkLine);
// The same into `initials`, whose earlier content is replaced: a search over many lines reuses one buffer.
void InitialsInto(std::string_view gbkLine, std::string& initials);

}  // namespace songs
