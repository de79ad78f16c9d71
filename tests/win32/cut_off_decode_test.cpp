// A sound cut off by the next press before its decode ended is decoded to its end all the same and kept: a
// host going quickly through a few buttons has each file decoded once, not at every press.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/pcm_sink.h"
#include "audio/sound_loader.h"
#include "tests/support/tone_wav.h"

namespace {

// Three seconds of sound, handed over a tenth of a second every 5 ms: its first frames come at once and the
// rest takes some 150 ms, longer than the next press takes to come.
bool SlowDecoder(const std::wstring&, audio::PcmSink& sink) {
  constexpr uint32_t kRate = 44100;
  if (!sink.Begin(kRate, 1)) return false;
  std::vector<int16_t> piece(kRate / 10);
  for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
  for (int i = 0; i < 30; ++i) {
    if (!sink.Add(piece.data(), piece.size())) return true;
    if (i >= 3) Sleep(5);
  }
  sink.End();
  return true;
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 5) {
    if (condition()) return true;
    Sleep(5);
  }
  return condition();
}

TEST(CutOffDecode, FastPressesThroughFourFilesDecodeEachOnce) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir =
      std::wstring(temp) + L"lanxi-cutoff-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::vector<uint8_t> wav = test_support::ToneWav(44100, 1, 440, 3.0, 8000);
  std::vector<std::wstring> files;
  for (int i = 0; i < 4; ++i) {
    files.push_back(dir + L"sound" + std::to_wstring(i) + L".wav");
    std::ofstream out(files.back().c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  audio::SetDecoderForTesting(&SlowDecoder);
  const uint64_t decodes = audio::DecodeCount();
  uint32_t current = 0;
  for (int press = 0; press < 40; ++press) {
    audio::ChannelStop(current);
    audio::StreamFree(current);
    current = audio::StreamCreateFile(files[static_cast<size_t>(press) % files.size()]);
    ASSERT_NE(current, 0u);
    audio::ChannelPlay(current, true);
    audio::ChannelSetAttribute(current, audio::kAttribVolume, 0.5f);
    Sleep(30);  // a quick host: the sound cut off has left the mix before its button comes round again
  }
  audio::StreamFree(current);
  EXPECT_TRUE(WaitUntil([] { return audio::testing::RunningDecodeCount() == 0; }, 5000));
  EXPECT_EQ(audio::DecodeCount() - decodes, files.size()) << "sounds cut off early were decoded again";
  EXPECT_GE(audio::CachedSoundCount(), files.size());
  audio::SetDecoderForTesting(nullptr);
  audio::Free();
  for (const auto& f : files) DeleteFileW(f.c_str());
  RemoveDirectoryW(dir.c_str());
}

// A long sound cut off early is not decoded on for nobody: five minutes would cost their whole size at every
// press (twenty 10-minute files pressed in turn ran twenty whole decodes at once).
TEST(CutOffDecode, ALongSoundCutOffIsNotDecodedOnForTheCache) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring stem = std::wstring(temp) + L"lanxi-cutoff-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring path = stem + L"-long.wav", next = stem + L"-next.wav";
  for (const auto& [file, seconds] : {std::pair{path, 300.0}, std::pair{next, 0.5}}) {
    const std::vector<uint8_t> wav = test_support::ToneWav(8000, 1, 440, seconds, 8000);
    std::ofstream out(file.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  const size_t cached = audio::CachedSoundCount();
  const uint32_t stream = audio::StreamCreateFile(path);
  ASSERT_NE(stream, 0u);
  audio::ChannelPlay(stream, true);
  audio::ChannelSetAttribute(stream, audio::kAttribVolume, 0.5f);
  // Cut off at once by the next press, whose stream lets the render thread's lists go of the one before.
  audio::ChannelStop(stream);
  audio::StreamFree(stream);
  Sleep(50);
  const uint32_t pressed = audio::StreamCreateFile(next);
  EXPECT_TRUE(WaitUntil([] { return audio::testing::RunningDecodeCount() == 0; }, 20000));
  EXPECT_EQ(audio::CachedSoundCount(), cached + 1)
      << "a long sound cut off was decoded to its end for the cache";
  audio::StreamFree(pressed);
  audio::Free();
  DeleteFileW(path.c_str());
  DeleteFileW(next.c_str());
}

}  // namespace
