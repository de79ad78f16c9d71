// Files whose format changes inside them: two MP3s joined at different rates, an HE-AAC file whose decoder
// finds the true rate in its first frame. The Media Foundation decoder is driven through a scripted Source
// Reader, the loader through its decoder seam, so each change happens exactly where the test puts it.
#include <windows.h>
#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "audio/mf_decoder.h"
#include "audio/sound_cache.h"
#include "audio/sound_loader.h"
#include "tests/support/tone_wav.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kToneHz = 1000;
constexpr double kAmplitude = 8000;

// mfplat's object makers, looked up as the program looks up Media Foundation.
struct MfPlat {
  HRESULT(WINAPI* createMediaType)(IMFMediaType**) = nullptr;
  HRESULT(WINAPI* createSample)(IMFSample**) = nullptr;
  HRESULT(WINAPI* createMemoryBuffer)(DWORD, IMFMediaBuffer**) = nullptr;
};

const MfPlat& Plat() {
  static const MfPlat plat = [] {
    MfPlat p;
    if (HMODULE dll = LoadLibraryW(L"mfplat.dll")) {
      p.createMediaType = reinterpret_cast<decltype(p.createMediaType)>(
          reinterpret_cast<void*>(GetProcAddress(dll, "MFCreateMediaType")));
      p.createSample = reinterpret_cast<decltype(p.createSample)>(
          reinterpret_cast<void*>(GetProcAddress(dll, "MFCreateSample")));
      p.createMemoryBuffer = reinterpret_cast<decltype(p.createMemoryBuffer)>(
          reinterpret_cast<void*>(GetProcAddress(dll, "MFCreateMemoryBuffer")));
    }
    return p;
  }();
  return plat;
}

// One answer of the reader: its flags, the format from then on when the flags announce a change, and the
// frames of its sample (none: no sample).
struct Step {
  DWORD flags;
  uint32_t rate;
  int channels;
  size_t frames;
};

constexpr DWORD kChanged = MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED;
constexpr DWORD kEnd = MF_SOURCE_READERF_ENDOFSTREAM;

