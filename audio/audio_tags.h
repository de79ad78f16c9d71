#pragma once
// Where the audio of a file lies between the tags that players and shops put around it: ID3v2 tags in
// front (often holding a cover picture of several megabytes, and sometimes more than one in a row), APEv2,
// Lyrics3 and ID3v1 tags at the end. Each tag states its own size, so a tag of any size is stepped over
// without reading it.
#include <cstddef>
#include <cstdint>

namespace audio {

// Bytes of the ID3v2 tag starting at `p` (header, body and footer), or 0 when `p` holds no valid ID3v2
// header. `size` must be at least 10 for a tag to be seen.
uint64_t Id3v2TagBytes(const uint8_t* p, size_t size);

// How many bytes at the end of a file of `fileSize` bytes are tags (ID3v1, APEv2 with or without its
// header, Lyrics3 v2), given its last `size` bytes in `tail` (kTailBytes are enough). Tags that claim to
// be larger than the file count as absent. 0 when there is none.
inline constexpr size_t kTailBytes = 128 + 32 + 15;
uint64_t TrailingTagBytes(const uint8_t* tail, size_t size, uint64_t fileSize);

// The stretch of a file that holds its audio.
struct AudioSpan {
  uint64_t begin = 0;
  uint64_t end = 0;
  bool empty() const { return begin >= end; }
};

// Reads `size` bytes at `offset` of the file into `buffer`; false when the file has fewer bytes there.
using ReadBytesFn = bool (*)(void* context, uint64_t offset, uint8_t* buffer, size_t size);

// Steps over the leading and trailing tags of a file of `fileSize` bytes. Empty when the tags leave no
// byte between them, including a leading tag whose stated size runs past the end of the file.
AudioSpan LocateAudio(ReadBytesFn read, void* context, uint64_t fileSize);

}  // namespace audio
