#include "audio/sound_loader.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <new>
#include <thread>
#include <vector>

#include "audio/acm_mp3_decoder.h"
#include "audio/audio_tags.h"
#include "audio/content_sniffer.h"
#include "audio/mf_decoder.h"
#include "audio/mpeg_segments.h"
#include "audio/pcm_sink.h"
#include "audio/resampler.h"
#include "audio/wav_reader.h"

namespace audio {
namespace {

// Enough to hold the chunk headers of nearly every WAVE file, and to find the first MPEG frame behind the
// padding and junk some taggers leave after their tags.
constexpr DWORD kHeadBytes = 64 * 1024;
// WAVE data is read a small piece first, so the first frames are ready at once, then in larger pieces.
// Each piece is twice the one before, up to the largest.
constexpr size_t kFirstWavPieceBytes = 16 * 1024;
constexpr size_t kWavPieceBytes = 256 * 1024;
// A new sound is handed out once this much of it is decoded (or all of it): a few milliseconds of work
// that keeps a device buffer or two of margin ahead of the playing position on a busy machine, as the
// decoder, many times faster than playback, pulls ahead from there on.
constexpr uint32_t kStartMilliseconds = 200;
// A decode that has given no frame by then (a codec that hangs, a file on a share that stopped answering)
// is not waited for any longer: the load gets nothing, as for a file that cannot play. A cold start of
// Media Foundation on a busy machine takes a fraction of it.
constexpr unsigned kFirstFramesDeadlineMs = 3000;
// A decoder a window ahead of the playing position of a long sound looks again this often whether the
// position has moved on (or gone back), and whether it is still wanted.
constexpr unsigned kWindowPollMs = 5;
// After the end of a long sound the decoder waits for a restart, which parks the readers and wakes it, or
// for the last reader to go; meanwhile it frees what the readers leave behind this often. Reader positions
// move on without telling, and the sound's last blocks are freed this much later at most.
constexpr unsigned kEndedLookMs = 1000;
// A sound cut off by the next press before its decode ended is decoded on to its end, for the cache, only
// when it is short: effects are, and the next press of the button then finds it. A long one decoded for
// nobody would cost its whole size at every press of a quick host (twenty 10-minute files pressed in turn
// ran twenty whole decodes at once, past 2 GB).
constexpr uint32_t kFinishCutOffSeconds = 60;
// How long a rewind waits for the readers to leave the frames it drops (they are in them for one device
// buffer at most).
constexpr unsigned kRewindWaitMs = 2000;

std::atomic<uint64_t> gDecodesStarted{0};
std::atomic<SoundDecoder> gDecoderForTesting{nullptr};

// The stalled-share seam: file opens wait on `StallRelease` while the flag is set.
std::atomic<bool> gStallOpens{false};
std::atomic<int> gStalled{0};
HANDLE StallRelease() {
  static const HANDLE release = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  return release;
}

void StallHereIfAsked() {
  if (!gStallOpens.load(std::memory_order_acquire) || StallRelease() == nullptr) return;
  gStalled.fetch_add(1);
  WaitForSingleObject(StallRelease(), INFINITE);
  gStalled.fetch_sub(1);
}

struct Measured {
  std::mutex lock;
  MeasuredHook hook = nullptr;
  void* context = nullptr;
};

Measured& TheMeasured() {
  static Measured* measured = new Measured;  // told from decoder threads that may outlive static destruction
  return *measured;
}

void TellMeasured(const SoundKey& key, const Loudness& loudness) {
  Measured& m = TheMeasured();
  std::lock_guard<std::mutex> guard(m.lock);
  if (m.hook != nullptr) m.hook(FileStamp{key.path, key.size, key.writeTime}, loudness, m.context);
}

// The decode threads still running, by their sound, and the stop epoch: StopDecodes ends every decode of an
// earlier epoch for good, and no load begun before it starts a decode after it.
struct RunningDecodes {
  std::mutex lock;
  std::map<const DecodedSound*, HANDLE> threads;  // handles owned here
  uint64_t epoch = 0;
};

RunningDecodes& Running() {
  static RunningDecodes* running = new RunningDecodes;  // decode threads may outlive static destruction
  return *running;
}

std::atomic<uint64_t> gStopEpoch{0};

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
  HANDLE release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }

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

bool ReadForTags(void* file, uint64_t offset, uint8_t* buffer, size_t size) {
  return ReadAt(static_cast<HANDLE>(file), offset, buffer, size);
}

// Converts what a decoder hands over to the device's rate and appends it to the sound; tells the decoder to
// stop once only the decoder still holds the sound, or when the leading reader of a long sound went back
// before the frames held (the decode is then run again from the file's start, its first frames skipped).
class SoundWriter : public PcmSink {
 public:
  // `owner` is the decoder's own reference to the sound.
  SoundWriter(const std::shared_ptr<DecodedSound>& owner, uint32_t rate, uint64_t epoch, const SoundKey& key,
              SoundCache& cache, std::mutex& cacheLock)
      : owner_(owner),
        sound_(*owner),
        rate_(rate),
        epoch_(epoch),
        key_(key),
        cache_(cache),
        cacheLock_(cacheLock) {}

