#pragma once
// Where the song list lives on disk ("dat.txt", format in song_file.h), and what happens to a file that is
// there but was not read as a song list: one that could not be read at all (held open by another program) or
// that is not GBK text (a UTF-16 file). The list then starts empty, the song page says so, and the first
// "保存" keeps the file as it was beside it as "dat.txt.bak" before writing over it, as the key chart does:
// a list that failed to load is never simply replaced by what was added since.
#include <string>
#include <string_view>
#include <utility>

#include "app/songs/song_list.h"

namespace songs {

inline constexpr wchar_t kSongBackupSuffix[] = L".bak";

enum class SongFileLoad {
  kLoaded,      // the file's lines are in the list
  kMissing,     // no file yet: an empty list, the first save creates it
  kUnreadable,  // the file is there but could not be read
  kNotText,     // the file was read but is not a GBK text file
};

enum class SongFileSave {
  kSaved,
  kNotWritten,      // the file could not be written; it is as it was
  kOldFileNotKept,  // the file that did not load could not be copied aside, so it was not written over
};

// True for the bytes of a song file: GBK lines, possibly followed by the zero or Ctrl+Z padding old editors
// leave. False for a file with a UTF-16 byte-order mark, or one whose lines stop at a zero byte with more
// text after it (UTF-16 without a mark), whose text a save would lose.
bool IsSongFileText(std::string_view bytes);

class SongFileStore {
 public:
  explicit SongFileStore(std::wstring path) : path_(std::move(path)) {}

  // Reads the file into `list` (an empty list unless kLoaded). After kUnreadable or kNotText the file is
  // marked to be kept before the next Save.
  SongFileLoad Load(SongList& list);

  // Writes the snapshot over the file as a whole. When the file did not load, it is first copied to the
  // path with kSongBackupSuffix (replacing an older backup); when that copy cannot be made, the file is left
  // untouched. After a failure the next Save tries again, backup included.
  SongFileSave Save(const SongFileSnapshot& snapshot);

  const std::wstring& Path() const { return path_; }
  std::wstring BackupPath() const { return path_ + kSongBackupSuffix; }

 private:
  std::wstring path_;
  bool keepBeforeWriting_ = false;
};

}  // namespace songs
