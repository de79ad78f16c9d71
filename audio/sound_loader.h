#pragma once
// From a file path to a sound ready to mix at the device's rate: identify the file, look in the cache (and
// among the decodes under way), else sniff its content behind its tags and start a decoder thread (own WAVE
// reader first, Media Foundation for the rest) that converts to the device's rate as it goes.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "audio/decoded_sound.h"
#include "audio/file_stamp.h"
#include "audio/loudness_meter.h"
#include "audio/pcm_sink.h"
#include "audio/sound_cache.h"

namespace audio {

// How a newly decoded sound enters the cache: a sound about to play makes room for itself; one loaded ahead
// of need is kept only where there is room left.
enum class CacheEntry { kMakeRoom, kOnlyIfRoom };

// The decode epoch now: a load handed an epoch that StopDecodes has ended since starts no decode (its
// caller read the epoch while its engine was open). kCurrentEpoch: whatever the epoch is when it starts.
inline constexpr uint64_t kCurrentEpoch = UINT64_MAX;
uint64_t DecodeEpoch();

// Returns as soon as the sound's first frames are decoded (or it is complete), or with null when a few
// seconds have passed without a frame (a hung codec, a stalled share): the decoder thread goes on
// behind the playing position, and enters the finished sound into the cache. A sound already decoding for
// the same file is joined, not decoded twice. A decode nobody holds any more is given up.
// Null for an empty path, a folder, a missing, empty or unreadable file and content that is no audio the
// system can decode. `cache` is used under `cacheLock`, which must outlive every decode; any thread may call
// this. `file`, when given, receives the file's stamp as it was opened.
// A decode that reaches the file's end measures its loudness as it goes and tells the measured hook.
std::shared_ptr<const DecodedSound> StartSound(const std::wstring& path, uint32_t rate, SoundCache& cache,
                                               std::mutex& cacheLock,
                                               CacheEntry entry = CacheEntry::kMakeRoom,
                                               uint64_t epoch = kCurrentEpoch, FileStamp* file = nullptr);

// Who hears of each loudness measurement (audio_engine.h, SetLoudnessHook); on the decoder's thread.
using MeasuredHook = void (*)(const FileStamp& file, const Loudness& loudness, void* context);
void SetMeasuredHook(MeasuredHook hook, void* context);
// Decodes the whole file into a loudness meter only, on the calling thread, and tells the hook too. False
// when the file is no audio that decodes.
bool MeasureWholeFile(const std::wstring& path, Loudness* loudness, FileStamp* file);

// StartSound, then waits until the whole sound is decoded (or known to be too long to keep whole); null as
// well when its decode was given up before the end (the engine closed under it, StopDecodes).
std::shared_ptr<const DecodedSound> LoadSound(const std::wstring& path, uint32_t rate, SoundCache& cache,
                                              std::mutex& cacheLock, CacheEntry entry = CacheEntry::kMakeRoom,
                                              uint64_t epoch = kCurrentEpoch);

// A decoder as the loader drives one: hands the file's audio to `sink`; false when not a frame decoded.
using SoundDecoder = bool (*)(const std::wstring& path, PcmSink& sink);
// Test seam: every decode started from now on runs `decoder` in place of the system's decoders (null: the
// system's again). The file is still opened and its content judged as for a real decode.
void SetDecoderForTesting(SoundDecoder decoder);
// Test seam: with `stall`, every file open from now on waits (as on a network share that stopped
// answering) until StallFileOpensForTesting(false); StalledFileOpens counts the opens waiting now.
void StallFileOpensForTesting(bool stall);
int StalledFileOpens();

// How many decodes have been started, over the process's life (a figure for tests and measurements).
uint64_t DecodesStarted();

// Ends the epoch: every decode still running stops where it is, for good (its sound is not kept), and no
// load of the epoch ended starts one afterwards. Then waits up to `timeoutMs` for every decoder thread to
// end; true when none runs any more. The engine does this when it closes, so that no decoder thread is left
// running into the end of the process.
bool StopDecodes(unsigned timeoutMs);

// For tests: decoder threads running now, and the lowest priority among them (normal when none).
int RunningDecodeThreads();
int LowestDecodeThreadPriority();

}  // namespace audio
