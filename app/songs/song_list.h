#pragma once
// The song list as the program holds it: the lines of "dat.txt" as GBK bytes, in list order. The list box on
// the song page only shows these lines; adding, deleting, loading and saving go through here, and the search
// reads the lines from here, so a line's bytes are never changed by a trip through the user interface.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace songs {

class SongList {
 public:
  const std::vector<std::string>& Lines() const { return lines_; }
  std::size_t Size() const { return lines_.size(); }

  // The lines of a song file's bytes (ParseSongFile), replacing whatever the list held.
  void LoadFromFileBytes(std::string_view bytes);
  // Appends `line` as the new last line, whatever it holds.
  void Append(std::string line);
  // Removes the lines at `indices`, given in any order; indices outside the list and repeated ones are
  // ignored. The remaining lines keep their order.
  void Remove(const std::vector<int>& indices);

 private:
  std::vector<std::string> lines_;
};

// The bytes of the song file for the list as it is now, taken in one go: a save writes these, so nothing done
// to the list after the snapshot was taken can change what that save writes.
class SongFileSnapshot {
 public:
  explicit SongFileSnapshot(const SongList& list);
  const std::string& Bytes() const { return bytes_; }
  // Replaces the file at `path` as a whole with the snapshot (never leaving a half-written file); false
  // when it could not be written, the old file then being untouched.
  bool WriteTo(const std::wstring& path) const;

 private:
  std::string bytes_;
};

}  // namespace songs
