#include "app/soundpad/slot_paths.h"

#include <array>
#include <cstddef>

namespace soundpad {
namespace {

// GBK stepped strictly: a lead byte makes a two-byte character only with a valid trail byte after it. The
// system's conversion of the path reads "\x81/" as two characters, the second a path separator, so a
// looser step would leave that '/' inside the file name.
bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

std::size_t CharLength(std::string_view text, std::size_t pos) {
  return IsLead(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
                 IsTrail(static_cast<unsigned char>(text[pos + 1]))
             ? 2
             : 1;
}

bool IsPathCut(char c) { return c == '\\' || c == '/' || c == ':'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The system drops dots and blanks at the end of a file name; a name made only of them is the folder itself
// or, for "..", its parent.
bool OnlyDotsAndBlanks(std::string_view name) {
  for (char c : name) {
    if (c != '.' && c != ' ') return false;
  }
  return true;
}

// CON, PRN, AUX, NUL, COM0-9 and LPT0-9 name devices in every folder, also with an extension and with
// blanks before it ("con .mp3"), in any case.
bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += Upper(c);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kPlain) {
    if (upper == device) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' &&
         upper[3] <= '9';
}

}  // namespace

std::string NormaliseSlotPath(std::string_view storedValue, std::string_view programDir) {
  std::string result(programDir);
  result += "\\mp3\\";
  result += SlotSoundFileName(storedValue);
  return result;
}

std::string_view SlotSoundFileName(std::string_view storedPath) {
  // The cut is searched character by character: a Chinese file name may contain a character whose second
  // byte is 0x5C, and cutting there would rename the file.
  std::size_t start = 0;
  for (std::size_t p = 0; p < storedPath.size(); p += CharLength(storedPath, p)) {
    if (IsPathCut(storedPath[p])) start = p + 1;
  }
  const std::string_view name = storedPath.substr(start);
  if (OnlyDotsAndBlanks(name) || IsDeviceName(name)) return {};
  return name;
}

std::string NamedSlotPath(std::string_view programDir, std::string_view name) {
  std::string result(programDir);
  result += "\\mp3\\";
  result += name;
  result += ".mp3";
  return result;
}

}  // namespace soundpad
