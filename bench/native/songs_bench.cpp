// Times the song page's work on a long list: the initial-letter search, run on every keystroke over every
// line, and loading and saving the song file. Prints figures; takes an optional line count (default 10000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/songs/song_file.h"
#include "app/songs/song_file_store.h"
#include "app/songs/song_initials.h"
#include "app/songs/song_search.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lines shaped like a host's list: a title of 2 to 8 Chinese characters, sometimes with Latin letters or
// digits, then the key and the scale lined up with spaces.
std::vector<std::string> MakeSongLines(std::size_t count) {
  static const char* const kKeys[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  static const char* const kScales[] = {"\xB4\xF3\xB5\xF7", "\xD0\xA1\xB5\xF7"};  // 大调, 小调
  // The constant seed gives the same lines on every run built with the same standard library, so
  // timings from two runs can be compared.
  std::mt19937 random(20261213);
  // Lead B0 to D7 with trail A1 to F9 stays inside the first-level characters of GB2312, two bytes
  // each. The last row ends at D7F9, so a trail byte above F9 could make a pair with no character.
  std::uniform_int_distribution<int> lead(0xB0, 0xD7);
  std::uniform_int_distribution<int> trail(0xA1, 0xF9);
  std::uniform_int_distribution<int> titleLength(2, 8);
  std::uniform_int_distribution<int> pick(0, 11);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string line;
    // One line in twelve on average, about 833 of 10000, starts with digits, which gives the "520"
    // search in main something to find.
    if (pick(random) == 0) line += "520 ";
    for (int c = titleLength(random); c > 0; --c) {
      line.push_back(static_cast<char>(lead(random)));
      line.push_back(static_cast<char>(trail(random)));
    }
    // The cap at 18 leaves at least two spaces before the key. A 4-character title is 8 bytes and
    // gets 12 spaces, so the key starts at column 20; "520 " with 8 characters is 20 bytes, gets
    // 2, and pushes the key to 22.
    line.append(20 - std::min<std::size_t>(line.size(), 18), ' ');
    line += kKeys[pick(random)];
    line += "   ";
    line += kScales[pick(random) % 2];
    lines.push_back(std::move(line));
  }
  return lines;
}

void TimeInitials(const std::vector<std::string>& lines) {
  constexpr int kRounds = 20;
  std::size_t total = 0;
  const auto start = Clock::now();
  for (int r = 0; r < kRounds; ++r) {
    // Summing the sizes uses every result, so the calls can't be dropped as dead work; dividing by
    // the rounds gives the bytes of one pass.
    for (const auto& line : lines) total += songs::Initials(line).size();
  }
  const double ms = MillisecondsSince(start) / kRounds;
  std::printf("Initials of %zu lines: %.3f ms per pass (%zu bytes)\n", lines.size(), ms, total / kRounds);
}

void TimeSearch(const std::vector<std::string>& lines, const char* label, const std::string& search) {
  constexpr int kRounds = 20;
  std::size_t selected = 0;
  const auto start = Clock::now();
  for (int r = 0; r < kRounds; ++r) {
    // Each selected line adds 1, and every round repeats the whole search, as a keystroke would.
    for (bool s : songs::SearchSelection(lines, search)) selected += s;
  }
  const double ms = MillisecondsSince(start) / kRounds;
  std::printf("SearchSelection %-10s over %zu lines: %.3f ms per keystroke, %zu selected\n", label,
              lines.size(), ms, selected / kRounds);
}

void TimeSongFile(const std::vector<std::string>& lines) {
  constexpr int kRounds = 20;
  std::string bytes;
  auto start = Clock::now();
  for (int r = 0; r < kRounds; ++r) bytes = songs::SerializeSongFile(lines);
  const double saveMs = MillisecondsSince(start) / kRounds;
  std::size_t items = 0;
  start = Clock::now();
  for (int r = 0; r < kRounds; ++r) items += songs::ParseSongFile(bytes).size();
  const double loadMs = MillisecondsSince(start) / kRounds;
  // The load's check that the file is GBK text a save would not lose, before the lines are taken.
  std::size_t text = 0;
  start = Clock::now();
  for (int r = 0; r < kRounds; ++r) text += songs::IsSongFileText(bytes) ? 1 : 0;
  const double checkMs = MillisecondsSince(start) / kRounds;
  const double megabytes = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
  std::printf("SerializeSongFile: %zu lines, %zu bytes, %.3f ms (%.0f MB/s)\n", lines.size(), bytes.size(),
              saveMs, megabytes / (saveMs / 1000.0));
  std::printf("ParseSongFile: %zu items, %.3f ms (%.0f MB/s)\n", items / kRounds, loadMs,
              megabytes / (loadMs / 1000.0));
  std::printf("IsSongFileText: %s, %.3f ms (%.0f MB/s)\n", text == kRounds ? "text" : "not text", checkMs,
              megabytes / (checkMs / 1000.0));
}

}  // namespace

int main(int argc, char** argv) {
  const long requested = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  // Zero, a negative number or text without leading digits, which strtol turns into 0, falls back
  // to 10000 lines.
  const std::size_t count = requested > 0 ? static_cast<std::size_t>(requested) : 10000;
  const std::vector<std::string> lines = MakeSongLines(count);
  TimeInitials(lines);
  TimeSearch(lines, "\"q\"", "q");
  TimeSearch(lines, "\"qhc\"", "qhc");
  TimeSearch(lines, "\"C\"", "C");
  TimeSearch(lines, "\"520\"", "520");
  TimeSearch(lines, "Chinese", "\xC7\xE0\xBB\xA8");                                         // 青花
  TimeSearch(lines, "prompt", "\xCA\xE4\xC8\xEB\xCA\xD7\xD7\xD6\xC4\xB8\xB2\xE9\xD1\xAF");  // 输入首字母查询
  TimeSongFile(lines);
  return 0;
}
