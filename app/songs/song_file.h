#pragma once
// The song list file "dat.txt": one GBK line per list item, each ending in CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace songs {

// The list items held in the file's bytes, in file order. A line ends at LF, and a CR right before the LF
// is dropped (so is a CR that ends the file); a byte 0x00 or 0x1A where a line would begin ends the file;
// empty lines add nothing; a last line without a line end is kept.
std::vector<std::string> ParseSongFile(std::string_view bytes);

// The file's bytes for `items`: each item followed by CR LF. An empty list gives an empty file.
std::string SerializeSongFile(const std::vector<std::string>& items);

}  // namespace songs