// A Source Reader that hands out 16-bit PCM of a 1 kHz sine as its script says.
class ScriptedReader : public IMFSourceReader {
 public:
  ScriptedReader(uint32_t rate, int channels, std::vector<Step> script)
      : rate_(rate), channels_(channels), script_(std::move(script)) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, __uuidof(IMFSourceReader))) {
      *object = static_cast<IMFSourceReader*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override { return --refs_; }  // lives on the test's stack

  STDMETHODIMP GetStreamSelection(DWORD, BOOL* selected) override {
    *selected = TRUE;
    return S_OK;
  }
  STDMETHODIMP SetStreamSelection(DWORD, BOOL) override { return S_OK; }
  STDMETHODIMP GetNativeMediaType(DWORD, DWORD, IMFMediaType**) override { return E_NOTIMPL; }
  STDMETHODIMP GetCurrentMediaType(DWORD, IMFMediaType** type) override {
    if (FAILED(Plat().createMediaType(type))) return E_FAIL;
    (*type)->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
    (*type)->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_PCM);
    (*type)->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
    (*type)->SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, channels_);
    (*type)->SetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, rate_);
    return S_OK;
  }
  STDMETHODIMP SetCurrentMediaType(DWORD, DWORD*, IMFMediaType* type) override {
    GUID subtype = {};
    type->GetGUID(MF_MT_SUBTYPE, &subtype);
    return IsEqualGUID(subtype, MFAudioFormat_PCM) ? S_OK : MF_E_INVALIDMEDIATYPE;
  }
  STDMETHODIMP SetCurrentPosition(REFGUID, REFPROPVARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP ReadSample(DWORD, DWORD, DWORD* stream, DWORD* flags, LONGLONG* time,
                          IMFSample** sample) override {
    if (stream != nullptr) *stream = 0;
    if (time != nullptr) *time = 0;
    *sample = nullptr;
    if (next_ >= script_.size()) return MF_E_END_OF_STREAM;  // read past the end: the caller's fault
    const Step& step = script_[next_++];
    *flags = step.flags;
    if ((step.flags & kChanged) && (step.rate != rate_ || step.channels != channels_)) {
      rate_ = step.rate;
      channels_ = step.channels;
      phase_ = 0;  // a new part: its tone starts anew
    }
    if (step.frames == 0) return S_OK;
    const auto bytes = static_cast<DWORD>(step.frames * channels_ * sizeof(int16_t));
    IMFMediaBuffer* buffer = nullptr;
    if (FAILED(Plat().createSample(sample)) || FAILED(Plat().createMemoryBuffer(bytes, &buffer)))
      return E_FAIL;
    BYTE* data = nullptr;
    buffer->Lock(&data, nullptr, nullptr);
    auto* out = reinterpret_cast<int16_t*>(data);
    for (size_t f = 0; f < step.frames; ++f, ++phase_) {
      const auto v =
          static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * kPi * kToneHz * phase_ / rate_)));
      for (int ch = 0; ch < channels_; ++ch) *out++ = v;
    }
    buffer->Unlock();
    buffer->SetCurrentLength(bytes);
    (*sample)->AddBuffer(buffer);
    buffer->Release();
    return S_OK;
  }
  STDMETHODIMP Flush(DWORD) override { return S_OK; }
  STDMETHODIMP GetServiceForStream(DWORD, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
  STDMETHODIMP GetPresentationAttribute(DWORD, REFGUID, PROPVARIANT*) override { return E_NOTIMPL; }

  size_t StepsRead() const { return next_; }

 private:
  ULONG refs_ = 1;
  uint32_t rate_;
  int channels_;
  std::vector<Step> script_;
  size_t next_ = 0;
  uint64_t phase_ = 0;
};

// What a decoder handed over, one part per Begin.
struct Part {
  uint32_t rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  size_t Frames() const { return samples.size() / channels; }
};

struct Collect : audio::PcmSink {
  std::vector<Part> parts;
  bool ended = false;
  bool Begin(uint32_t rate, int channels) override {
    parts.push_back(Part{rate, channels, {}});
    return true;
  }
  bool Add(const int16_t* samples, size_t frames) override {
    Part& part = parts.back();
    part.samples.insert(part.samples.end(), samples, samples + frames * part.channels);
    return true;
  }
  void End() override { ended = true; }
};

// Level of `hz` in samples[from, to) of channel `channel`, by correlation with sine and cosine.
double ToneLevel(const int16_t* samples, int channels, int channel, uint32_t rate, size_t from, size_t to,
                 double hz) {
  double re = 0, im = 0;
  for (size_t i = from; i < to; ++i) {
    const double v = samples[i * channels + channel] / 32768.0;
    re += v * std::cos(2 * kPi * hz * i / rate);
    im += v * std::sin(2 * kPi * hz * i / rate);
  }
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(to - from);
}

std::vector<Step> Repeat(int count, Step step) { return std::vector<Step>(count, step); }

