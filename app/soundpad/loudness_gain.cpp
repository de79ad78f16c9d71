/*
 * Turns a measured loudness into the gain a sound plays at, in dB or as an amplitude factor, and
 * into the text of a slot's tip. The factor and the tip both go through LevellingGainDb, so the
 * tip shows the gain that is applied.
 */
#include "app/soundpad/loudness_gain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/soundpad/texts.h"

namespace soundpad {
namespace {

// One decimal, with a true minus sign and a plus sign where the gain raises the sound.
std::wstring Decibels(double value, bool signed_) {
  // Rounded before the sign is chosen, so -0.04 reads "0.0" and not "−0.0".
  const double rounded = std::round(value * 10.0) / 10.0;
  wchar_t digits[32];
  std::swprintf(digits, 32, L"%.1f", std::fabs(rounded));
  std::wstring text;
  if (rounded < 0) {
    text = L"\u2212";
  } else if (signed_ && rounded > 0) {
    text = L"+";
  }
  return text + digits;
}

}  // namespace

double LevellingGainDb(const audio::Loudness& loudness) {
  if (!loudness.Audible() || !std::isfinite(loudness.integratedLufs)) return 0.0;
  // A sound at -40 LUFS lacks 22 dB and is held to 12; with a true peak of -6 dBTP the next line
  // leaves it 5.
  double gain = std::min(kLevelledLufs - loudness.integratedLufs, kMostBoostDb);
  if (std::isfinite(loudness.truePeakDbtp)) gain = std::min(gain, kPeakCeilingDbtp - loudness.truePeakDbtp);
  return gain;
}

float LevellingGain(const audio::Loudness& loudness) {
  return static_cast<float>(std::pow(10.0, LevellingGainDb(loudness) / 20.0));
}

std::wstring LoudnessTipLine(const std::optional<audio::Loudness>& loudness) {
  if (!loudness) return text::kLoudnessNotMeasuredTip;
  std::wstring line = text::kLoudnessTipPrefix;
  if (loudness->Audible()) {
    line += Decibels(loudness->integratedLufs, false) + L" LUFS";
  } else {
    line += text::kLoudnessTooQuiet;
  }
  line += text::kLoudnessTipGain;
  line += Decibels(LevellingGainDb(*loudness), true) + L" dB";
  return line;
}

}  // namespace soundpad
