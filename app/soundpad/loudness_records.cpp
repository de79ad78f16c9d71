/*
 * Keeps loudness measurements as a list ordered by age and converts it to and from the text of the
 * kept file. Parse feeds each readable line through Put, so a loaded list obeys the same rules as
 * one built from fresh measurements: one record per path, oldest first, bounded in number. Format
 * writes in that same order, which is how age survives a restart. There is no locking here;
 * callers sharing a list must guard it.
 */
#include "app/soundpad/loudness_records.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace soundpad {
namespace {

constexpr char kHeader[] = "# loudness: integrated LUFS, true peak dBTP, size, last-write time, path";

// Two decimals are all that the file keeps, and Put compares values in this form too.
std::string Number(double value) {
  if (!std::isfinite(value)) return "-inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

bool ReadDouble(std::string_view field, double* value) {
  if (field == "-inf") {
    *value = -std::numeric_limits<double>::infinity();
    return true;
  }
  // from_chars also accepts "inf" and "nan" and stops quietly at trailing text, hence the checks
  // for a finite value and for the whole field being used up.
  const char* end = field.data() + field.size();
  auto [at, error] = std::from_chars(field.data(), end, *value);
  return error == std::errc() && at == end && std::isfinite(*value) && std::fabs(*value) < 1000.0;
}

bool ReadCount(std::string_view field, uint64_t* value) {
  const char* end = field.data() + field.size();
  auto [at, error] = std::from_chars(field.data(), end, *value);
  return error == std::errc() && at == end && !field.empty();
}

std::optional<LoudnessRecord> ReadLine(std::string_view line) {
  std::string_view fields[5];
  // Only the first four tabs separate fields; whatever follows is the path.
  for (int i = 0; i < 4; ++i) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    fields[i] = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  fields[4] = line;
  LoudnessRecord record;
  if (!ReadDouble(fields[0], &record.loudness.integratedLufs) ||
      !ReadDouble(fields[1], &record.loudness.truePeakDbtp) || !ReadCount(fields[2], &record.size) ||
      !ReadCount(fields[3], &record.writeTime) || fields[4].empty())
    return std::nullopt;
  record.gbkPath = std::string(fields[4]);
  return record;
}

}  // namespace

LoudnessRecords LoudnessRecords::Parse(std::string_view text) {
  LoudnessRecords records;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line end is still read: substr takes the rest, and the text is then
    // emptied.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (auto record = ReadLine(line)) records.Put(*record);
  }
  return records;
}

std::string LoudnessRecords::Format() const {
  std::string text = std::string(kHeader) + "\r\n";
  for (const LoudnessRecord& r : records_) {
    text += Number(r.loudness.integratedLufs) + '\t' + Number(r.loudness.truePeakDbtp) + '\t' +
            std::to_string(r.size) + '\t' + std::to_string(r.writeTime) + '\t' + r.gbkPath + "\r\n";
  }
  return text;
}

std::optional<audio::Loudness> LoudnessRecords::Find(std::string_view gbkPath, uint64_t size,
                                                     uint64_t writeTime) const {
  // Searched newest first. An exact path wins at once, even over a newer copy; otherwise the
  // newest record with the same size and write time is used.
  const LoudnessRecord* copy = nullptr;
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->size != size || it->writeTime != writeTime) continue;
    if (it->gbkPath == gbkPath) return it->loudness;
    if (copy == nullptr) copy = &*it;
  }
  if (copy != nullptr) return copy->loudness;
  return std::nullopt;
}

bool LoudnessRecords::Put(const LoudnessRecord& record) {
  // A path cannot hold a line end or a tab, nor be empty: such a record could not be read back.
  if (record.gbkPath.empty() || record.gbkPath.find_first_of("\t\r\n") != std::string::npos) return false;
  for (auto it = records_.begin(); it != records_.end(); ++it) {
    if (it->gbkPath != record.gbkPath) continue;
    // Compared as written: -9.2041 measured again matches the -9.20 read from the file, so it does
    // not count as a change.
    const bool same = it->size == record.size && it->writeTime == record.writeTime &&
                      Number(it->loudness.integratedLufs) == Number(record.loudness.integratedLufs) &&
                      Number(it->loudness.truePeakDbtp) == Number(record.loudness.truePeakDbtp);
    if (same) return false;
    records_.erase(it);
    break;
  }
  records_.push_back(record);
  // A call adds at most one record, so dropping the front one is enough to restore the limit.
  if (records_.size() > kMostRecords) records_.erase(records_.begin());
  return true;
}

}  // namespace soundpad
