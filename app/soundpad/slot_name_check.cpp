#include "app/soundpad/slot_name_check.h"

#include <cstdint>
#include <string>

#include "platform/gbk_bytes.h"

namespace soundpad {

namespace {

bool EqualIgnoringAsciiCase(wchar_t a, wchar_t b) {
  auto lower = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  return lower(a) == lower(b);
}

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!EqualIgnoringAsciiCase(a[i], b[i])) return false;
  }
  return true;
}

// Windows maps these names to devices whatever extension follows and ignores blanks before the extension,
// so "con.txt.mp3" and "NUL .mp3" open a device instead of a file. The superscript digits count too.
bool IsReservedDeviceName(std::wstring_view name) {
  std::wstring_view base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL"}) {
    if (EqualsIgnoringCase(base, device)) return true;
  }
  if (base.size() != 4) return false;
  std::wstring_view prefix = base.substr(0, 3);
  if (!EqualsIgnoringCase(prefix, L"COM") && !EqualsIgnoringCase(prefix, L"LPT")) return false;
  wchar_t digit = base[3];
  return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

// GBK has only characters of the Basic Multilingual Plane. With a 16-bit wchar_t the others arrive as
// surrogate pairs, with a 32-bit one as single values above 0xFFFF.
bool IsOutsideBmp(std::uint32_t unit) { return unit > 0xFFFF || (unit >= 0xD800 && unit <= 0xDFFF); }

constexpr std::wstring_view kForbiddenCharacters = L":*?\"<>|";

}  // namespace

NameProblem CheckSlotName(std::wstring_view name, std::size_t folderLength) {
  if (name.empty()) return NameProblem::kEmpty;
  for (wchar_t c : name) {
    if (c == L'\\' || c == L'/') return NameProblem::kPathSeparator;
  }
  for (wchar_t c : name) {
    if (c < 0x20) return NameProblem::kControlCharacter;
    if (kForbiddenCharacters.find(c) != std::wstring_view::npos) return NameProblem::kForbiddenCharacter;
  }
  if (IsReservedDeviceName(name)) return NameProblem::kReservedDeviceName;
  for (wchar_t c : name) {
    if (IsOutsideBmp(static_cast<std::uint32_t>(c))) return NameProblem::kNotGbk;
  }
  // folder + "\" + name + ".mp3"
  if (folderLength + 1 + name.size() + kSoundExtension.size() > kMaxPathLength) return NameProblem::kTooLong;
  return NameProblem::kOk;
}

NameProblem CheckSlotNameGbk(std::string_view gbkName, std::size_t folderLength) {
  // Every two-byte GBK character is one UTF-16 unit outside ASCII, and none of them is a character the check
  // looks at, so a stand-in keeps lengths and positions. Stepping by characters matters: a trail byte may be
  // 0x5C ('\') or 0x7C ('|') without being one.
  constexpr wchar_t kStandIn = L'\u4E00';
  std::wstring units;
  units.reserve(gbkName.size());
  for (std::size_t pos = 0; pos < gbkName.size();) {
    auto byte = static_cast<unsigned char>(gbkName[pos]);
    if (byte < 0x80) {
      units += static_cast<wchar_t>(byte);
      ++pos;
      continue;
    }
    if (!gbk::IsLeadByte(byte) || pos + 1 >= gbkName.size()) return NameProblem::kNotGbk;
    auto trail = static_cast<unsigned char>(gbkName[pos + 1]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return NameProblem::kNotGbk;
    units += kStandIn;
    pos += 2;
  }
  return CheckSlotName(units, folderLength);
}

std::wstring_view NameProblemMessage(NameProblem problem) {
  switch (problem) {
    case NameProblem::kOk:
      return {};
    case NameProblem::kEmpty:
      return kNameEmptyMessage;
    case NameProblem::kPathSeparator:
    case NameProblem::kForbiddenCharacter:
      return kNameForbiddenCharacterMessage;
    case NameProblem::kControlCharacter:
      return kNameControlCharacterMessage;
    case NameProblem::kReservedDeviceName:
      return kNameReservedMessage;
    case NameProblem::kNotGbk:
      return kNameNotGbkMessage;
    case NameProblem::kTooLong:
      return kNameTooLongMessage;
  }
  return {};
}

}  // namespace soundpad
