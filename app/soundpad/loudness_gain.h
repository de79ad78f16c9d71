#pragma once
// 音量均衡: with the switch on, every sound plays at the gain that brings it to one loudness, so a host no
// longer rides the volume slider between a loud applause and a quiet voice line. The rule, and how the
// slot's tip tells it.
#include <optional>
#include <string>

#include "audio/loudness_meter.h"

namespace soundpad {

inline constexpr double kLevelledLufs = -18.0;    // where every sound is brought
inline constexpr double kMostBoostDb = 12.0;      // a quiet sound is raised at most this much
inline constexpr double kPeakCeilingDbtp = -1.0;  // and never so far that its true peak passes this

// The gain in dB for a sound of that loudness: to kLevelledLufs, at most kMostBoostDb up, and no higher
// than leaves its true peak at kPeakCeilingDbtp. A sound too quiet to measure (nothing above the absolute
// gate) plays as it is: there is nothing to level.
double LevellingGainDb(const audio::Loudness& loudness);
// The same as a factor of amplitude.
float LevellingGain(const audio::Loudness& loudness);

// The tip's line for a slot's sound: "响度 −9.2 LUFS，均衡 −8.8 dB", or that it is not measured yet.
std::wstring LoudnessTipLine(const std::optional<audio::Loudness>& loudness);

}  // namespace soundpad
