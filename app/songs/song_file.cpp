#include "app/songs/song_file.h"

namespace songs {

std::vector<std::string> ParseSongFile(std::string_view bytes) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    // Files saved by old editors end in a Ctrl+Z or NUL padding rather than at the last line end.
    if (bytes[begin] == '\0' || bytes[begin] == '\x1A') break;
    std::size_t end = bytes.find('\n', begin);
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) items.emplace_back(line);
    begin = next;
  }
  return items;
}

std::string SerializeSongFile(const std::vector<std::string>& items) {
  std::size_t size = 0;
  for (const auto& item : items) size += item.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const auto& item : items) {
    bytes += item;
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace songs
