#include "platform/ini_store.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/file_access.h"

namespace platform {
namespace {

// Settings files are a few kilobytes; anything far larger is not one of ours and is left alone.
constexpr std::size_t kMaxIniFileBytes = 32u * 1024u * 1024u;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// The blanks the profile functions trim: the C locale's white space plus ^Z, the old DOS end-of-file mark.
bool IsIniBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

std::string_view TrimIniBlanks(std::string_view text) {
  while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The profile functions take C strings: whatever follows a zero byte does not exist for them.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// The caller's arguments lose blanks and control characters at their start before they are used.
std::string_view SkipLeadingControls(std::string_view text) {
  text = UpToZero(text);
  while (!text.empty() && (static_cast<unsigned char>(text.front()) <= 0x20 || text.front() == '\x7F')) {
    text.remove_prefix(1);
  }
  return text;
}

// The file argument loses the same leading characters.
std::wstring FileArgument(const std::wstring& file) {
  std::wstring_view path(file);
  path = path.substr(0, path.find(L'\0'));
  while (!path.empty() && (static_cast<unsigned long>(path.front()) <= 0x20 || path.front() == L'\x7F')) {
    path.remove_prefix(1);
  }
  return std::wstring(path);
}

std::string_view NameArgument(std::string_view text) { return TrimIniBlanks(SkipLeadingControls(text)); }

// GBK characters, checked strictly so that a stray lead byte never swallows the byte after it.
bool IsGbkLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsGbkTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  return (IsGbkLead(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
          IsGbkTrail(static_cast<unsigned char>(text[pos + 1])))
             ? 2
             : 1;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Section and key names compare like the system's profile functions do: ASCII letters regardless of case,
// every two-byte character exactly (its trail byte may look like a letter but is not one).
bool SameName(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const std::size_t lengthA = CharLengthAt(a, i);
    if (lengthA != CharLengthAt(b, j)) return false;
    if (lengthA == 2) {
      if (a.compare(i, 2, b, j, 2) != 0) return false;
    } else if (FoldAscii(a[i]) != FoldAscii(b[j])) {
      return false;
    }
    i += lengthA;
    j += lengthA;
  }
  return i == a.size() && j == b.size();
}

// Position of the last ']' that is a character of its own (0x5D is also a GBK trail byte).
std::size_t FindLastCloseBracket(std::string_view text) {
  std::size_t found = std::string_view::npos;
  for (std::size_t p = 0; p < text.size(); p += CharLengthAt(text, p)) {
    if (text[p] == ']') found = p;
  }
  return found;
}

std::string_view StripMatchingQuotes(std::string_view text) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// What the caller gets: at most kMaxIniValueBytes bytes, never half a character.
std::string ToResult(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + CharLengthAt(text, end);
    if (next > kMaxIniValueBytes) break;
    end = next;
  }
  return std::string(text.substr(0, end));
}

std::string DefaultResult(std::string_view defaultValue) {
  defaultValue = UpToZero(defaultValue);
  while (!defaultValue.empty() && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
  return ToResult(StripMatchingQuotes(defaultValue));
}

enum class LineKind { kBlank, kSection, kKey };

struct IniLine {
  std::string_view text;  // the line as stored, without its line end
  LineKind kind = LineKind::kBlank;
  std::string_view name;                  // section name or key, trimmed
  std::optional<std::string_view> value;  // trimmed; absent for a key line without '='
};

IniLine ParseLine(std::string_view text) {
  IniLine line;
  line.text = text;
  const std::string_view trimmed = TrimIniBlanks(text);
  if (trimmed.empty()) return line;
  if (trimmed.front() == '[') {
    const std::size_t close = FindLastCloseBracket(trimmed);
    if (close != std::string_view::npos) {
      line.kind = LineKind::kSection;
      line.name = TrimIniBlanks(trimmed.substr(1, close - 1));
      return line;
    }
  }
  // '=' lies below the GBK trail-byte range, so a plain byte search cannot land inside a character.
  line.kind = LineKind::kKey;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) {
    line.name = trimmed;
  } else {
    line.name = TrimIniBlanks(trimmed.substr(0, equals));
    line.value = TrimIniBlanks(trimmed.substr(equals + 1));
  }
  return line;
}

// A settings file as lines. A UTF-8 byte-order mark is stepped over so that the first section is still
// found, and kept when the file is written back; the values of such a file are not converted.
struct IniDocument {
  std::string_view bom;
  std::vector<IniLine> lines;
};

IniDocument ParseDocument(std::string_view content) {
  IniDocument doc;
  if (content.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    doc.bom = content.substr(0, kUtf8Bom.size());
    content.remove_prefix(kUtf8Bom.size());
  }
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = start;
    while (end < content.size() && !IsLineBreak(content[end])) ++end;
    doc.lines.push_back(ParseLine(content.substr(start, end - start)));
    if (end < content.size() && content[end] == '\r' && end + 1 < content.size() &&
        content[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return doc;
}

// Where a key lives: the line range of the first section of the wanted name (the lines before the first
// header when the name is empty) and the first line of the key inside it.
struct KeyPlace {
  bool sectionFound = false;
  std::size_t sectionBegin = 0;  // first line after the header
  std::size_t sectionEnd = 0;    // the next header, or the end of the file
  std::optional<std::size_t> keyLine;
};

KeyPlace FindKey(const IniDocument& doc, std::string_view section, std::string_view key) {
  KeyPlace place;
  const std::size_t count = doc.lines.size();
  std::optional<std::size_t> begin;
  if (section.empty()) {
    begin = 0;
  } else {
    for (std::size_t i = 0; i < count && !begin; ++i) {
      if (doc.lines[i].kind == LineKind::kSection && SameName(doc.lines[i].name, section)) begin = i + 1;
    }
  }
  if (!begin) return place;
  place.sectionFound = true;
  place.sectionBegin = *begin;
  place.sectionEnd = *begin;
  while (place.sectionEnd < count && doc.lines[place.sectionEnd].kind != LineKind::kSection)
    ++place.sectionEnd;
  for (std::size_t i = place.sectionBegin; i < place.sectionEnd; ++i) {
    if (doc.lines[i].kind == LineKind::kKey && SameName(doc.lines[i].name, key)) {
      place.keyLine = i;
      break;
    }
  }
  return place;
}

// A key line may be the first line of a file; one that began with the bytes of a UTF-8 byte-order mark
// would lose them to the mark when read.
bool IsValidKey(std::string_view key) {
  if (key.empty() || key.front() == '[' || key.starts_with(kUtf8Bom)) return false;
  for (char c : key) {
    if (c == '=' || IsLineBreak(c)) return false;
  }
  return true;
}

// A section name must come back from its own header line "[name]": a lone lead byte at its end would take
// the closing ']' as its trail byte, and the header would read as a key line.
bool IsValidSection(std::string_view section) {
  for (char c : section) {
    if (IsLineBreak(c)) return false;
  }
  std::size_t last = 0;
  for (std::size_t p = 0; p < section.size(); p += CharLengthAt(section, p)) last = p;
  return section.empty() || !IsGbkLead(static_cast<unsigned char>(section[last])) ||
         last + 2 == section.size();
}

// The value as it goes into the file. The reader trims blanks around a value and takes off one pair of
// matching quotes, so a value that starts or ends with a blank, or is itself wrapped in quotes (a name such
// as " 欢迎" or "'掌声'"), is written inside double quotes, which the reader takes off again.
std::string StoredForm(std::string_view value) {
  const bool changedByRead = !value.empty() && (IsIniBlank(value.front()) || IsIniBlank(value.back()) ||
                                                StripMatchingQuotes(value).size() != value.size());
  if (!changedByRead) return std::string(value);
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  return line;
}

}  // namespace

// The file's text and its lines, which point into the text: made once on the heap and never moved.
struct IniSnapshot::Parsed {
  std::string content;
  IniDocument doc;
};

IniSnapshot::IniSnapshot(const std::wstring& file) {
  const std::wstring path = FileArgument(file);
  auto parsed = std::make_unique<Parsed>();
  if (path.empty() || ReadWholeFile(path, kMaxIniFileBytes, parsed->content) != FileReadStatus::kRead) return;
  parsed->doc = ParseDocument(parsed->content);
  parsed_ = std::move(parsed);
}

IniSnapshot::~IniSnapshot() = default;
IniSnapshot::IniSnapshot(IniSnapshot&&) noexcept = default;
IniSnapshot& IniSnapshot::operator=(IniSnapshot&&) noexcept = default;

std::string IniSnapshot::Read(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const {
  if (!parsed_) return DefaultResult(defaultValue);
  const IniDocument& doc = parsed_->doc;
  const KeyPlace place = FindKey(doc, NameArgument(section), NameArgument(key));
  if (!place.keyLine || !doc.lines[*place.keyLine].value) return DefaultResult(defaultValue);
  return ToResult(StripMatchingQuotes(UpToZero(*doc.lines[*place.keyLine].value)));
}

std::string IniRead(const std::wstring& file, std::string_view section, std::string_view key,
                    std::string_view defaultValue) {
  return IniSnapshot(file).Read(section, key, defaultValue);
}

namespace {

// Puts one value into the text of a settings file. False, leaving `content` alone, when the section or key
// cannot be stored; `changed` tells whether the text is different now.
bool PutValue(std::string& content, std::string_view section, std::string_view key, std::string_view value,
              bool& changed) {
  const std::string_view sectionName = NameArgument(section);
  const std::string_view keyName = NameArgument(key);
  if (!IsValidSection(sectionName) || !IsValidKey(keyName)) return false;

  value = UpToZero(value);
  value = value.substr(0, std::min(value.find('\r'), value.find('\n')));
  const std::string stored = StoredForm(value);

  const IniDocument doc = ParseDocument(content);
  const KeyPlace place = FindKey(doc, sectionName, keyName);

  std::vector<std::string_view> lines;
  lines.reserve(doc.lines.size() + 2);
  for (const IniLine& line : doc.lines) lines.push_back(line.text);

  std::string headerLine;
  std::string changedLine;
  if (place.keyLine) {
    const IniLine& old = doc.lines[*place.keyLine];
    if (old.value && *old.value == stored) return true;
    // The key keeps the spelling it has in the file.
    changedLine = KeyLine(old.name, stored);
    lines[*place.keyLine] = changedLine;
  } else if (place.sectionFound) {
    // After the section's last non-blank line, so that blank lines stay between sections.
    std::size_t insertAt = place.sectionEnd;
    while (insertAt > place.sectionBegin && doc.lines[insertAt - 1].kind == LineKind::kBlank) --insertAt;
    changedLine = KeyLine(keyName, stored);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), changedLine);
  } else {
    headerLine.append("[").append(sectionName).append("]");
    changedLine = KeyLine(keyName, stored);
    lines.push_back(headerLine);
    lines.push_back(changedLine);
  }

  std::string updated(doc.bom);
  for (std::string_view line : lines) {
    updated += line;
    updated += kLineEnd;
  }
  content = std::move(updated);
  changed = true;
  return true;
}

}  // namespace

bool IniWrite(const std::wstring& file, std::string_view section, std::string_view key,
              std::string_view value) {
  const IniValue one{section, key, value};
  return IniWriteAll(file, std::span<const IniValue>(&one, 1));
}

bool IniWriteAll(const std::wstring& file, std::span<const IniValue> values) {
  const std::wstring path = FileArgument(file);
  if (path.empty()) return false;

  std::string content;
  switch (ReadWholeFile(path, kMaxIniFileBytes, content)) {
    case FileReadStatus::kRead:
      break;
    case FileReadStatus::kMissing:
      content.clear();
      break;
    case FileReadStatus::kFailed:
      return false;  // never overwrite what could not be read
  }

  // Every value goes into the same text, and the text goes to disk once: the file holds all of them or,
  // when anything fails, none.
  bool changed = false;
  for (const IniValue& v : values) {
    if (!PutValue(content, v.section, v.key, v.value, changed)) return false;
  }
  return !changed || ReplaceWholeFile(path, content);
}

}  // namespace platform
