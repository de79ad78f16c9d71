// MP3 through the system's Layer-3 codec (the audio compression manager), the decoder of systems without
// Media Foundation and of MP3s joined in different formats: the fixtures decode to their tone and length,
// behind a tag too, a joined file part by part; junk is refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "audio/acm_mp3_decoder.h"
#include "audio/pcm_sink.h"
#include "tests/support/audio_tags.h"

namespace {

// Keeps the decoder's output in memory for the checks. Begin has to come before Add, since Add
// counts samples with the channel number Begin stored. A second Begin would change the format but
// keep the samples already held.
struct Collect : audio::PcmSink {
  uint32_t rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  bool Begin(uint32_t r, int c) override {
    rate = r;
    channels = c;
    return true;
  }
  bool Add(const int16_t* s, size_t frames) override {
    // A frame is one sample for each channel, so 100 stereo frames append 200 interleaved values.
    samples.insert(samples.end(), s, s + frames * channels);
    return true;
  }
};

// Correlates the first channel with a cosine and a sine at `hz`, so the phase of the tone does not
// matter, and returns its amplitude with full scale as 1. Reading just the middle half keeps the
// codec's delay and padding at the ends out of the result. `c` must have a nonzero channel count
// and rate.
double ToneLevel(const Collect& c, double hz) {
  constexpr double kPi = 3.14159265358979323846;
  const size_t n = c.samples.size() / c.channels, from = n / 4, to = 3 * n / 4;
  double re = 0, im = 0;
  for (size_t i = from; i < to; ++i) {
    const double v = c.samples[i * c.channels] / 32768.0;
    re += v * std::cos(2 * kPi * hz * i / c.rate);
    im += v * std::sin(2 * kPi * hz * i / c.rate);
  }
  // A sine of peak 0.5 sums to about 0.5 * N / 2 over N samples, so doubling and dividing by N
  // gives 0.5 back.
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(to - from);
}

// The process id keeps two test runs at the same time apart. The stream closes on return, so the
// caller can open the file at once without sharing it for writing; deleting it is the caller's
// job.
std::wstring TempFile(const std::wstring& name, const std::vector<uint8_t>& bytes) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path =
      std::wstring(temp) + L"lanxi-acm-" + std::to_wstring(GetCurrentProcessId()) + name;
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A file that cannot be opened comes back as an empty vector, so the size checks in the tests
// catch a wrong source path.
std::vector<uint8_t> Fixture(const wchar_t* name) {
  std::wstring path = std::wstring(L"Z:" LANXI_SOURCE_DIR L"/tests/data/") + name;
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(AcmMp3, DecodesBehindTagsAndRefusesJunk) {
  const auto mono = Fixture(L"tone-440hz-mono.mp3");
  const auto stereo = Fixture(L"tone-1khz-stereo.mp3");
  ASSERT_GT(mono.size(), 1000u);
  auto tagged = test_support::Id3v2Tag(200 * 1024);
  // The audio starts right behind the tag, so this size is the offset from which the decoder is
  // told to read.
  const size_t tagBytes = tagged.size();
  tagged.insert(tagged.end(), mono.begin(), mono.end());
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> file;
    uint64_t begin;
    double hz;  // 0: refused
    int channels;
  };
  const std::string text = "not audio at all, 这不是音频\r\n";
  const Case cases[] = {
      {L"mono.mp3", mono, 0, 440, 1},
      {L"stereo.mp3", stereo, 0, 1000, 2},
      {L"tagged.mp3", tagged, tagBytes, 440, 1},
      {L"text.mp3", std::vector<uint8_t>(text.begin(), text.end()), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
    const std::wstring path = TempFile(c.name, c.file);
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Collect sink;
    const bool decoded = audio::DecodeMp3WithAcm(file, c.begin, c.file.size(), sink);
    CloseHandle(file);
    DeleteFileW(path.c_str());
    EXPECT_EQ(decoded, c.hz != 0);
    // A refused file may leave the sink without a channel count, and the checks below divide by
    // it.
    if (!decoded) continue;
    EXPECT_EQ(sink.channels, c.channels);
    EXPECT_NEAR(static_cast<double>(sink.samples.size() / sink.channels) / sink.rate, 0.5, 0.08);
    EXPECT_NEAR(ToneLevel(sink, c.hz), 0.5, 0.05);
  }
}

// What the decoder handed over, one part per Begin.
struct CollectParts : audio::PcmSink {
  std::vector<Collect> parts;
  bool ended = false;
  bool Begin(uint32_t r, int c) override {
    // Each Begin opens a fresh Collect, so parts of different rates and channel counts stay in
    // separate vectors. Add relies on at least one part being there.
    parts.emplace_back();
    return parts.back().Begin(r, c);
  }
  bool Add(const int16_t* s, size_t frames) override { return parts.back().Add(s, frames); }
  void End() override { ended = true; }
};

TEST(AcmMp3, DecodesJoinedMp3sPartByPartEachInItsFormat) {
  const auto joined = Fixture(L"joined-22k-mono-44k-stereo.mp3");
  ASSERT_GT(joined.size(), 1000u);
  const std::wstring path = TempFile(L"joined.mp3", joined);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CollectParts sink;
  const bool decoded = audio::DecodeMp3WithAcm(file, 0, joined.size(), sink);
  CloseHandle(file);
  DeleteFileW(path.c_str());
  EXPECT_TRUE(decoded);
  EXPECT_TRUE(sink.ended) << "the last part was not decoded to its end";
  struct Expected {
    uint32_t rate;
    int channels;
    double hz;
  };
  const Expected expected[] = {{22050, 1, 440}, {44100, 2, 1000}};
  ASSERT_EQ(sink.parts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Collect& part = sink.parts[i];
    EXPECT_EQ(part.rate, expected[i].rate);
    // Fatal on a mismatch, because the length and level checks below divide by the channel count.
    ASSERT_EQ(part.channels, expected[i].channels);
    // Half a second each, and the codec's delay and padding.
    EXPECT_NEAR(static_cast<double>(part.samples.size() / part.channels) / part.rate, 0.55, 0.08);
    EXPECT_NEAR(ToneLevel(part, expected[i].hz), 0.5, 0.05);
  }
}

}  // namespace
