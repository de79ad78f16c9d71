#include "audio/decoded_sound.h"

#include <algorithm>
#include <cstring>

namespace audio {

DecodedSound::DecodedSound(uint32_t rateIn, uint64_t maxFrames)
    : rate(rateIn),
      maxFrames_(maxFrames),
      blockCount_(static_cast<size_t>((maxFrames + kBlockFrames - 1) / kBlockFrames)),
      blocks_(new std::unique_ptr<int16_t[]>[blockCount_]) {}

std::shared_ptr<DecodedSound> DecodedSound::FromPcm(const PcmSound& pcm) {
  auto sound = std::make_shared<DecodedSound>(pcm.rate, pcm.Frames());
  sound->SetChannels(pcm.channels == 2 ? 2 : 1);
  sound->Append(pcm.samples.data(), pcm.Frames());
  sound->Finish();
  return sound;
}

size_t DecodedSound::Append(const int16_t* samples, size_t frames) {
  size_t taken = 0;
  while (taken < frames && written_ < maxFrames_) {
    const size_t block = written_ / kBlockFrames;
    const size_t offset = written_ % kBlockFrames;
    if (!blocks_[block]) blocks_[block].reset(new int16_t[kBlockFrames * channels_]);
    const size_t n =
        std::min({frames - taken, kBlockFrames - offset, static_cast<size_t>(maxFrames_ - written_)});
    std::memcpy(blocks_[block].get() + offset * channels_, samples + taken * channels_,
                n * channels_ * sizeof(int16_t));
    written_ += n;
    taken += n;
  }
  Publish(written_, false);
  return taken;
}

void DecodedSound::Finish() { Publish(written_, true); }

void DecodedSound::Publish(size_t frames, bool complete) {
  {
    std::lock_guard<std::mutex> guard(waitLock_);
    frames_.store(frames, std::memory_order_release);
    if (complete) complete_.store(true, std::memory_order_release);
  }
  progress_.notify_all();
}

const int16_t* DecodedSound::Run(size_t from, size_t wanted, size_t* count) const {
  const size_t published = Frames();
  if (from >= published || wanted == 0) {
    *count = 0;
    return nullptr;
  }
  const size_t offset = from % kBlockFrames;
  *count = std::min({wanted, published - from, kBlockFrames - offset});
  return blocks_[from / kBlockFrames].get() + offset * channels_;
}

size_t DecodedSound::WaitForFrames(size_t frames) const {
  std::unique_lock<std::mutex> guard(waitLock_);
  progress_.wait(guard, [&] { return Complete() || Frames() >= frames; });
  return Frames();
}

void DecodedSound::WaitUntilComplete() const {
  std::unique_lock<std::mutex> guard(waitLock_);
  progress_.wait(guard, [&] { return Complete(); });
}

PcmSound DecodedSound::ToPcm() const {
  PcmSound pcm;
  pcm.rate = rate;
  pcm.channels = channels_;
  const size_t frames = Frames();
  pcm.samples.reserve(frames * channels_);
  for (size_t at = 0; at < frames;) {
    size_t n = 0;
    const int16_t* run = Run(at, frames - at, &n);
    pcm.samples.insert(pcm.samples.end(), run, run + n * channels_);
    at += n;
  }
  return pcm;
}

}  // namespace audio