  bool Begin(uint32_t rate, int channels) override {
    if (channels_ == 0 || !passBegun_) {
      // A pass after a rewind goes on in the channels the sound began with, whatever it finds.
      const int soundChannels = channels_ == 0 ? channels : channels_;
      if (channels < 1 || channels > 2 || !converter_.Start(rate, rate_, soundChannels)) return false;
      if (channels_ == 0) sound_.SetChannels(static_cast<uint16_t>(channels));
      if (measuring_) measuring_ = meter_.Begin(rate, channels);
      channels_ = soundChannels;
      inChannels_ = channels;
      passBegun_ = true;
      return true;
    }
    // The format changed inside the file: what came before ends here, and the rest is converted to the
    // channels the sound began with, at the device's rate as ever.
    Flush();
    if (channels < 1 || channels > 2 || !converter_.Start(rate, rate_, channels_)) return false;
    inChannels_ = channels;
    if (measuring_) measuring_ = meter_.Begin(rate, channels);
    return true;
  }

  bool Add(const int16_t* samples, size_t frames) override {
    if (Abandoned()) return false;
    // Measured at the file's own rate and layout, before the conversion to the device's.
    if (measuring_) meter_.Add(samples, frames);
    if (inChannels_ != channels_) samples = MatchChannels(samples, frames);
    converted_.clear();
    converter_.Push(samples, frames, &converted_);
    return Put();
  }

  void End() override { ended_ = true; }

  // The frames the converter still holds.
  void Flush() {
    if (channels_ > 0 && passBegun_ && !Abandoned() && !rewind_) {
      converted_.clear();
      converter_.Finish(&converted_);
      Put();
    }
  }

  // The leading reader went back before the frames held: the sound has been rewound, and the decode runs
  // again from the file's start; what it gives up to the end of the kept start is known already.
  bool RewindAsked() const { return rewind_; }
  void StartAgain() {
    measuring_ = false;  // measured on the first pass
    rewind_ = false;
    ended_ = false;
    passBegun_ = false;
    skip_ = sound_.KeptStartFrames();
  }

  // The file's headers tell its playing time: a sound longer than may be kept whole plays through its window
  // from the first frame on, so its decode never holds the whole-sound size for a moment.
  void ExpectSeconds(double seconds) {
    const double frames = seconds * rate_;
    expectedFrames_ = frames > 0 ? static_cast<uint64_t>(std::min(frames, 1e18)) : 0;
    if (frames > static_cast<double>(sound_.WholeCapacityFrames())) sound_.PlayThroughWindow();
  }

  // Whether the sound is played through a window: a long one. It is then no longer found as decoding,
  // since a second stream of the file cannot share the window, and it is never kept in the cache.
  bool NoteWindowed() {
    if (!sound_.Windowed()) return false;
    if (!windowNoted_) {
      windowNoted_ = true;
      std::lock_guard<std::mutex> guard(cacheLock_);
      cache_.EndDecoding(key_, owner_, false);
    }
    return true;
  }

