#pragma once
// Test sounds made on the spot: a 16-bit PCM WAVE file holding a sine, so that the audio tests and
// benchmarks need no fixture files for the plain cases.
#include <cmath>
#include <cstdint>
#include <vector>

namespace test_support {

// `amplitude` is the sine's peak in 16-bit sample units; every channel carries the same samples.
inline std::vector<uint8_t> ToneWav(uint32_t rate, int channels, double hz, double seconds,
                                    double amplitude) {
  constexpr double kPi = 3.14159265358979323846;
  const auto frames = static_cast<uint32_t>(rate * seconds);
  const uint32_t dataBytes = frames * channels * 2;
  std::vector<uint8_t> b;
  auto put = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&b](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF"), put(36 + dataBytes, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(channels, 2);
  put(rate, 4), put(rate * channels * 2, 4), put(channels * 2, 2), put(16, 2), tag("data"), put(dataBytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / rate)));
    for (int ch = 0; ch < channels; ++ch) put(static_cast<uint16_t>(v), 2);
  }
  return b;
}

}  // namespace test_support
