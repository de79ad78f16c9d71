#pragma once
// A file as it was when it was read: its path, size and last-write time. The same stamp later means the
// same content, as far as anything kept about the file (its loudness) is concerned.
#include <cstdint>
#include <string>

namespace audio {

struct FileStamp {
  std::wstring path;
  uint64_t size = 0;
  uint64_t writeTime = 0;  // in the system's 100 ns units

  bool operator==(const FileStamp&) const = default;
};

}  // namespace audio