  // After the end of a long sound: waits until the leading reader goes back (true) or nobody wants the
  // sound any more (false), meanwhile freeing what the readers leave behind.
  bool WaitForRewind() {
    while (!Abandoned()) {
      const uint64_t changes = sound_.ReaderChanges();
      if (sound_.WaitForRoom(0) == DecodedSound::Room::kRewind) return true;
      sound_.WaitForReaders(changes, kEndedLookMs);
    }
    return false;
  }

  // Nobody plays, caches or waits for the sound (and no press wants it kept), or the engine closed since the
  // decode began: it is decoded no further. Once given up it stays so, and it is no longer found as decoding,
  // so that no load joins it afterwards to get a sound cut short: loads join under the cache's lock, which is
  // where the count of holders is looked at.
  bool Abandoned() {
    if (givenUp_) return true;
    if (gStopEpoch.load(std::memory_order_acquire) != epoch_) {
      givenUp_ = true;
    } else if (owner_.use_count() == 1) {
      std::lock_guard<std::mutex> guard(cacheLock_);
      // A sound a press asked for goes on to its end when its stream was cut off early (the host pressed
      // another button), as long as the cache is to keep it whole: the next press of the button finds it
      // there rather than decoding the file again.
      const uint64_t shortFrames = uint64_t{rate_} * kFinishCutOffSeconds;
      const bool shortSound = sound_.Frames() <= shortFrames && expectedFrames_ <= shortFrames;
      givenUp_ = owner_.use_count() == 1 &&
                 (sound_.Windowed() || !shortSound || !cache_.DecodingForAPress(key_, owner_));
    }
    if (givenUp_) {
      std::lock_guard<std::mutex> guard(cacheLock_);
      cache_.EndDecoding(key_, owner_, false);
    }
    return givenUp_;
  }

  // The sound holds the whole file: it may stand for the file in the cache (unless it is windowed). A
  // decode that broke off left a sound that plays what it has, but is not kept as the file's.
  bool Whole() const { return ended_; }

  // After the first pass: a pass that read the file to its end has measured it.
  void TellLoudness() {
    if (!measuring_) return;
    measuring_ = false;
    if (ended_ && !givenUp_ && meter_.Frames() > 0) TellMeasured(key_, meter_.Finish());
  }

 private:
  // Appends what the converter gave, past the frames a rewound pass skips, waiting while the window of a
  // long sound is full. False: stop this pass.
  bool Put() {
    const int16_t* samples = converted_.data();
    size_t frames = converted_.size() / channels_;
    if (skip_ > 0) {
      const auto skipped = static_cast<size_t>(std::min<uint64_t>(skip_, frames));
      skip_ -= skipped;
      samples += skipped * channels_;
      frames -= skipped;
    }
    while (frames > 0) {
      const size_t taken = sound_.Append(samples, frames);
      samples += taken * channels_;
      frames -= taken;
      NoteWindowed();
      if (frames == 0) break;
      if (Abandoned()) return false;
      if (sound_.WaitForRoom(kWindowPollMs) == DecodedSound::Room::kRewind) {
        rewind_ = true;
        return false;
      }
    }
    return true;
  }

  // A part in mono within a stereo sound is heard on both sides; a stereo part within a mono sound, mixed.
  const int16_t* MatchChannels(const int16_t* samples, size_t frames) {
    matched_.resize(frames * channels_);
    for (size_t f = 0; f < frames; ++f) {
      if (channels_ == 2) {
        matched_[2 * f] = matched_[2 * f + 1] = samples[f];
      } else {
        matched_[f] = static_cast<int16_t>((samples[2 * f] + samples[2 * f + 1]) / 2);
      }
    }
    return matched_.data();
  }

