// The levelling rule of 音量均衡 with its two caps, the tip's line, and the file that keeps each sound's
// measured loudness between runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/soundpad/loudness_gain.h"
#include "app/soundpad/loudness_records.h"

namespace soundpad {
namespace {

// Negated, it stands for the loudness of a sound too quiet to measure.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A measured loudness and true peak with the gain in dB they must give.
struct GainCase {
  const char* id;  // the test's name
  // The true peak matters because it caps the gain separately from the loudness.
  double lufs, dbtp, expectedDb;
  const char* why;
};

class LevellingGainRule : public ::testing::TestWithParam<GainCase> {};

// Except for the sound too quiet to measure, the expected gain is the smallest of -18 - lufs, 12
// and -1 - dbtp. For PeakCap that is the smallest of 8, 12 and 3, so 3 dB; for PeakAtTarget it is
// the smallest of 0, 12 and -1.5, so the sound is lowered.
TEST_P(LevellingGainRule, BringsTheSoundToMinus18WithinItsCaps) {
  const GainCase& c = GetParam();
  EXPECT_NEAR(LevellingGainDb({c.lufs, c.dbtp}), c.expectedDb, 1e-9) << c.why;
  // LevellingGain is the same gain as an amplitude factor, so 20 * log10 turns it back into dB: 6
  // dB is a factor of about 1.995.
  EXPECT_NEAR(20 * std::log10(LevellingGain({c.lufs, c.dbtp})), c.expectedDb, 1e-4) << c.why;
}

// The ids become part of the test names, so they must be unique and hold just ASCII letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevellingGainRule,
    ::testing::Values(
        GainCase{"Loud", -9.2, -0.4, -8.8, "a loud sound is brought down to -18"},
        GainCase{"Quiet", -24.0, -12.0, 6.0, "a quiet one is raised to -18"},
        GainCase{"BoostCap", -40.0, -30.0, 12.0, "at most +12 dB however quiet"},
        GainCase{"PeakCap", -26.0, -4.0, 3.0, "no further than leaves the true peak at -1 dBTP"},
        GainCase{"PeakCapBelowBoostCap", -45.0, -10.0, 9.0, "the peak cap below the boost cap"},
        GainCase{"PeakAtTarget", -18.0, 0.5, -1.5, "even at -18 a peak past -1 dBTP is brought down"},
        GainCase{"TooQuiet", -kInf, -80.0, 0.0, "too quiet to measure: as it is"}),
    [](const auto& info) { return std::string(info.param.id); });

TEST(LoudnessTipLine, SaysTheLoudnessAndTheGainOrThatItIsNotMeasured) {
  EXPECT_EQ(LoudnessTipLine(audio::Loudness{-9.2, -0.4}), L"响度 \u22129.2 LUFS，均衡 \u22128.8 dB");
  // Both numbers are rounded to one decimal: -24.04 shows as 24.0 and its gain of 6.04 as +6.0.
  // Negative numbers carry U+2212 rather than a hyphen, and a zero gain has no sign.
  EXPECT_EQ(LoudnessTipLine(audio::Loudness{-24.04, -12.0}), L"响度 \u221224.0 LUFS，均衡 +6.0 dB");
  EXPECT_EQ(LoudnessTipLine(audio::Loudness{-kInf, -90.0}), L"响度 过低，均衡 0.0 dB");
  EXPECT_EQ(LoudnessTipLine(std::nullopt), L"响度尚未测出");
}

TEST(LoudnessRecords, AreReadBackAsWritten) {
  LoudnessRecords records;
  // The write time is above 2^53 and odd, so passing it through a double would change it and the
  // lookup below would fail.
  ASSERT_TRUE(records.Put(
      {"D:\\\xC0\xBD\xCF\xAB\\mp3\\\xD5\xC6\xC9\xF9.mp3", 123456, 133000000000000001ull, {-9.21, -0.43}}));
  ASSERT_TRUE(records.Put({"D:\\mp3\\quiet.wav", 99, 5, {-kInf, -91.5}}));
  const LoudnessRecords back = LoudnessRecords::Parse(records.Format());
  ASSERT_EQ(back.Count(), 2u);
  auto loud = back.Find("D:\\\xC0\xBD\xCF\xAB\\mp3\\\xD5\xC6\xC9\xF9.mp3", 123456, 133000000000000001ull);
  ASSERT_TRUE(loud);
  EXPECT_DOUBLE_EQ(loud->integratedLufs, -9.21);
  EXPECT_DOUBLE_EQ(loud->truePeakDbtp, -0.43);
  auto quiet = back.Find("D:\\mp3\\quiet.wav", 99, 5);
  ASSERT_TRUE(quiet);
  // Negative infinity has to survive the text form, or a silent sound would come back as a
  // measurable one.
  EXPECT_FALSE(quiet->Audible());
  EXPECT_EQ(back.Format(), records.Format());
}

TEST(LoudnessRecords, AChangedFileIsNotFoundAndIsMeasuredAgain) {
  LoudnessRecords records;
  records.Put({"D:\\mp3\\a.mp3", 1000, 77, {-12.0, -1.0}});
  EXPECT_FALSE(records.Find("D:\\mp3\\a.mp3", 1001, 77)) << "another size";
  EXPECT_FALSE(records.Find("D:\\mp3\\a.mp3", 1000, 78)) << "written again";
  // Its new measurement takes the old one's place.
  EXPECT_TRUE(records.Put({"D:\\mp3\\a.mp3", 1000, 78, {-20.0, -6.0}}));
  // The record is replaced by path, so repeated edits of one file don't pile up.
  EXPECT_EQ(records.Count(), 1u);
  EXPECT_DOUBLE_EQ(records.Find("D:\\mp3\\a.mp3", 1000, 78)->integratedLufs, -20.0);
  // Put returns false when the same record is already there.
  EXPECT_FALSE(records.Put({"D:\\mp3\\a.mp3", 1000, 78, {-20.0, -6.0}})) << "nothing new to save";
}

TEST(LoudnessRecords, ACopyOfAMeasuredFileIsKnown) {
  // An import copies the chosen file into "mp3" and renames it, keeping its size and write time.
  LoudnessRecords records;
  records.Put({"C:\\Users\\host\\applause.mp3", 4096, 123, {-8.0, -0.2}});
  auto named = records.Find("D:\\board\\mp3\\applause.mp3", 4096, 123);
  ASSERT_TRUE(named);
  EXPECT_DOUBLE_EQ(named->integratedLufs, -8.0);
}

TEST(LoudnessRecords, BadLinesAreSkippedAndNothingElseIsLost) {
  // Fields are separated by tabs: loudness, true peak, size, write time, path. A number that is
  // nan, negative where a size belongs, or too large for a double drops its line, as does an empty
  // path. The last line counts without a line end.
  LoudnessRecords records = LoudnessRecords::Parse(
      "# header\r\n"
      "-9.00\t-1.00\t10\t20\tD:\\ok.mp3\r\n"
      "garbage\r\n"
      "nan\t-1\t10\t20\tD:\\nan.mp3\r\n"
      "-9\t-1\t-10\t20\tD:\\negative.mp3\r\n"
      "-9\t-1\t10\t20\t\r\n"
      "1e400\t-1\t10\t20\tD:\\huge.mp3\r\n"
      "-7.50\t-2.00\t11\t21\tD:\\last.mp3");
  EXPECT_EQ(records.Count(), 2u);
  EXPECT_TRUE(records.Find("D:\\ok.mp3", 10, 20));
  EXPECT_TRUE(records.Find("D:\\last.mp3", 11, 21));
  // A tab in the path would be read as a field separator, so Put refuses it.
  EXPECT_FALSE(records.Put({"D:\\bad\tpath.mp3", 1, 1, {-9, -1}}));
}

TEST(LoudnessRecords, TheOldestAreForgottenPastTheBound) {
  LoudnessRecords records;
  // Each record gets its own size, so a dropped one can't be answered by another as its copy.
  for (size_t i = 0; i < LoudnessRecords::kMostRecords + 5; ++i)
    records.Put({"D:\\mp3\\" + std::to_string(i) + ".mp3", i + 1, 1, {-10, -3}});
  EXPECT_EQ(records.Count(), LoudnessRecords::kMostRecords);
  EXPECT_FALSE(records.Find("D:\\mp3\\0.mp3", 1, 1));
  // The literal 604 exists only while the bound is at least 600; adjust it if the bound is
  // lowered.
  EXPECT_TRUE(records.Find("D:\\mp3\\604.mp3", 605, 1));
}

}  // namespace
}  // namespace soundpad