std::vector<Step> Join(std::initializer_list<std::vector<Step>> pieces) {
  std::vector<Step> all;
  for (const auto& p : pieces) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(MediaFoundationFormatChange, DecodingGoesOnInTheNewFormat) {
  ASSERT_NE(Plat().createSample, nullptr) << "mfplat.dll is not there";
  struct Case {
    const char* what;
    uint32_t rate;
    int channels;
    std::vector<Step> script;
    struct Expected {
      uint32_t rate;
      int channels;
      size_t frames;
    };
    std::vector<Expected> parts;
  };
  const Case cases[] = {
      {"two MP3s joined: 22.05 kHz mono, then 44.1 kHz stereo",
       22050,
       1,
       Join({Repeat(20, {0, 0, 0, 1152}),
             {{kChanged, 44100, 2, 1152}},
             Repeat(39, {0, 0, 0, 1152}),
             {{kEnd, 0, 0, 0}}}),
       {{22050, 1, 20 * 1152}, {44100, 2, 40 * 1152}}},
      {"HE-AAC: the first sample announces twice the rate the container gave",
       22050,
       2,
       Join({{{kChanged, 44100, 2, 2048}}, Repeat(29, {0, 0, 0, 2048}), {{kEnd, 0, 0, 0}}}),
       {{44100, 2, 30 * 2048}}},
      {"a change that keeps the format, and the end with the last sample",
       48000,
       2,
       Join({Repeat(10, {0, 0, 0, 1024}), {{kChanged, 48000, 2, 1024}}, {{kEnd, 0, 0, 1024}}}),
       {{48000, 2, 12 * 1024}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedReader reader(c.rate, c.channels, c.script);
    Collect sink;
    EXPECT_TRUE(audio::DecodeSourceReader(&reader, sink));
    EXPECT_EQ(reader.StepsRead(), c.script.size()) << "decoding stopped early";
    EXPECT_TRUE(sink.ended);
    ASSERT_EQ(sink.parts.size(), c.parts.size());
    for (size_t i = 0; i < c.parts.size(); ++i) {
      const Part& got = sink.parts[i];
      EXPECT_EQ(got.rate, c.parts[i].rate);
      ASSERT_EQ(got.channels, c.parts[i].channels);
      EXPECT_EQ(got.Frames(), c.parts[i].frames);
      // Each part read in its own format: the tone at its pitch and level, not read at the old rate.
      EXPECT_NEAR(
          ToneLevel(got.samples.data(), got.channels, got.channels - 1, got.rate, 0, got.Frames(), kToneHz),
          kAmplitude / 32768.0, 0.01);
    }
  }
}

TEST(MediaFoundationFormatChange, ADecodeThatBreaksOffDoesNotReachItsEnd) {
  ASSERT_NE(Plat().createSample, nullptr) << "mfplat.dll is not there";
  ScriptedReader reader(
      44100, 2,
      Join({Repeat(10, {0, 0, 0, 1152}), {{MF_SOURCE_READERF_ERROR, 0, 0, 0}}, Repeat(10, {0, 0, 0, 1152})}));
  Collect sink;
  EXPECT_TRUE(audio::DecodeSourceReader(&reader, sink)) << "what decoded before the error plays";
  EXPECT_EQ(reader.StepsRead(), 11u);
  EXPECT_FALSE(sink.ended);
}

// ---- the loader: parts of another format converted to the sound's, and the cache rule

std::wstring TempWav(const wchar_t* name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path =
      std::wstring(temp) + L"lanxi-format-" + std::to_wstring(GetCurrentProcessId()) + name;
  const std::vector<uint8_t> bytes = test_support::ToneWav(44100, 2, 440, 0.5, 8000);
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void AddTone(audio::PcmSink& sink, uint32_t rate, int channels, double seconds) {
  std::vector<int16_t> samples;
  const auto frames = static_cast<size_t>(rate * seconds);
  for (size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * kPi * kToneHz * i / rate)));
    for (int ch = 0; ch < channels; ++ch) samples.push_back(v);
  }
  sink.Add(samples.data(), frames);
}

// Half a second of stereo at 44.1 kHz, then half a second of mono at 22.05 kHz, to its end.
bool JoinedDecoder(const std::wstring&, audio::PcmSink& sink) {
  if (!sink.Begin(44100, 2)) return false;
  AddTone(sink, 44100, 2, 0.5);
  if (!sink.Begin(22050, 1)) return false;
  AddTone(sink, 22050, 1, 0.5);
  sink.End();
  return true;
}

// Half a second, then the decode breaks off (a read error).
bool BrokenDecoder(const std::wstring&, audio::PcmSink& sink) {
  if (!sink.Begin(44100, 2)) return false;
  AddTone(sink, 44100, 2, 0.5);
  return true;
}

class LoaderFormatChangeTest : public testing::Test {
 protected:
  void TearDown() override {
    audio::SetDecoderForTesting(nullptr);
    DeleteFileW(path_.c_str());
  }
  std::wstring path_ = TempWav(L"-joined.wav");
};

TEST_F(LoaderFormatChangeTest, ALaterPartIsConvertedToTheSoundsFormatAtItsPitch) {
  audio::SetDecoderForTesting(&JoinedDecoder);
  audio::SoundCache cache;
  std::mutex lock;
  const auto sound = audio::LoadSound(path_, 48000, cache, lock);
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->Channels(), 2);
  const audio::PcmSound pcm = sound->ToPcm();
  // Both halves, each as long as it plays: one second at the device's rate.
  EXPECT_NEAR(static_cast<double>(pcm.Frames()), 48000.0, 4.0);
  const double level = kAmplitude / 32768.0;
  for (int channel : {0, 1}) {
    SCOPED_TRACE(channel);
    EXPECT_NEAR(ToneLevel(pcm.samples.data(), 2, channel, 48000, 2400, 21600, kToneHz), level, 0.01);
    EXPECT_NEAR(ToneLevel(pcm.samples.data(), 2, channel, 48000, 26400, 45600, kToneHz), level, 0.01)
        << "the mono part at 22.05 kHz is not heard at its pitch on both sides";
  }
  EXPECT_EQ(cache.Count(), 1u);
}

