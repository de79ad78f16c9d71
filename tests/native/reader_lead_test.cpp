// The lead of a long sound's window belongs to the readers that play it: a reader whose output stopped
// moving it (lost, closed) must not keep the window where it left it when the stream restarts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/decoded_sound.h"
#include "audio/voice.h"

namespace {

constexpr uint32_t kRate = 8000;

// Frame n holds the low 15 bits of n, so every frame read tells where it came from.
int16_t CounterSample(uint64_t frame) { return static_cast<int16_t>(frame & 0x7FFF); }

// The decoder's side: appends what the window takes, and starts again behind the kept start when the
// leading reader has gone back before what is held, as the loader's decoder does.
struct Decoder {
  audio::DecodedSound& sound;
  uint64_t next = 0;
  void Run() {
    if (sound.NeedsRewind()) {
      ASSERT_TRUE(sound.Rewind(1000));
      next = sound.KeptStartFrames();
    }
    std::vector<int16_t> piece(4000);
    for (;;) {
      for (size_t i = 0; i < piece.size(); ++i) piece[i] = CounterSample(next + i);
      const size_t taken = sound.Append(piece.data(), piece.size());
      next += taken;
      if (taken < piece.size()) return;
    }
  }
};

// One render pass of `voice` over `frames` frames, as the render thread reads: where it read from, and how
// many frames it got; every frame is checked against the counter.
struct Pass {
  uint64_t from;
  size_t read;
};

Pass Render(audio::Voice& voice, size_t frames) {
  const audio::DecodedSound& sound = *voice.sound;
  if (voice.restarts.load() != voice.restartsSeen) {
    voice.restartsSeen = voice.restarts.load();
    voice.position = 0;
  }
  uint64_t end = 0;
  const uint64_t from = sound.BeginRead(voice.reader, voice.position, &end);
  uint64_t at = from;
  while (at < end && at - from < frames) {
    size_t count = 0;
    const int16_t* run = sound.Run(at, static_cast<size_t>(frames - (at - from)), &count);
    if (count == 0) break;
    for (size_t i = 0; i < count; ++i) {
      if (run[i] != CounterSample(at + i)) {
        ADD_FAILURE() << "frame " << at + i << " holds " << run[i];
        break;
      }
    }
    at += count;
  }
  voice.position = at;
  sound.EndRead(voice.reader, at);
  return {from, static_cast<size_t>(at - from)};
}

struct Outputs {
  std::shared_ptr<audio::DecodedSound> sound;
  audio::Voice main, monitor;  // the same stream on two outputs
  Outputs()
      : sound(std::make_shared<audio::DecodedSound>(kRate, audio::DecodedSound::kBlockFrames)),
        main(1, (sound->SetChannels(1), sound)),
        monitor(1, sound) {}
};

// Plays both outputs side by side up to `seconds` into the sound.
void PlayBoth(Outputs& o, Decoder& decoder, uint32_t seconds) {
  while (o.main.position < uint64_t{kRate} * seconds) {
    decoder.Run();
    ASSERT_GT(Render(o.main, 800).read, 0u) << "main at " << o.main.position;
    ASSERT_GT(Render(o.monitor, 800).read, 0u) << "monitor at " << o.monitor.position;
  }
}

// After the restart only the main output plays: it must go through the kept start and on past it frame by
// frame, the window coming back behind it, however far the other output had played.
void ExpectMainPlaysOnFromTheStart(Outputs& o, Decoder& decoder) {
  const uint64_t pastKeptStart = o.sound->KeptStartFrames() + 4 * audio::DecodedSound::kBlockFrames;
  uint64_t expected = 0;
  while (expected < pastKeptStart) {
    decoder.Run();
    const Pass pass = Render(o.main, 800);
    ASSERT_EQ(pass.from, expected) << "the restarted sound skipped " << pass.from - expected << " frames";
    ASSERT_GT(pass.read, 0u) << "the restarted sound stalled at " << expected;
    expected += pass.read;
  }
}

TEST(ReaderLead, ARestartPlaysOnWhenTheOtherOutputWasLost) {
  Outputs o;
  Decoder decoder{*o.sound};
  PlayBoth(o, decoder, 45);
  ASSERT_TRUE(o.sound->Windowed());
  // The monitor's device goes away: its render thread plays no more. Then the host presses again.
  audio::RequestPlay(o.main, true);
  audio::RequestPlay(o.monitor, true);
  ExpectMainPlaysOnFromTheStart(o, decoder);
}

TEST(ReaderLead, ARestartPlaysOnWhenTheOtherOutputLetGoOfItsVoice) {
  Outputs o;
  Decoder decoder{*o.sound};
  PlayBoth(o, decoder, 45);
  // The monitor is closed (another one chosen, or none); its voice lingers until its lists are released.
  audio::LetGo(o.monitor);
  audio::RequestPlay(o.main, true);
  ExpectMainPlaysOnFromTheStart(o, decoder);
}

// A read under way when the restart is asked for ends after it: it must not put the old position back.
TEST(ReaderLead, AReadThatEndsAfterTheParkDoesNotUndoIt) {
  Outputs o;
  Decoder decoder{*o.sound};
  PlayBoth(o, decoder, 30);
  uint64_t end = 0;
  const uint64_t at = o.sound->BeginRead(o.monitor.reader, o.monitor.position, &end);
  audio::RequestPlay(o.main, true);
  audio::RequestPlay(o.monitor, true);
  o.sound->EndRead(o.monitor.reader, at + 800);
  ExpectMainPlaysOnFromTheStart(o, decoder);
}

}  // namespace
