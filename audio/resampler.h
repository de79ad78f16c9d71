#pragma once
// Sample-rate conversion of decoded sounds to the output device's rate. Windows 7's Source Reader (and
// Wine's) hands out the file's own rate, and shared-mode output takes only the device's, so the engine
// converts every sound once, when it is created.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/pcm_sound.h"

namespace audio {

// The same conversion for a sound that arrives in pieces: each piece gives the output frames its input
// already decides, and Finish the rest. The frames out are exactly those Resample gives for the whole.
// Any two rates from kMinRate to kMaxRate convert, in a simple ratio or not (44101 -> 48000).
class RateConverter {
 public:
  struct Table;  // the filter's phases, known only to the converter's source

  RateConverter();
  ~RateConverter();
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;

  // Fails on a rate outside kMinRate..kMaxRate or a channel count other than 1 or 2. Starting again drops
  // what the converter held.
  bool Start(uint32_t inRate, uint32_t outRate, int channels);
  // Appends to `out` the converted frames that `frames` more input frames make available.
  void Push(const int16_t* samples, size_t frames, std::vector<int16_t>* out);
  // Appends the last frames, those whose filter reaches past the end of the input.
  void Finish(std::vector<int16_t>* out);

 private:
  void Produce(bool final, std::vector<int16_t>* out);
  // The input frame of the first tap of output frame `outFrame`, and (Filter) its weights.
  int64_t FirstTap(uint64_t outFrame) const;
  const float* Filter(uint64_t outFrame, int64_t* first);

  uint32_t inRate_ = 0, outRate_ = 0;
  int channels_ = 0;
  std::unique_ptr<Table> table_;
  std::vector<int16_t> input_;  // input frames from inBase_ on
  int64_t inBase_ = 0;
  uint64_t inTotal_ = 0;
  uint64_t outNext_ = 0;
};

// Band-limited (windowed-sinc) conversion of `in` to `outRate`; the result keeps the channel count and the
// playing time (frames scale by outRate / in.rate). A sound already at `outRate` is copied.
// Fails on a rate outside kMinRate..kMaxRate.
bool Resample(const PcmSound& in, uint32_t outRate, PcmSound* out);

}  // namespace audio
