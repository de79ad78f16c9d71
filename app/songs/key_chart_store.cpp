#include "app/songs/key_chart_store.h"

#include <cstddef>

#include "platform/file_access.h"

namespace songs {
namespace {

// A file larger than this is not a key chart file; reading stops before reserving memory for it.
constexpr std::size_t kMaxChartFileBytes = 16u << 20;
// What is kept aside may be anything the user put there; only its copy is bounded, far above any chart.
constexpr std::size_t kMaxKeptFileBytes = 256u << 20;

}  // namespace

std::optional<Grid> KeyChartStore::Load() {
  std::string bytes;
  switch (platform::ReadWholeFile(path_, kMaxChartFileBytes, bytes)) {
    case platform::FileReadStatus::kMissing:
      return std::nullopt;
    case platform::FileReadStatus::kFailed:
      keepBeforeWriting_ = true;
      return std::nullopt;
    case platform::FileReadStatus::kRead:
      break;
  }
  std::optional<Grid> grid = ParseGrid(bytes);
  if (!grid) keepBeforeWriting_ = true;
  return grid;
}

bool KeyChartStore::Save(const Grid& grid) {
  if (keepBeforeWriting_) {
    // Read again now: the file to keep is the one about to be replaced.
    std::string old;
    switch (platform::ReadWholeFile(path_, kMaxKeptFileBytes, old)) {
      case platform::FileReadStatus::kMissing:
        break;  // gone meanwhile: nothing left to keep
      case platform::FileReadStatus::kFailed:
        return false;  // cannot be copied, so it must not be overwritten either
      case platform::FileReadStatus::kRead:
        if (!platform::ReplaceWholeFile(BackupPath(), old)) return false;
        break;
    }
  }
  if (!platform::ReplaceWholeFile(path_, SerializeGrid(grid))) {
    // The backup, if one was just made, stays; making it again next time does no harm.
    return false;
  }
  keepBeforeWriting_ = false;
  return true;
}

}  // namespace songs