  const std::shared_ptr<DecodedSound>& owner_;
  DecodedSound& sound_;
  const uint32_t rate_;
  const uint64_t epoch_;
  const SoundKey& key_;
  SoundCache& cache_;
  std::mutex& cacheLock_;
  int channels_ = 0;    // the sound's
  int inChannels_ = 0;  // the decoder's, in the current part
  bool ended_ = false;
  bool givenUp_ = false;
  bool passBegun_ = false;
  bool rewind_ = false;
  bool windowNoted_ = false;
  uint64_t skip_ = 0;            // frames a pass after a rewind drops: the kept start has them
  uint64_t expectedFrames_ = 0;  // the length the file's headers tell, at the device's rate; 0 unknown
  bool measuring_ = true;
  LoudnessMeter meter_;
  RateConverter converter_;
  std::vector<int16_t> converted_;
  std::vector<int16_t> matched_;
};

// Reads and decodes the sample data a piece at a time.
bool DecodeOwnWav(HANDLE file, const uint8_t* head, size_t headSize, uint64_t fileSize, PcmSink& sink) {
  WavFormat format;
  if (!ReadWavHeader(head, headSize, fileSize, &format)) return false;
  const uint64_t frames = format.dataSize / format.blockAlign;
  if (frames == 0) return false;
  std::vector<uint8_t> piece(std::max<size_t>(kWavPieceBytes, format.blockAlign));
  PcmSound decoded;
  uint64_t offset = format.dataOffset;
  bool begun = false;
  size_t pieceBytes = kFirstWavPieceBytes;
  for (uint64_t left = frames * format.blockAlign; left > 0;) {
    const size_t whole = std::max<size_t>(pieceBytes / format.blockAlign, 1) * format.blockAlign;
    const auto bytes = static_cast<size_t>(std::min<uint64_t>(left, whole));
    if (!ReadAt(file, offset, piece.data(), bytes)) break;  // a file cut short plays what was read
    decoded.samples.clear();
    if (AppendWavData(format, piece.data(), bytes, frames, &decoded) == 0) break;
    if (!begun && !sink.Begin(decoded.rate, decoded.channels)) return false;
    begun = true;
    if (!sink.Add(decoded.samples.data(), decoded.Frames())) break;
    offset += bytes;
    left -= bytes;
    pieceBytes = std::min(pieceBytes * 2, kWavPieceBytes);
    if (left == 0) sink.End();
  }
  return begun;
}

struct DecodeJob {
  std::wstring path;
  HANDLE file = INVALID_HANDLE_VALUE;
  uint64_t fileSize = 0;
  AudioContainer container = AudioContainer::kUnknown;
  bool ownWav = false;
  AudioSpan span;
  std::vector<uint8_t> head;
  SoundKey key;
  std::shared_ptr<DecodedSound> sound;
  SoundCache* cache = nullptr;
  std::mutex* cacheLock = nullptr;
  uint64_t epoch = 0;
};

// The decoders a file is tried with, in order; a rewound long sound is decoded again by the one that took it.
enum class DecodePath { kNone, kTesting, kOwnWav, kAcmParts, kMediaFoundation, kAcm };

bool DecodeBy(DecodePath path, DecodeJob& job, const std::vector<MpegSegment>& parts, SoundDecoder testing,
              SoundWriter& writer) {
  switch (path) {
    case DecodePath::kTesting:
      return testing(job.path, writer);
    case DecodePath::kOwnWav:
      return DecodeOwnWav(job.file, job.head.data(), job.head.size(), job.fileSize, writer);
    case DecodePath::kAcmParts:
    case DecodePath::kAcm:
      return DecodeMp3WithAcm(job.file, parts, writer);
    case DecodePath::kMediaFoundation:
      return DecodeWithMediaFoundation(job.path, job.container, writer);
    case DecodePath::kNone:
      break;
  }
  return false;
}

// The first pass over the file: the first decoder that takes it. Returns the one that did.
DecodePath FirstPass(DecodeJob& job, const std::vector<MpegSegment>& parts, SoundDecoder testing,
                     SoundWriter& writer, bool* decoded) {
  *decoded = false;
  if (testing != nullptr) {
    *decoded = testing(job.path, writer);
    return DecodePath::kTesting;
  }
  if (job.ownWav) {
    *decoded = DecodeOwnWav(job.file, job.head.data(), job.head.size(), job.fileSize, writer);
    if (*decoded) return DecodePath::kOwnWav;
  }
  // MP3s joined in different formats go through the system's Layer-3 codec part by part: Media
  // Foundation's MP3 source may end the sound where the first part ends.
  if (parts.size() > 1) {
    *decoded = DecodeMp3WithAcm(job.file, parts, writer);
    if (*decoded) return DecodePath::kAcmParts;
  }
  if (!writer.Abandoned() && job.sound->Frames() == 0) {
    *decoded = DecodeWithMediaFoundation(job.path, job.container, writer);
    if (*decoded) return DecodePath::kMediaFoundation;
  }
  // Without Media Foundation (or a decoder of it for this file), MP3 goes through the system's Layer-3
  // codec.
  if (!writer.Abandoned() && job.sound->Frames() == 0 && !parts.empty()) {
    *decoded = DecodeMp3WithAcm(job.file, parts, writer);
    if (*decoded) return DecodePath::kAcm;
  }
  return DecodePath::kNone;
}

// The playing time the file's headers give: the frames of its MPEG parts, or the sample data of a WAVE
// file; 0 when they tell none (the sound is then found to be long as it decodes).
double PlayingSeconds(const DecodeJob& job, const std::vector<MpegSegment>& parts) {
  double seconds = 0;
  for (const MpegSegment& part : parts)
    if (part.format.rate > 0) seconds += static_cast<double>(part.samples) / part.format.rate;
  WavFormat format;
  if (job.container == AudioContainer::kWave &&
      ReadWavHeader(job.head.data(), job.head.size(), job.fileSize - job.span.begin, &format) &&
      format.rate > 0 && format.blockAlign > 0)
    seconds = static_cast<double>(format.dataSize / format.blockAlign) / format.rate;
  return seconds;
}

void RunDecode(DecodeJob& job) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  bool decoded = false;
  {
    SoundWriter writer(job.sound, job.key.rate, job.epoch, job.key, *job.cache, *job.cacheLock);
    try {
      const SoundDecoder decoderForTesting = gDecoderForTesting.load();
      std::vector<MpegSegment> parts;
      if (decoderForTesting == nullptr && job.container == AudioContainer::kMpegAudio)
        parts = ScanMpegSegments(&ReadForTags, job.file, job.span);
      // The headers describe what the system's decoders make of the file, not what a test's decoder hands.
      if (decoderForTesting == nullptr) writer.ExpectSeconds(PlayingSeconds(job, parts));
      const DecodePath path = FirstPass(job, parts, decoderForTesting, writer, &decoded);
      writer.Flush();
      if (decoded) writer.TellLoudness();
      // A long sound plays through a window: whenever its leading reader goes back before the frames held
      // (a restart), the file is decoded again behind the kept start; once it is decoded to the end, the
      // decoder waits for that until nobody holds the sound any more.
      while (decoded && writer.NoteWindowed() && !writer.Abandoned()) {
        if (!writer.RewindAsked()) {
          if (!writer.Whole()) break;  // broke off: it plays what it has
          job.sound->Finish();
          if (!writer.WaitForRewind()) break;
        }
        if (!job.sound->Rewind(kRewindWaitMs)) break;
        writer.StartAgain();
        decoded = DecodeBy(path, job, parts, decoderForTesting, writer);
        writer.Flush();
      }
    } catch (const std::bad_alloc&) {
      // A sound too large for the memory left ends where the memory did, and is not kept; the program goes
      // on.
      decoded = false;
    }
    const bool givenUp = writer.Abandoned();
    const bool keep =
        decoded && writer.Whole() && !givenUp && !job.sound->Windowed() && job.sound->Frames() > 0;
    {
      std::lock_guard<std::mutex> guard(*job.cacheLock);
      job.cache->EndDecoding(job.key, job.sound, keep);
    }
    if (givenUp) job.sound->MarkGivenUp();
    // Last: whoever waits for the whole sound finds it in the cache.
    job.sound->Finish();
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

DWORD WINAPI DecodeThread(void* param) {
  std::unique_ptr<DecodeJob> job(static_cast<DecodeJob*>(param));
  RunDecode(*job);
  CloseHandle(job->file);
  RunningDecodes& running = Running();
  std::lock_guard<std::mutex> guard(running.lock);
  auto found = running.threads.find(job->sound.get());
  if (found != running.threads.end()) {
    CloseHandle(found->second);
    running.threads.erase(found);
  }
  return 0;
}

// The priority a decode started or joined from this thread runs at: the caller's (the start-up prefetch
// decodes below the GUI thread), but never above normal: a press's worker waits for its sound above it.
int DecodePriority() { return std::min(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL); }

// A load that will play a sound decoding at a low priority (begun ahead of need) lifts its decode to the
// loader's own priority at once, so that it keeps ahead of the playing position from the first frame.
void RaiseDecode(const DecodedSound* sound) {
  const int wanted = DecodePriority();
  RunningDecodes& running = Running();
  std::lock_guard<std::mutex> guard(running.lock);
  auto found = running.threads.find(sound);
  if (found == running.threads.end()) return;
  if (GetThreadPriority(found->second) < wanted) SetThreadPriority(found->second, wanted);
}

}  // namespace

uint64_t DecodeEpoch() { return gStopEpoch.load(std::memory_order_acquire); }

std::shared_ptr<const DecodedSound> StartSound(const std::wstring& path, uint32_t rate, SoundCache& cache,
                                               std::mutex& cacheLock, CacheEntry entry, uint64_t loadEpoch,
                                               FileStamp* stamp) {
  if (path.empty() || path.find(L'\0') != std::wstring::npos || rate < kMinRate || rate > kMaxRate)
    return nullptr;
  StallHereIfAsked();
  // Sharing everything: the sound may be open in an editor, or being replaced, while a host plays it.
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return nullptr;
  }
  auto job = std::make_unique<DecodeJob>();
  SoundKey& key = job->key;
  key.path = path;
  key.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  key.writeTime = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  key.fileId = ((uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow) ^
               (uint64_t{info.dwVolumeSerialNumber} << 40);
  key.rate = rate;
  if (key.size == 0) return nullptr;
  if (stamp != nullptr) *stamp = FileStamp{key.path, key.size, key.writeTime};
  const bool makeRoom = entry == CacheEntry::kMakeRoom;
  const uint64_t epoch = loadEpoch == kCurrentEpoch ? DecodeEpoch() : loadEpoch;
  if (epoch != DecodeEpoch()) return nullptr;
  std::shared_ptr<const DecodedSound> sound;
  bool joined = false;
  try {
    job->sound = std::make_shared<DecodedSound>(rate, MaxFramesAt(rate));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  {
    // Looking for the sound and recording its decode are one step: a press and the prefetch that come
    // for one file together decode it once.
    std::lock_guard<std::mutex> guard(cacheLock);
    sound = cache.Find(key);
    if (!sound) {
      sound = cache.FindDecoding(key, makeRoom);
      joined = sound != nullptr;
    }
    if (!sound) cache.AddDecoding(key, job->sound, makeRoom);
  }
  const size_t startFrames = std::max<size_t>(uint64_t{rate} * kStartMilliseconds / 1000, 1);
  if (!sound) {
    // Not audio after all: the decode recorded ends at once, and a load that joined it gets nothing.
    auto refuse = [&] {
      {
        std::lock_guard<std::mutex> guard(cacheLock);
        cache.EndDecoding(key, job->sound, false);
      }
      job->sound->Finish();
      return nullptr;
    };
    try {
      // The content is judged behind the tags, however large they are; the bytes up to the trailing tags
      // only, so that a file of nothing but tags is no audio.
      const AudioSpan span = LocateAudio(&ReadForTags, file.get(), key.size);
      if (span.empty()) return refuse();
      job->head.resize(static_cast<size_t>(std::min<uint64_t>(span.end - span.begin, kHeadBytes)));
      if (!ReadAt(file.get(), span.begin, job->head.data(), job->head.size())) return refuse();
      job->container = SniffAudioContainer(job->head.data(), job->head.size());
      if (job->container == AudioContainer::kUnknown) return refuse();
      job->ownWav = job->container == AudioContainer::kWave && span.begin == 0;
      job->span = span;
      job->path = path;
      job->fileSize = key.size;
      job->cache = &cache;
      job->cacheLock = &cacheLock;
      job->epoch = epoch;
    } catch (const std::bad_alloc&) {
      return refuse();
    }
    sound = job->sound;
    job->file = file.release();
    DecodeJob* started = job.release();
    RunningDecodes& running = Running();
    HANDLE thread = nullptr;
    {
      // Registered under the same lock StopDecodes takes: a load begun before it starts no decode after it.
      std::lock_guard<std::mutex> guard(running.lock);
      if (running.epoch == epoch) {
        thread = CreateThread(nullptr, 0, &DecodeThread, started, CREATE_SUSPENDED, nullptr);
        if (thread != nullptr) {
          HANDLE kept = nullptr;
          DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &kept, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
          if (kept != nullptr) running.threads[sound.get()] = kept;
        }
      }
    }
    gDecodesStarted.fetch_add(1, std::memory_order_relaxed);
    if (thread == nullptr) {
      DecodeThread(started);  // no thread to be had (or the engine closed just now): decode here
    } else {
      // At the caller's priority: the start-up prefetch decodes below the GUI thread, a press at its level.
      SetThreadPriority(thread, DecodePriority());
      ResumeThread(thread);
      CloseHandle(thread);
    }
  } else if (joined && makeRoom) {
    RaiseDecode(sound.get());
  }
  if (makeRoom) sound->MarkPlayed();
  if (sound->WaitForFrames(startFrames, kFirstFramesDeadlineMs) == 0) return nullptr;
  return sound;
}

std::shared_ptr<const DecodedSound> LoadSound(const std::wstring& path, uint32_t rate, SoundCache& cache,
                                              std::mutex& cacheLock, CacheEntry entry, uint64_t epoch) {
  auto sound = StartSound(path, rate, cache, cacheLock, entry, epoch);
  if (!sound) return nullptr;
  sound->WaitUntilComplete();
  // A decode given up before its end (the engine closed under it) loaded nothing, however much it decoded;
  // one that broke on the file's content plays what it has.
  if (sound->GivenUp()) return nullptr;
  return sound;
}

namespace {

// Takes what a decoder hands over into a loudness meter only; stops when the engine's decodes are stopped.
class MeterSink : public PcmSink {
 public:
  explicit MeterSink(uint64_t epoch) : epoch_(epoch) {}
  bool Begin(uint32_t rate, int channels) override { return meter_.Begin(rate, channels) || true; }
  bool Add(const int16_t* samples, size_t frames) override {
    meter_.Add(samples, frames);
    return gStopEpoch.load(std::memory_order_acquire) == epoch_;
  }
  void End() override { ended_ = gStopEpoch.load(std::memory_order_acquire) == epoch_; }
  bool Ended() const { return ended_; }
  uint64_t Frames() const { return meter_.Frames(); }
  Loudness Finish() { return meter_.Finish(); }

 private:
  const uint64_t epoch_;
  bool ended_ = false;
  LoudnessMeter meter_;
};

}  // namespace

void SetMeasuredHook(MeasuredHook hook, void* context) {
  Measured& m = TheMeasured();
  std::lock_guard<std::mutex> guard(m.lock);
  m.hook = hook;
  m.context = context;
}

bool MeasureWholeFile(const std::wstring& path, Loudness* loudness, FileStamp* stamp) {
  if (path.empty() || path.find(L'\0') != std::wstring::npos) return false;
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  SoundKey key;
  key.path = path;
  key.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  key.writeTime = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  if (key.size == 0) return false;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  bool decoded = false;
  MeterSink sink(DecodeEpoch());
  try {
    const AudioSpan span = LocateAudio(&ReadForTags, file.get(), key.size);
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(span.end - span.begin, kHeadBytes)));
    const AudioContainer container = !span.empty() && ReadAt(file.get(), span.begin, head.data(), head.size())
                                         ? SniffAudioContainer(head.data(), head.size())
                                         : AudioContainer::kUnknown;
    const SoundDecoder testing = gDecoderForTesting.load();
    if (container == AudioContainer::kUnknown) {
      decoded = false;
    } else if (testing != nullptr) {
      decoded = testing(path, sink);
    } else {
      // The decoders in the order a press tries them (FirstPass).
      std::vector<MpegSegment> parts;
      if (container == AudioContainer::kMpegAudio) parts = ScanMpegSegments(&ReadForTags, file.get(), span);
      if (container == AudioContainer::kWave && span.begin == 0)
        decoded = DecodeOwnWav(file.get(), head.data(), head.size(), key.size, sink);
      if (!decoded && parts.size() > 1) decoded = DecodeMp3WithAcm(file.get(), parts, sink);
      if (!decoded && sink.Frames() == 0) decoded = DecodeWithMediaFoundation(path, container, sink);
      if (!decoded && sink.Frames() == 0 && !parts.empty())
        decoded = DecodeMp3WithAcm(file.get(), parts, sink);
    }
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  if (SUCCEEDED(com)) CoUninitialize();
  if (!decoded || !sink.Ended() || sink.Frames() == 0) return false;
  const Loudness measured = sink.Finish();
  TellMeasured(key, measured);
  if (loudness != nullptr) *loudness = measured;
  if (stamp != nullptr) *stamp = FileStamp{key.path, key.size, key.writeTime};
  return true;
}

void SetDecoderForTesting(SoundDecoder decoder) { gDecoderForTesting.store(decoder); }

void StallFileOpensForTesting(bool stall) {
  if (StallRelease() == nullptr) return;
  if (stall) {
    ResetEvent(StallRelease());
    gStallOpens.store(true, std::memory_order_release);
  } else {
    gStallOpens.store(false, std::memory_order_release);
    SetEvent(StallRelease());
  }
}

int StalledFileOpens() { return gStalled.load(); }

uint64_t DecodesStarted() { return gDecodesStarted.load(std::memory_order_relaxed); }

bool StopDecodes(unsigned timeoutMs) {
  RunningDecodes& running = Running();
  std::vector<HANDLE> threads;
  {
    std::lock_guard<std::mutex> guard(running.lock);
    ++running.epoch;
    gStopEpoch.store(running.epoch, std::memory_order_release);
    for (const auto& entry : running.threads) {
      // A registered decode holds its sound until it has left the table.
      entry.first->WakeWriter();
      HANDLE kept = nullptr;
      if (DuplicateHandle(GetCurrentProcess(), entry.second, GetCurrentProcess(), &kept, 0, FALSE,
                          DUPLICATE_SAME_ACCESS))
        threads.push_back(kept);
    }
  }
  // Every thread ends at its decoder's next piece; the wait is bounded all the same.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  bool stopped = true;
  for (HANDLE thread : threads) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    stopped = WaitForSingleObject(thread, left) == WAIT_OBJECT_0 && stopped;
    CloseHandle(thread);
  }
  return stopped;
}

int RunningDecodeThreads() {
  RunningDecodes& running = Running();
  std::lock_guard<std::mutex> guard(running.lock);
  return static_cast<int>(running.threads.size());
}

int LowestDecodeThreadPriority() {
  RunningDecodes& running = Running();
  std::lock_guard<std::mutex> guard(running.lock);
  int lowest = THREAD_PRIORITY_NORMAL;
  for (const auto& entry : running.threads) lowest = std::min(lowest, GetThreadPriority(entry.second));
  return lowest;
}

}  // namespace audio
