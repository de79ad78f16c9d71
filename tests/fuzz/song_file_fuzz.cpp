// libFuzzer target: the song list file. Any bytes parse into items that hold no line end and are never
// empty, and whatever parses is saved and loaded back unchanged, byte for byte after the first save.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/songs/song_file.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "song_file_fuzz: %s\n", what);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> items = songs::ParseSongFile(bytes);

  std::size_t total = 0;
  std::size_t next = 0;  // where the previous item ended in the file
  for (const std::string& item : items) {
    if (item.empty()) Fail("an empty item");
    if (item.find('\n') != std::string::npos) Fail("an item holds a line feed");
    if (item.front() == '\0' || item.front() == '\x1A') Fail("an item starts with an end-of-file byte");
    // Every item is a line of the file as it stands, in file order.
    next = bytes.find(item, next);
    if (next == std::string::npos) Fail("an item is not in the file, or out of order");
    next += item.size();
    total += item.size();
  }
  if (total > size) Fail("the items hold more bytes than the file");

  const std::string saved = songs::SerializeSongFile(items);
  if (saved.size() != total + 2 * items.size()) Fail("the saved file is not the items and their line ends");
  if (songs::ParseSongFile(saved) != items) Fail("the saved items do not load back");
  if (songs::SerializeSongFile(songs::ParseSongFile(saved)) != saved) Fail("a second save differs");
  return 0;
}
