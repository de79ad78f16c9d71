#pragma once
// The measured loudness of every sound the board has decoded, kept in "data\响度.txt" so that the first
// press after a start, and of a newly imported sound, is already levelled. One file per line, GBK (its
// path) and ASCII (the rest), CR LF:
//   integrated LUFS <TAB> true peak dBTP <TAB> size in bytes <TAB> last-write time <TAB> path
// with "-inf" for a sound too quiet to measure; lines starting with "#" and lines that do not read are
// skipped. A record holds only while its file is unchanged: the same size and last-write time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/loudness_meter.h"

namespace soundpad {

struct LoudnessRecord {
  std::string gbkPath;
  uint64_t size = 0;
  uint64_t writeTime = 0;
  audio::Loudness loudness;
};

class LoudnessRecords {
 public:
  // Files beyond this many are forgotten, those measured longest ago first: sixty slots use far fewer.
  static constexpr size_t kMostRecords = 600;

  static LoudnessRecords Parse(std::string_view text);
  std::string Format() const;

  // The loudness of the file of that path, size and write time. A file of another path with the same size
  // and write time is a copy of it (an import copies, then renames, keeping the write time), so its record
  // stands for it too.
  std::optional<audio::Loudness> Find(std::string_view gbkPath, uint64_t size, uint64_t writeTime) const;
  // Keeps `record` as the newest, in place of any other of its path. False when it was kept already, as it
  // is (nothing to save).
  bool Put(const LoudnessRecord& record);

  size_t Count() const { return records_.size(); }

 private:
  std::vector<LoudnessRecord> records_;  // oldest first
};

}  // namespace soundpad
