#include "audio/sound_loader.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <vector>

#include "audio/audio_tags.h"
#include "audio/content_sniffer.h"
#include "audio/mf_decoder.h"
#include "audio/resampler.h"
#include "audio/wav_reader.h"

namespace audio {
namespace {

// Enough to hold the chunk headers of nearly every WAVE file, and to find the first MPEG frame behind the
// padding and junk some taggers leave after their tags.
constexpr DWORD kHeadBytes = 64 * 1024;
constexpr size_t kWavPieceBytes = 256 * 1024;

class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : h_(h) {}
  ~FileHandle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

bool ReadAt(HANDLE file, uint64_t offset, uint8_t* buffer, size_t size) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
  size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 16u << 20));
    DWORD read = 0;
    if (!ReadFile(file, buffer + done, chunk, &read, nullptr) || read == 0) return false;
    done += read;
  }
  return true;
}

// Reads and decodes the sample data a piece at a time, so a long file never sits in memory twice.
bool DecodeOwnWav(HANDLE file, const uint8_t* head, size_t headSize, uint64_t fileSize, PcmSound* sound) {
  WavFormat format;
  if (!ReadWavHeader(head, headSize, fileSize, &format)) return false;
  const uint64_t frames = std::min(format.dataSize / format.blockAlign, MaxFramesAt(format.rate));
  if (frames == 0) return false;
  sound->samples.clear();
  sound->samples.reserve(static_cast<size_t>(frames) * (format.channels == 1 ? 1 : 2));
  const size_t pieceBytes = (kWavPieceBytes / format.blockAlign) * format.blockAlign;
  std::vector<uint8_t> piece(pieceBytes);
  uint64_t offset = format.dataOffset;
  for (uint64_t left = frames * format.blockAlign; left > 0;) {
    const auto bytes = static_cast<size_t>(std::min<uint64_t>(left, pieceBytes));
    if (!ReadAt(file, offset, piece.data(), bytes)) break;  // a file cut short plays what was read
    if (AppendWavData(format, piece.data(), bytes, frames, sound) == 0) break;
    offset += bytes;
    left -= bytes;
  }
  return sound->Frames() > 0;
}

bool ReadForTags(void* file, uint64_t offset, uint8_t* buffer, size_t size) {
  return ReadAt(static_cast<HANDLE>(file), offset, buffer, size);
}

std::shared_ptr<const PcmSound> Decode(const std::wstring& path, HANDLE file, uint64_t fileSize,
                                       uint32_t rate) {
  // The content is judged behind the tags, however large they are; the bytes up to the trailing tags only,
  // so that a file of nothing but tags is no audio.
  const AudioSpan span = LocateAudio(&ReadForTags, file, fileSize);
  if (span.empty()) return nullptr;
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(span.end - span.begin, kHeadBytes)));
  if (!ReadAt(file, span.begin, head.data(), head.size())) return nullptr;
  const AudioContainer container = SniffAudioContainer(head.data(), head.size());
  if (container == AudioContainer::kUnknown) return nullptr;
  PcmSound native;
  bool decoded = container == AudioContainer::kWave && span.begin == 0 &&
                 DecodeOwnWav(file, head.data(), head.size(), fileSize, &native);
  if (!decoded) decoded = DecodeWithMediaFoundation(path, container, &native);
  if (!decoded) return nullptr;
  auto converted = std::make_shared<PcmSound>();
  if (!Resample(native, rate, converted.get())) return nullptr;
  return converted;
}

}  // namespace

std::shared_ptr<const PcmSound> LoadSound(const std::wstring& path, uint32_t rate, SoundCache& cache,
                                          std::mutex& cacheLock, CacheEntry entry) {
  if (path.empty() || path.find(L'\0') != std::wstring::npos) return nullptr;
  // Sharing everything: the sound may be open in an editor, or being replaced, while a host plays it.
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return nullptr;
  }
  SoundKey key;
  key.path = path;
  key.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  key.writeTime = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  key.fileId = ((uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow) ^
               (uint64_t{info.dwVolumeSerialNumber} << 40);
  key.rate = rate;
  if (key.size == 0) return nullptr;
  {
    std::lock_guard<std::mutex> guard(cacheLock);
    if (auto cached = cache.Find(key)) return cached;
  }
  std::shared_ptr<const PcmSound> sound;
  try {
    sound = Decode(path, file.get(), key.size, rate);
  } catch (const std::bad_alloc&) {
    // A sound too large for the memory left: it does not play, the program goes on.
    return nullptr;
  }
  if (sound) {
    std::lock_guard<std::mutex> guard(cacheLock);
    if (entry == CacheEntry::kMakeRoom) {
      cache.Put(key, sound);
    } else {
      cache.PutIfRoom(key, sound);
    }
  }
  return sound;
}

}  // namespace audio
