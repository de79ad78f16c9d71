// libFuzzer target: the settings store over any file bytes, with a run of reads and writes of arbitrary
// sections, keys and values. The files live in memory (this file provides the store's file access), so
// every run starts from exactly the bytes the fuzzer chose.
//
// Checked after each write:
// - a refused write (empty key; '=' or a line break in the key; a key starting with '[' or with the bytes
//   of a UTF-8 byte-order mark; a line break in the section or a lone lead byte at its end) returns false
//   and leaves the file as it was; any other write returns true;
// - an accepted write reads back as the value exactly, up to its first line break (or zero byte) and at
//   most kMaxIniValueBytes bytes of it: blanks at its ends and a pair of quotes round it are kept;
// - every other line of the file keeps its bytes: the new file is the old one with one line replaced (with
//   the bytes it had, too), one line inserted or a section header and a key line appended;
// - every other key the run has seen (in the file or in its operations) reads as it did before.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_access.h"
#include "platform/ini_store.h"

namespace platform {

std::map<std::wstring, std::string>& Files() {
  static std::map<std::wstring, std::string> files;
  return files;
}

FileReadStatus ReadWholeFile(const std::wstring& path, std::size_t maxBytes, std::string& contents) {
  contents.clear();
  const auto found = Files().find(path);
  if (found == Files().end()) return FileReadStatus::kMissing;
  if (found->second.size() > maxBytes) return FileReadStatus::kFailed;
  contents = found->second;
  return FileReadStatus::kRead;
}

bool ReplaceWholeFile(const std::wstring& path, std::string_view contents) {
  Files()[path] = std::string(contents);
  return true;
}

}  // namespace platform

namespace {

const std::wstring kFile = L"settings.ini";
constexpr std::size_t kMaxProbes = 32;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ini_store_fuzz: %s\n", what);
  __builtin_trap();
}

// Bytes as C escapes, for the report of a failed check.
std::string Escaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, (c >= 0x20 && c < 0x7F && c != '\\') ? "%c" : "\\x%02X", c);
    out += buffer;
  }
  return out;
}

void Describe(std::string_view section, std::string_view key, std::string_view value, std::string_view before,
              std::string_view after) {
  std::fprintf(stderr, "section \"%s\" key \"%s\" value \"%s\"\nfile before: \"%s\"\nfile after: \"%s\"\n",
               Escaped(section).c_str(), Escaped(key).c_str(), Escaped(value).c_str(),
               Escaped(before).c_str(), Escaped(after).c_str());
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }
bool IsBreak(char c) { return c == '\r' || c == '\n'; }

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A section or key argument as the store uses it: up to a zero byte, without leading control characters
// and blanks, without trailing blanks.
std::string_view Name(std::string_view text) {
  text = UpToZero(text);
  while (!text.empty() && (static_cast<unsigned char>(text.front()) <= 0x20 || text.front() == '\x7F')) {
    text.remove_prefix(1);
  }
  return Trim(text);
}

// Two-byte characters as the store counts them when it cuts a long value.
std::size_t CharLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x81 || lead > 0xFE || pos + 1 >= text.size()) return 1;
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

std::string ExpectedRead(std::string_view written) {
  std::string_view value = UpToZero(written);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (IsBreak(value[i])) {
      value = value.substr(0, i);
      break;
    }
  }
  std::size_t end = 0;
  while (end < value.size() && end + CharLength(value, end) <= platform::kMaxIniValueBytes) {
    end += CharLength(value, end);
  }
  return std::string(value.substr(0, end));
}

bool Refused(std::string_view section, std::string_view key) {
  const std::string_view s = Name(section);
  const std::string_view k = Name(key);
  if (k.empty() || k.front() == '[' || k.starts_with("\xEF\xBB\xBF")) return true;
  for (char c : k) {
    if (c == '=' || IsBreak(c)) return true;
  }
  for (char c : s) {
    if (IsBreak(c)) return true;
  }
  // A lone lead byte at the end of a section would pair with the ']' of its header.
  std::size_t last = 0;
  for (std::size_t p = 0; p < s.size(); p += CharLength(s, p)) last = p;
  const auto b = s.empty() ? 0 : static_cast<unsigned char>(s[last]);
  return b >= 0x81 && b <= 0xFE && last + 1 == s.size();
}