TEST_F(LoaderFormatChangeTest, OnlyASoundDecodedToItsEndIsCached) {
  struct Case {
    const char* what;
    audio::SoundDecoder decoder;
    size_t cached;
  };
  for (const Case& c : {Case{"to its end", &JoinedDecoder, 1}, Case{"broken off", &BrokenDecoder, 0}}) {
    SCOPED_TRACE(c.what);
    audio::SetDecoderForTesting(c.decoder);
    audio::SoundCache cache;
    std::mutex lock;
    const auto sound = audio::LoadSound(path_, 48000, cache, lock);
    ASSERT_NE(sound, nullptr) << "what decoded plays";
    EXPECT_GT(sound->Frames(), 20000u);
    EXPECT_EQ(cache.Count(), c.cached);
  }
}

// ---- a real joined file through the system's decoders

// Two MP3s joined end to end: 0.5 s of 440 Hz at 22.05 kHz mono, then 0.5 s of 1 kHz at 44.1 kHz stereo.
TEST(LoaderJoinedMp3, BothPartsAreHeardAtTheirPitchToTheEnd) {
  std::wstring path = std::wstring(L"Z:" LANXI_SOURCE_DIR L"/tests/data/joined-22k-mono-44k-stereo.mp3");
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  audio::SoundCache cache;
  std::mutex lock;
  const auto sound = audio::LoadSound(path, 48000, cache, lock);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Channels(), 1) << "the sound keeps the channels it began with";
  const audio::PcmSound pcm = sound->ToPcm();
  // Each half as long as it plays, with the codec's delay and padding: not the first half alone.
  const double seconds = static_cast<double>(pcm.Frames()) / 48000;
  EXPECT_GT(seconds, 1.0);
  EXPECT_LT(seconds, 1.25);
  ASSERT_GT(pcm.Frames(), 48000u);
  const double level = 0.5;
  EXPECT_NEAR(ToneLevel(pcm.samples.data(), 1, 0, 48000, 7200, 21600, 440), level, 0.05) << "the first part";
  const size_t end = pcm.Frames();
  EXPECT_NEAR(ToneLevel(pcm.samples.data(), 1, 0, 48000, end - 21600, end - 7200, 1000), level, 0.05)
      << "the 44.1 kHz stereo part is not heard at its pitch to the end";
  EXPECT_EQ(cache.Count(), 1u) << "decoded to its end, the sound is kept";
}

}  // namespace
