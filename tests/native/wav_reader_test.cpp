/*
 * Checks the WAVE reader and the resampler against sounds made in memory. MakeWav writes samples
 * given as fractions of full scale into a file image in the wanted format, and Decode turns it
 * back into 16-bit PCM of one or two channels. Refusal cases damage such an image at fixed header
 * offsets, so those tests depend on the exact layout MakeWav writes. The resampler tests start
 * from Sine and measure the result by tone level, by sample and by length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/resampler.h"
#include "audio/wav_reader.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct WavSpec {
  uint16_t tag;  // 1 PCM, 3 float
  uint16_t bits;
  uint16_t channels;
  uint32_t rate;
  // When set, the header takes the extensible form, and only then is mask written.
  bool extensible = false;
  uint32_t mask = 0;
};

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// The low half goes first, which together with Put16 gives the little-endian order of RIFF files.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Takes v from -1 to 1 and writes one sample as float, double, unsigned 8-bit or signed
// little-endian integer.
void PutSample(std::vector<uint8_t>& b, const WavSpec& format, double v) {
  if (format.tag == 3 && format.bits == 32) {
    float f = static_cast<float>(v);
    uint32_t raw;
    // Copies the bit pattern of the float; a cast to an integer would convert the value instead.
    std::memcpy(&raw, &f, 4);
    Put32(b, raw);
  } else if (format.tag == 3) {
    uint64_t raw;
    std::memcpy(&raw, &v, 8);
    Put32(b, static_cast<uint32_t>(raw));
    Put32(b, static_cast<uint32_t>(raw >> 32));
  } else if (format.bits == 8) {
    // 8-bit WAVE samples are unsigned around 128: 0 becomes 128 and -1.0 becomes 1.
    b.push_back(static_cast<uint8_t>(std::lround(v * 127.0) + 128));
  } else {
    // Scales to the largest positive value, 32767 for 16 bits. The 64-bit type leaves room for the
    // shift by 31 that 32-bit samples need.
    const int64_t full = std::llround(v * ((int64_t{1} << (format.bits - 1)) - 1));
    for (int i = 0; i < format.bits / 8; ++i) b.push_back(static_cast<uint8_t>(full >> (8 * i)));
  }
}

// A WAVE file whose samples are `frames[f][ch]`, with an extra chunk before "data" as real files have.
std::vector<uint8_t> MakeWav(const WavSpec& format, const std::vector<std::vector<double>>& frames) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  // Holds the place of the RIFF size, which is known only when all bytes are written and is filled
  // in at the end.
  Put32(b, 0);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  // The extensible form adds a 2-byte length and 22 bytes to the basic 16, giving 40.
  Put32(b, format.extensible ? 40 : 16);
  // 0xFFFE marks the extensible form; the real tag then follows as the first two bytes of the
  // subformat GUID.
  Put16(b, format.extensible ? 0xFFFE : format.tag);
  Put16(b, format.channels);
  Put32(b, format.rate);
  Put32(b, format.rate * format.channels * format.bits / 8);
  Put16(b, format.channels * format.bits / 8);
  Put16(b, format.bits);
  if (format.extensible) {
    Put16(b, 22);
    Put16(b, format.bits);
    Put32(b, format.mask);
    Put16(b, format.tag);
    // The rest of the 16-byte subformat GUID after the tag.
    const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
    b.insert(b.end(), tail, tail + 14);
  }
  PutTag(b, "LIST");
  // The size leaves out the pad byte, so a reader that skips just 3 bytes would look for "data"
  // one byte too early. In a plain file this chunk starts at 36, the "data" header at 48 and the
  // samples at 56.
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(frames.size() * format.channels * format.bits / 8));
  for (const auto& frame : frames)
    for (double v : frame) PutSample(b, format, v);
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

// Uses EXPECT because the fatal ASSERT macros work only in functions returning void. After a
// failure the caller still gets the sound, whatever it holds.
audio::PcmSound Decode(const std::vector<uint8_t>& file) {
  audio::PcmSound sound;
  EXPECT_TRUE(audio::DecodeWavFile(file.data(), file.size(), &sound));
  return sound;
}

TEST(WavReader, DecodesEverySampleFormat) {
  const std::vector<std::vector<double>> frames = {{0.5, -0.25}, {-1.0, 0.75}, {0.0, 0.125}};
  const WavSpec specs[] = {
      {1, 8, 2, 8000},
      {1, 16, 2, 44100},
      {1, 24, 2, 48000},
      {1, 32, 2, 96000},
      {3, 32, 2, 22050},
      {3, 64, 2, 32000},
      {1, 24, 2, 48000, true, 0x3},
      {3, 32, 2, 44100, true, 0x3},
  };
  for (const WavSpec& format : specs) {
    SCOPED_TRACE(testing::Message() << "tag " << format.tag << " bits " << format.bits << " ext "
                                    << format.extensible);
    const audio::PcmSound sound = Decode(MakeWav(format, frames));
    EXPECT_EQ(sound.rate, format.rate);
    ASSERT_EQ(sound.channels, 2);
    ASSERT_EQ(sound.Frames(), frames.size());
    // One 8-bit step is 1/128, about 0.008. For example -1.0 is stored as 127 steps below the
    // middle and reads back as about -0.992.
    const double tolerance = format.bits == 8 ? 0.01 : 0.0001;
    for (size_t f = 0; f < frames.size(); ++f)
      for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR(sound.samples[f * 2 + ch] / 32768.0, frames[f][ch], tolerance) << "frame " << f;
  }
}

TEST(WavReader, FoldsChannelLayoutsToMonoOrStereo) {
  // Mono stays mono; 5.1 puts the centre on both sides and drops the LFE; left/right stay apart.
  const audio::PcmSound mono = Decode(MakeWav({1, 16, 1, 44100}, {{0.5}, {-0.5}}));
  EXPECT_EQ(mono.channels, 1);
  EXPECT_EQ(mono.Frames(), 2u);

  // The loud fourth channel, the LFE, sounds in the first frame too, so any leak of it would show
  // on the right side, which must be 0.
  const std::vector<std::vector<double>> surround = {
      {0.4, 0, 0, 0.9, 0, 0}, {0, 0, 0.4, 0, 0, 0}, {0, 0, 0, 0.9, 0, 0}};
  // The plain header carries no mask, so the reader must assume the usual order of six channels
  // and reach the same result as with mask 0x3F.
  for (bool extensible : {false, true}) {
    const audio::PcmSound s = Decode(MakeWav({1, 16, 6, 48000, extensible, 0x3F}, surround));
    ASSERT_EQ(s.channels, 2);
    EXPECT_GT(s.samples[0], 0);             // front left -> left
    EXPECT_EQ(s.samples[1], 0);             // not right
    EXPECT_GT(s.samples[2], 0);             // centre -> left
    EXPECT_EQ(s.samples[2], s.samples[3]);  // and right alike
    EXPECT_EQ(s.samples[4], 0);             // LFE nowhere
    EXPECT_EQ(s.samples[5], 0);
  }
}

TEST(WavReader, RefusesWhatItCannotPlay) {
  const std::vector<std::vector<double>> one = {{0.1, 0.1}};
  // Overwrites header bytes of a valid file. In the plain layout the fmt size is at 16, the tag at
  // 20, the channels at 22, the rate at 24 and the bits at 34.
  auto patched = [&](size_t offset, std::vector<uint8_t> bytes) {
    auto file = MakeWav({1, 16, 2, 44100}, one);
    std::memcpy(file.data() + offset, bytes.data(), bytes.size());
    return file;
  };
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'}},
      {"ADPCM tag", patched(20, {2, 0})},
      {"zero channels", patched(22, {0, 0})},
      {"absurd rate", patched(24, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"12-bit samples", patched(34, {12, 0})},
      {"fmt chunk longer than the file", patched(16, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"no data chunk",
       [] {
         auto f = MakeWav({1, 16, 2, 44100}, {{0.1, 0.1}});
         // 12 bytes of RIFF header and 8 + 16 of fmt chunk make 36, so the file ends right behind
         // the format.
         f.resize(36);
         return f;
       }()},
      {"data chunk without a whole frame",
       [] {
         auto f = MakeWav({1, 16, 2, 44100}, {{0.1, 0.1}});
         // The one frame takes 4 bytes; 3 are left.
         f.resize(f.size() - 1);
         return f;
       }()},
  };
  for (const auto& [name, file] : cases) {
    audio::PcmSound sound;
    EXPECT_FALSE(audio::DecodeWavFile(file.data(), file.size(), &sound)) << name;
  }
}

TEST(WavReader, TrustsTheBytesOverTheDeclaredSizes) {
  std::vector<std::vector<double>> frames(100, {0.25, -0.25});
  auto file = MakeWav({1, 16, 2, 44100}, frames);
  // A streaming writer's header: RIFF and data sizes left at their maximum.
  std::memset(file.data() + 4, 0xFF, 4);
  // The samples take 100 * 4 = 400 bytes, and the data size field is the 4 bytes before them.
  std::memset(file.data() + file.size() - 400 - 4, 0xFF, 4);
  // 400 - 41 = 359 bytes remain, which is 89 whole frames and 3 bytes to be dropped.
  file.resize(file.size() - 41);  // and the file cut in the middle of a frame
  const audio::PcmSound sound = Decode(file);
  EXPECT_EQ(sound.Frames(), 89u);
}

TEST(WavReader, CapsTheLengthOfOneSound) {
  // 700 seconds of sound, longer than the ten minutes that are kept.
  const auto file = MakeWav({1, 8, 1, 1000}, std::vector<std::vector<double>>(700 * 1000, {0.0}));
  const audio::PcmSound sound = Decode(file);
  EXPECT_EQ(sound.Frames(), audio::MaxFramesAt(1000));
  // Ten minutes up to 48 kHz; above that the sample limit keeps a 32-bit process's memory safe.
  EXPECT_EQ(audio::MaxFramesAt(48000), 48000u * 600u);
  EXPECT_EQ(audio::MaxFramesAt(192000), audio::kMaxSoundFrames);
}

TEST(WavReader, PiecewiseDecodingMatchesWholeFile) {
  std::vector<std::vector<double>> frames;
  for (int i = 0; i < 1000; ++i) frames.push_back({std::sin(i * 0.1) * 0.5, std::cos(i * 0.07) * 0.5, 0.1});
  const auto file = MakeWav({1, 24, 3, 48000}, frames);
  const audio::PcmSound whole = Decode(file);
  audio::WavFormat format;
  ASSERT_TRUE(audio::ReadWavHeader(file.data(), file.size(), file.size(), &format));
  audio::PcmSound pieces;
  const uint8_t* data = file.data() + format.dataOffset;
  size_t appended = 0;
  // A frame is 3 channels of 3 bytes, so pieces of 99 * 9 = 891 bytes end on frame borders, as
  // does the shorter last piece.
  for (size_t offset = 0; offset < format.dataSize; offset += 99 * format.blockAlign) {
    const size_t bytes = std::min<size_t>(99 * format.blockAlign, format.dataSize - offset);
    // The limit of 900 counts the frames of all pieces together: nine pieces give 891, the tenth
    // adds 9 and the last adds none.
    appended += audio::AppendWavData(format, data + offset, bytes, 900, &pieces);
  }
  EXPECT_EQ(appended, 900u);
  ASSERT_EQ(pieces.channels, whole.channels);
  // Compares the first 900 frames; the whole sound goes on to 1000.
  EXPECT_TRUE(std::equal(pieces.samples.begin(), pieces.samples.end(), whole.samples.begin()));
}

TEST(WavReader, HeaderWithDataBeyondTheHead) {
  auto file = MakeWav({1, 16, 2, 44100}, std::vector<std::vector<double>>(1000, {0.5, 0.5}));
  audio::WavFormat format;
  // Just the first 64 bytes are handed over, along with the full file size. The samples start at
  // 56, and the data size of 1000 * 4 bytes is accepted because it fits the file, not the head.
  ASSERT_TRUE(audio::ReadWavHeader(file.data(), 64, file.size(), &format));
  EXPECT_EQ(format.dataOffset, 56u);
  EXPECT_EQ(format.dataSize, 4000u);
  // 40 bytes end inside the LIST header, before the "data" chunk at 48.
  EXPECT_FALSE(audio::ReadWavHeader(file.data(), 40, file.size(), &format));
}

// A mono tone starting at phase zero; amplitude is a fraction of full scale.
audio::PcmSound Sine(uint32_t rate, double hz, double seconds, double amplitude) {
  audio::PcmSound s;
  s.rate = rate;
  s.channels = 1;
  const size_t n = static_cast<size_t>(rate * seconds);
  for (size_t i = 0; i < n; ++i)
    s.samples.push_back(
        static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * kPi * hz * i / rate))));
  return s;
}

// Amplitude of `hz` in the middle of a sound (edges excluded), by correlation with sine and cosine.
double ToneLevel(const audio::PcmSound& s, double hz) {
  const size_t n = s.Frames(), from = n / 4, to = 3 * n / 4;
  double re = 0, im = 0;
  for (size_t i = from; i < to; ++i) {
    const double v = s.samples[i * s.channels] / 32767.0;
    re += v * std::cos(2 * kPi * hz * i / s.rate);
    im += v * std::sin(2 * kPi * hz * i / s.rate);
  }
  // Correlating a tone of amplitude A over N frames gives A * N / 2, hence the factor 2 / N.
  // Joining the sine and cosine parts makes the result independent of phase.
  return 2 * std::sqrt(re * re + im * im) / (to - from);
}

TEST(Resampler, KeepsToneAndLengthAcrossCommonRates) {
  struct Case {
    uint32_t from, to;
    double hz;
  };
  std::vector<Case> cases = {Case{44100, 48000, 1000}, Case{22050, 48000, 3000}, Case{48000, 44100, 5000},
                             Case{96000, 48000, 440}, Case{8000, 48000, 2500}};
  // Rates in no simple ratio with the device's (44101 and 48000 have no common divisor but 1) convert as
  // well as the common ones, from the lowest to the highest a file carries.
  for (uint32_t from : {7999u, 11025u, 11127u, 22255u, 37800u, 44101u, 96000u, 192000u})
    for (uint32_t to : {44100u, 48000u}) cases.push_back(Case{from, to, 1500});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    const audio::PcmSound in = Sine(c.from, c.hz, 0.5, 0.5);
    audio::PcmSound out;
    ASSERT_TRUE(audio::Resample(in, c.to, &out));
    EXPECT_EQ(out.rate, c.to);
    EXPECT_EQ(out.channels, 1);
    // The product is taken in 64 bits: half a second at 192000 is 96000 frames, and times 48000
    // that exceeds 32 bits. The quotient is rounded down.
    EXPECT_EQ(out.Frames(), static_cast<size_t>(uint64_t{in.Frames()} * c.to / c.from));
    EXPECT_NEAR(ToneLevel(out, c.hz), 0.5, 0.01);
    // Sample by sample against the ideal sine: a band-limited converter stays within a fraction of a percent.
    double worst = 0;
    for (size_t i = out.Frames() / 4; i < 3 * out.Frames() / 4; ++i) {
      // The ideal sine has the same starting phase as the input, so this also catches a delay,
      // which ToneLevel cannot see.
      const double ideal = 0.5 * std::sin(2 * kPi * c.hz * i / c.to);
      worst = std::max(worst, std::fabs(out.samples[i] / 32767.0 - ideal));
    }
    EXPECT_LT(worst, 0.005);
  }
}

TEST(Resampler, RemovesWhatTheNewRateCannotCarry) {
  // 20 kHz at 48 kHz lowered to 22.05 kHz would fold back to 2.05 kHz; it must be filtered out instead.
  const audio::PcmSound in = Sine(48000, 20000, 0.5, 0.5);
  audio::PcmSound out;
  ASSERT_TRUE(audio::Resample(in, 22050, &out));
  // At most 1 percent of the input's 0.5 may remain at the folded frequency.
  EXPECT_LT(ToneLevel(out, 2050), 0.005);
}

TEST(Resampler, StereoChannelsStayApartAndSameRateCopies) {
  audio::PcmSound in;
  in.rate = 44100;
  in.channels = 2;
  // Opposite constant levels: any mixing of the channels would pull both towards 0.
  for (int i = 0; i < 4410; ++i) in.samples.insert(in.samples.end(), {8000, -8000});
  audio::PcmSound out;
  ASSERT_TRUE(audio::Resample(in, 48000, &out));
  ASSERT_EQ(out.channels, 2);
  // The middle frame lies far from the ends, where the converter has no neighbouring samples on
  // one side.
  const size_t mid = out.Frames() / 2;
  EXPECT_NEAR(out.samples[mid * 2], 8000, 2);
  EXPECT_NEAR(out.samples[mid * 2 + 1], -8000, 2);

  ASSERT_TRUE(audio::Resample(in, 44100, &out));
  // out still held the 48 kHz result, so the copy must replace it, and the samples must match
  // exactly.
  EXPECT_EQ(out.samples, in.samples);
}

TEST(Resampler, RefusesRatesOutOfRange) {
  const audio::PcmSound in = Sine(44100, 440, 0.01, 0.5);
  audio::PcmSound out;
  EXPECT_FALSE(audio::Resample(in, 0, &out));
  EXPECT_FALSE(audio::Resample(in, 10'000'000, &out));
  // A source rate of 0 must be refused as well, although the target rate is valid.
  audio::PcmSound bad = in;
  bad.rate = 0;
  EXPECT_FALSE(audio::Resample(bad, 48000, &out));
}

}  // namespace