// Equal when ASCII letters are compared without case and every other byte exactly: true for every pair of
// names the store takes for the same, and for a few it does not (a trail byte that is a letter).
bool MaybeSameName(std::string_view a, std::string_view b) {
  a = Name(a);
  b = Name(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The file's lines without line ends (CR LF, LF or CR), after a UTF-8 byte-order mark, which comes first.
std::vector<std::string_view> Lines(std::string_view content) {
  std::vector<std::string_view> lines;
  if (content.starts_with("\xEF\xBB\xBF")) {
    lines.push_back(content.substr(0, 3));
    content.remove_prefix(3);
  } else {
    lines.push_back({});
  }
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = start;
    while (end < content.size() && !IsBreak(content[end])) ++end;
    lines.push_back(content.substr(start, end - start));
    start = end + ((end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// The new file is the old one with one line replaced, one inserted, or two appended, every line ending in
// CR LF. Returns what is wrong, or nothing.
const char* OtherLinesChanged(const std::string& before, const std::string& after) {
  if (after == before) return nullptr;
  if (!after.empty() && !after.ends_with("\r\n")) return "the file does not end in CR LF";
  const std::vector<std::string_view> a = Lines(before);
  const std::vector<std::string_view> b = Lines(after);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  const std::size_t removed = a.size() - head - tail;
  const std::size_t added = b.size() - head - tail;
  // The key's line written again with the bytes it had: every line as it was, only line ends now CR LF.
  const bool rewritten = removed == 0 && added == 0;
  const bool replaced = added == 1 && removed <= 1;
  const bool appended = removed == 0 && added == 2 && tail == 0;
  return (head == 0 || !(rewritten || replaced || appended)) ? "a line other than the key's changed"
                                                             : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  auto& files = platform::Files();
  files.clear();

  const bool fileExists = input.ConsumeBool();
  std::vector<std::pair<std::string, std::string>> names;  // every section and key seen, to probe with
  if (fileExists) {
    files[kFile] = input.ConsumeRandomLengthString(4096);
    // The file's own sections and keys, roughly: enough to probe the lines a write must leave alone.
    std::string section;
    for (std::string_view line : Lines(files[kFile])) {
      const std::string_view trimmed = Trim(line);
      if (trimmed.starts_with('[') && trimmed.size() > 2) {
        section = std::string(trimmed.substr(1, trimmed.size() - 2));
      } else if (trimmed.find('=') != std::string_view::npos) {
        if (names.size() < kMaxProbes) {
          names.emplace_back(section, std::string(trimmed.substr(0, trimmed.find('='))));
        }
      }
    }
  }

  while (input.remaining_bytes() > 0) {
    std::string section = input.ConsumeRandomLengthString(24);
    std::string key = input.ConsumeRandomLengthString(24);
    // A quarter of the operations go to a section and key seen before, one in sixteen writes a long value.
    const int choice = input.ConsumeIntegralInRange<int>(0, 15);
    if (choice < 4 && !names.empty()) {
      const auto& pick = names[input.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
      section = pick.first;
      key = pick.second;
    }
    std::string value = input.ConsumeRandomLengthString(64);
    if (choice == 4 && !value.empty()) {
      // Long enough to meet the read limit.
      while (value.size() < platform::kMaxIniValueBytes + 8) value += value;
      value.resize(platform::kMaxIniValueBytes - 4 + input.ConsumeIntegralInRange<std::size_t>(0, 8));
    }

    if (input.ConsumeBool()) {
      // A read of anything, with a default: never fails, never returns more than the limit.
      const std::string got = platform::IniRead(kFile, section, key, value);
      if (got.size() > platform::kMaxIniValueBytes) Fail("a read came back longer than the limit");
      if (names.size() < kMaxProbes) names.emplace_back(section, key);
      continue;
    }

    std::vector<std::string> others;
    others.reserve(names.size());
    for (const auto& [s, k] : names) others.push_back(platform::IniRead(kFile, s, k, "\x01missing"));
    const bool existed = files.count(kFile) != 0;
    const std::string before = existed ? files[kFile] : std::string();

    const bool written = platform::IniWrite(kFile, section, key, value);
    const std::string after = files.count(kFile) != 0 ? files[kFile] : std::string();

    auto fail = [&](const char* what) {
      Describe(section, key, value, before, after);
      Fail(what);
    };
    if (Refused(section, key)) {
      if (written) fail("a write the store refuses returned true");
      if (after != before || (files.count(kFile) != 0) != existed) fail("a refused write changed the file");
      continue;
    }
    if (!written) fail("a write failed");
    if (const char* problem = OtherLinesChanged(before, after)) fail(problem);
    if (platform::IniRead(kFile, section, key, "\x01missing") != ExpectedRead(value)) {
      fail("a written value did not read back");
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (MaybeSameName(names[i].first, section) && MaybeSameName(names[i].second, key)) continue;
      if (platform::IniRead(kFile, names[i].first, names[i].second, "\x01missing") != others[i]) {
        fail("a write changed another key");
      }
    }
    if (names.size() < kMaxProbes) names.emplace_back(std::move(section), std::move(key));
  }
  return 0;
}
