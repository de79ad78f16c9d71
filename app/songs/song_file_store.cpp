#include "app/songs/song_file_store.h"

#include <cstddef>

#include "platform/file_access.h"

namespace songs {
namespace {

// A song list is a few hundred lines; anything beyond this is not one.
constexpr std::size_t kMaxSongFileBytes = 64u << 20;
// What is kept aside may be anything the user put there; only its copy is bounded.
constexpr std::size_t kMaxKeptFileBytes = 256u << 20;

bool IsPadding(char c) { return c == '\0' || c == '\x1A' || c == '\r' || c == '\n'; }

}  // namespace

bool IsSongFileText(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return false;
  // Where the reading stops (a zero or Ctrl+Z where a line would begin, see ParseSongFile), only padding
  // may follow.
  std::size_t begin = 0;
  while (begin < bytes.size() && bytes[begin] != '\0' && bytes[begin] != '\x1A') {
    const std::size_t end = bytes.find('\n', begin);
    if (end == std::string_view::npos) return true;
    begin = end + 1;
  }
  for (std::size_t p = begin; p < bytes.size(); ++p) {
    if (!IsPadding(bytes[p])) return false;
  }
  return true;
}

SongFileLoad SongFileStore::Load(SongList& list) {
  list.LoadFromFileBytes({});
  std::string bytes;
  switch (platform::ReadWholeFile(path_, kMaxSongFileBytes, bytes)) {
    case platform::FileReadStatus::kMissing:
      return SongFileLoad::kMissing;
    case platform::FileReadStatus::kFailed:
      keepBeforeWriting_ = true;
      return SongFileLoad::kUnreadable;
    case platform::FileReadStatus::kRead:
      break;
  }
  if (!IsSongFileText(bytes)) {
    keepBeforeWriting_ = true;
    return SongFileLoad::kNotText;
  }
  list.LoadFromFileBytes(bytes);
  return SongFileLoad::kLoaded;
}

SongFileSave SongFileStore::Save(const SongFileSnapshot& snapshot) {
  if (keepBeforeWriting_) {
    // Read again now: the file to keep is the one about to be replaced.
    std::string old;
    switch (platform::ReadWholeFile(path_, kMaxKeptFileBytes, old)) {
      case platform::FileReadStatus::kMissing:
        break;  // gone meanwhile: nothing left to keep
      case platform::FileReadStatus::kFailed:
        return SongFileSave::kOldFileNotKept;
      case platform::FileReadStatus::kRead:
        if (!platform::ReplaceWholeFile(BackupPath(), old)) return SongFileSave::kOldFileNotKept;
        break;
    }
  }
  if (!snapshot.WriteTo(path_)) return SongFileSave::kNotWritten;
  keepBeforeWriting_ = false;
  return SongFileSave::kSaved;
}

}  // namespace songs
