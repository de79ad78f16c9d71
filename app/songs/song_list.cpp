#include "app/songs/song_list.h"

#include <algorithm>

#include "app/songs/song_file.h"
#include "platform/file_access.h"

namespace songs {

void SongList::LoadFromFileBytes(std::string_view bytes) { lines_ = ParseSongFile(bytes); }

void SongList::Append(std::string line) { lines_.push_back(std::move(line)); }

void SongList::Remove(const std::vector<int>& indices) {
  // Marking first lets the indices come in any order or repeat; those out of range are ignored.
  std::vector<bool> doomed(lines_.size(), false);
  bool any = false;
  for (int index : indices) {
    if (index >= 0 && static_cast<std::size_t>(index) < lines_.size()) {
      doomed[static_cast<std::size_t>(index)] = true;
      any = true;
    }
  }
  if (!any) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!doomed[i]) {
      if (kept != i) lines_[kept] = std::move(lines_[i]);
      ++kept;
    }
  }
  lines_.resize(kept);
}

SongFileSnapshot::SongFileSnapshot(const SongList& list) : bytes_(SerializeSongFile(list.Lines())) {}

bool SongFileSnapshot::WriteTo(const std::wstring& path) const {
  return platform::ReplaceWholeFile(path, bytes_);
}

}  // namespace songs
