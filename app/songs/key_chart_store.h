#pragma once
// Where the key chart's cells live on disk ("gjbg.ini", format in key_chart_file.h), and what happens to a
// file that is there but does not load: the chart starts with its titles only, and the file is kept beside
// as "gjbg.ini.bak" before the first save writes over it, so a damaged or foreign file is never simply lost.
#include <optional>
#include <string>

#include "app/songs/key_chart_file.h"

namespace songs {

inline constexpr wchar_t kBackupSuffix[] = L".bak";

class KeyChartStore {
 public:
  // `path`: the chart file.
  explicit KeyChartStore(std::wstring path) : path_(std::move(path)) {}

  // The chart the file holds; nothing when the file is missing or does not load (unreadable, damaged, cut
  // short, not a chart file). In the last case the file is marked to be kept before the next Save.
  std::optional<Grid> Load();

  // Writes `grid` over the file as a whole. When the file did not load, it is first copied to the path with
  // kBackupSuffix (replacing an older backup); if that copy cannot be made the file is left untouched and
  // the save fails. False when nothing was written; the next Save tries again, backup included.
  bool Save(const Grid& grid);

  const std::wstring& Path() const { return path_; }
  std::wstring BackupPath() const { return path_ + kBackupSuffix; }

 private:
  std::wstring path_;
  bool keepBeforeWriting_ = false;
};

}  // namespace songs
